/*
 * Turns a label's font name, or a single character that needs another font, into an open FreeType
 * face. A name is tried as an asset path first, then as a system font file or family through
 * fontconfig, and ends at a default face. Those routes meet in one table of opened faces, which
 * owns them; the lookups by name and by character, and the default, hold borrowed pointers.
 * Failures are kept as null entries too, so they are not tried again. Purging closes the faces and
 * empties the lookups together, so a face handed out earlier must not be used afterwards.
 */
#include "label/FontCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "sprig/FileUtils.h"
#include "sprig/Log.h"

namespace sprig {

namespace {

// Tried in order when a label's font cannot be had: a rounded, child-friendly face first.
const char* const kFriendlyFamilies[] = {"Comic Neue", "Roboto", "DejaVu Sans"};

// Lengths are compared first, so a name that merely begins with the other does not match. The
// casts matter because tolower is undefined for negative char values, which UTF-8 bytes can be.
bool equalsNoCase(const std::string& a, const char* b) {
    size_t n = a.size();
    if (std::char_traits<char>::length(b) != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Only the text after the last dot counts: "Title.TTF" passes, while "My.Font" yields "font" and
// is treated as a family name.
bool hasFontExtension(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "otc";
}

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Hangul syllables (U+AC00 and up) fall outside these ranges, so they take the general fallback
// order.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||  // radicals
           (c >= 0x3000 && c <= 0x30FF) ||  // CJK punctuation, hiragana, katakana
           (c >= 0x31F0 && c <= 0x31FF) ||  // katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // half- and full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

}  // namespace

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() = default;

// Faces belong to the library, so they are closed before it; FT_Done_FreeType would free them and
// leave purge() with dead pointers.
FontCache::~FontCache() {
    purge();
    if (m_lib) FT_Done_FreeType(m_lib);
    if (m_fc) FcConfigDestroy(m_fc);
}

FcConfig* FontCache::config() {
    if (!m_fcTried) {
        // Set before loading, so a failure is logged once and not retried; purge() leaves this
        // flag and the configuration alone.
        m_fcTried = true;
        m_fc = FcInitLoadConfigAndFonts();
        if (!m_fc) logLine("ASSET: cannot read the system font configuration; only asset fonts work");
    }
    return m_fc;
}

// A failed start leaves m_lib null, so the next call tries again, but the message is logged only
// once.
bool FontCache::ensureLibrary() {
    if (m_lib) return true;
    if (FT_Init_FreeType(&m_lib) != 0) {
        m_lib = nullptr;
        static bool reported = false;
        if (!reported) logLine("ASSET: the font library cannot start; labels stay empty");
        reported = true;
        return false;
    }
    return true;
}

void FontCache::purge() {
    // Faces are closed through this table alone. The others point at the same faces, often several
    // names to one, so closing through them would free a face twice.
    for (auto& [key, face] : m_faces)
        if (face) FT_Done_Face(face);
    m_faces.clear();
    m_byName.clear();
    m_fallback.clear();
    m_default = nullptr;
    m_defaultTried = false;
    // Drops the reference that fallbackOrder() took with FcCharSetCopy.
    for (FontFile& f : m_order) FcCharSetDestroy(f.charset);
    m_order.clear();
    m_orderBuilt = false;
    m_systemFiles.clear();
    m_systemFilesBuilt = false;
}

namespace {

// A TrueType/OpenType file whose table directory points past its end was cut short. Other
// formats (collections, Type 1) are left to FreeType.
bool tablesFitInFile(const std::string& path) {
    const FileUtils& files = FileUtils::instance();
    uint64_t size = 0;
    if (!files.fileSize(path, size)) return false;
    unsigned char head[12];
    // A file too short for a header, or with an unreadable one, is not judged here and passes.
    if (size < sizeof head || !files.readHead(path, head, sizeof head)) return true;
    const uint32_t version =
        uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    const bool sfnt = version == 0x00010000u || version == 0x4F54544Fu /* OTTO */ || version == 0x74727565u;
    if (!sfnt) return true;
    const size_t tables = size_t(head[4]) << 8 | head[5];
    // The table count is 16 bits, so a damaged header can ask for about 1 MB at most (12 + 65535 *
    // 16 bytes).
    std::vector<unsigned char> dir(sizeof head + tables * 16);
    if (!files.readHead(path, dir.data(), dir.size())) return false;
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* rec = dir.data() + sizeof head + i * 16;
        auto be = [&](int o) {
            return uint64_t(rec[o]) << 24 | uint64_t(rec[o + 1]) << 16 | uint64_t(rec[o + 2]) << 8 |
                   rec[o + 3];
        };
        // Offset plus length, added in 64 bits so that two large 32-bit values cannot wrap. A
        // table at 1000 with length 500 needs 1500 bytes, so a 1200-byte file fails.
        if (be(8) + be(12) > size) return false;
    }
    return true;
}

}  // namespace

FT_Face FontCache::openFace(const std::string& file, int index) {
    if (!ensureLibrary()) return nullptr;
    // The index is part of the key because a collection holds several faces in one file: "a.ttc#0"
    // and "a.ttc#1" are separate entries.
    std::string key = file + "#" + std::to_string(index);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(m_lib, file.c_str(), index, &face) != 0) face = nullptr;
    // Bitmap-only faces (colour emoji) cannot be sized freely; labels need outlines.
    if (face && !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    // FreeType reads tables on demand, so a file cut short still opens and then draws holes.
    if (face && !tablesFitInFile(file)) {
        FT_Done_Face(face);
        face = nullptr;
    }
    // Null is stored as well, so a bad file is opened and checked once until the next purge.
    m_faces[key] = face;
    return face;
}

FT_Face FontCache::matchFamily(const std::string& family, bool exact) {
    FcConfig* fc = config();
    FcPattern* pat = fc ? FcPatternCreate() : nullptr;
    if (!pat) return nullptr;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(fc, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fc, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return nullptr;
    // FcFontMatch returns the nearest font even when the family is not installed, so an exact
    // request must find its own name among the match's families. If "Arial" is answered with
    // "Liberation Sans", the result is null.
    bool same = !exact;
    FcChar8* name = nullptr;
    for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        same = equalsNoCase(family, reinterpret_cast<const char*>(name));
    FT_Face face = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file string belongs to match, so the face is opened before the pattern is destroyed.
        face = openFace(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
}

FT_Face FontCache::systemFileNamed(const std::string& name) {
    if (!m_systemFilesBuilt) {
        m_systemFilesBuilt = true;
        FcConfig* fc = config();
        FcPattern* pat = FcPatternCreate();
        FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet* fs = (fc && pat && os) ? FcFontList(fc, pat, os) : nullptr;
        for (int i = 0; fs && i < fs->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(fs->fonts[i], FC_INDEX, 0, &index);
            std::string path = reinterpret_cast<const char*>(file);
            // A collection lists one entry a face: its first face stands for the file.
            auto [it, fresh] = m_systemFiles.emplace(baseName(path), std::make_pair(path, index));
            // If a.ttc is listed with index 2 and then 0, the entry ends at 0. A different file
            // with the same base name does not replace the first one.
            if (!fresh && it->second.first == path) it->second.second = std::min(it->second.second, index);
        }
        if (fs) FcFontSetDestroy(fs);
        if (os) FcObjectSetDestroy(os);
        if (pat) FcPatternDestroy(pat);
    }
    // Any directory in the name is dropped, and the comparison is case-sensitive, unlike the one
    // for families.
    auto it = m_systemFiles.find(baseName(name));
    return it == m_systemFiles.end() ? nullptr : openFace(it->second.first, it->second.second);
}

FT_Face FontCache::defaultFace() {
    if (m_defaultTried) return m_default;
    m_defaultTried = true;
    for (const char* family : kFriendlyFamilies)
        if ((m_default = matchFamily(family, true))) return m_default;
    // The last resort is not exact: whatever fontconfig picks for sans-serif will do.
    m_default = matchFamily("sans-serif", false);
    if (!m_default) logLine("ASSET: no usable system font; labels stay empty");
    return m_default;
}

FT_Face FontCache::resolve(const std::string& font) {
    FileUtils& files = FileUtils::instance();
    if (!font.empty()) {
        std::string path = files.fullPath(font);
        // An asset may be named without its extension: "Title" is looked up as is, then as
        // "Title.ttf".
        if (path.empty() && !hasFontExtension(font)) path = files.fullPath(font + ".ttf");
        if (!path.empty()) {
            if (FT_Face f = openFace(path, 0)) return f;
            if (EventLog::instance().assetMissing(font)) logLine("ASSET: cannot read font %s", font.c_str());
            // An asset that exists but does not open goes straight to the default, without trying
            // a system font of that name.
            return defaultFace();
        }
        // Not an asset: a font file the system has under that name, or a system family.
        if (hasFontExtension(font)) {
            if (FT_Face f = systemFileNamed(font)) return f;
        } else if (FT_Face f = matchFamily(font, true)) {
            return f;
        }
    }
    EventLog::instance().assetMissing(font.empty() ? std::string("<no font name>") : font);
    return defaultFace();
}

FT_Face FontCache::primaryFace(const std::string& font) {
    auto it = m_byName.find(font);
    if (it != m_byName.end()) return it->second;
    FT_Face f = resolve(font);
    // The outcome is kept even when it is the default face or null, so a name is resolved once
    // until purge().
    m_byName[font] = f;
    return f;
}

const std::vector<FontCache::FontFile>& FontCache::fallbackOrder() {
    if (m_orderBuilt) return m_order;
    m_orderBuilt = true;
    FcConfig* fc = config();
    FcPattern* pat = fc ? FcPatternCreate() : nullptr;
    if (!pat) return m_order;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(fc, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no new characters over earlier ones stay in
    // the list.
    FcFontSet* fs = FcFontSort(fc, pat, FcFalse, nullptr, &res);
    FcPatternDestroy(pat);
    for (int i = 0; fs && i < fs->nfont; ++i) {
        FcChar8* file = nullptr;
        FcCharSet* cs = nullptr;
        int index = 0;
        FcBool scalable = FcFalse;
        if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetCharSet(fs->fonts[i], FC_CHARSET, 0, &cs) != FcResultMatch) continue;
        if (FcPatternGetBool(fs->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
        FcPatternGetInteger(fs->fonts[i], FC_INDEX, 0, &index);
        // The font set is destroyed below, so the path is copied and the character set gets a
        // reference of its own.
        m_order.push_back({reinterpret_cast<const char*>(file), index, FcCharSetCopy(cs)});
    }
    if (fs) FcFontSetDestroy(fs);
    return m_order;
}

FT_Face FontCache::fallbackFace(char32_t cp, bool japanese) {
    const bool cjk = isCjk(cp);
    // The flag changes the key for CJK only: U+4E00 (19968) gives 39936, or 39937 when japanese,
    // while U+0041 gives 130 either way.
    const uint32_t key = uint32_t(cp) * 2 + ((cjk && japanese) ? 1 : 0);
    auto it = m_fallback.find(key);
    if (it != m_fallback.end()) return it->second;

    FT_Face found = nullptr;
    if (cjk) {
        FT_Face f = matchFamily(japanese ? "Noto Sans CJK JP" : "Noto Sans CJK SC", true);
        if (f && FT_Get_Char_Index(f, cp) != 0) found = f;
    }
    // Everything else, and CJK without Noto: the first font in fontconfig's order that has it.
    // The order is fixed for the run, so the same text always takes the same faces.
    for (const FontFile& ff : fallbackOrder()) {
        if (found) break;
        // The stored character set rules a font out without opening its file. The opened face is
        // still asked for the glyph, where index 0 means it has none.
        if (!FcCharSetHasChar(ff.charset, cp)) continue;
        FT_Face f = openFace(ff.file, ff.index);
        if (f && FT_Get_Char_Index(f, cp) != 0) found = f;
    }
    m_fallback[key] = found;
    return found;
}

}  // namespace sprig
