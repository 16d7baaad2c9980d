// Fontconfig's interface over a list of font files, for the browser, where nothing can be
// scanned. The list is a text file, one entry a line, fields separated by tabs:
//
//     font   FILE INDEX FAMILY [FAMILY...]   a face, in the order fallbacks are tried
//     match  FAMILY FILE INDEX               the face a family name stands for
//
// FILE is relative to the list's folder; lines starting with '#' are comments. The bundle script
// writes it from the build machine's own font configuration, so that lookups choose the faces a
// desktop run chooses, among the fonts the bundle carries.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fontconfig/fontconfig.h"

// The coverage handle a font and its patterns share. It starts at one reference and holds only a
// path and face index; FreeType opens the file on the first FcCharSetHasChar call.
struct _FcCharSet {
    int refs = 1;
    std::string file;
    int index = 0;
    // Set before the first attempt to open the face, so a file that fails to open is not tried
    // again for each character.
    bool tried = false;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

struct _FcPattern {
    std::vector<std::string> families;
    std::string file;
    int index = 0;
    // Tells a pattern that names a face from a bare query: without it the file and index lookups
    // answer FcResultNoMatch.
    bool hasFile = false;
    FcBool scalable = FcTrue;
    FcCharSet* charset = nullptr;  // one reference, when set
};

struct _FcObjectSet {};

namespace {

struct Font {
    std::string file;
    int index;
    std::vector<std::string> families;
    FcCharSet* charset;
};

struct Match {
    std::string family;
    std::string file;
    int index;
};

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// keep bytes above 127 from reaching std::tolower as negative values.
bool sameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Empty fields between tabs are kept, but a trailing tab adds none: "a\t\tb" gives three fields,
// "a\t" one. An empty line gives an empty vector, so the caller skips those before reading f[0].
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(line);
    while (std::getline(in, cur, '\t')) out.push_back(cur);
    return out;
}

// The new pattern belongs to the caller and takes its own reference on the charset, so it stays
// usable after FcConfigDestroy.
FcPattern* patternFor(const Font& f) {
    auto* p = new FcPattern;
    p->families = f.families;
    p->file = f.file;
    p->index = f.index;
    p->hasFile = true;
    p->charset = FcCharSetCopy(f.charset);
    return p;
}

}  // namespace

struct _FcConfig {
    std::vector<Font> fonts;
    std::vector<Match> matches;
};

extern "C" {

FcConfig* FcInitLoadConfigAndFonts(void) {
    const char* env = std::getenv("SPRIG_FONT_LIST");
    std::string path = env && *env ? env : "/fonts/fonts.list";
    std::ifstream in(path);
    if (!in) return nullptr;
    // Keeps the slash: "/fonts/fonts.list" gives "/fonts/". A path with no slash gives an empty
    // prefix, since npos + 1 wraps to 0.
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    auto* config = new FcConfig;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = splitTabs(line);
        if (f[0] == "font" && f.size() >= 4) {
            auto* cs = new FcCharSet;
            cs->file = dir + f[1];
            cs->index = std::atoi(f[2].c_str());
            // The charset's initial reference passes to the config, which drops it in
            // FcConfigDestroy. Families run from the fourth field to the end of the line.
            config->fonts.push_back({cs->file, cs->index, {f.begin() + 3, f.end()}, cs});
        } else if (f[0] == "match" && f.size() == 4) {
            config->matches.push_back({f[1], dir + f[2], std::atoi(f[3].c_str())});
        }
    }
    return config;
}

void FcConfigDestroy(FcConfig* config) {
    if (!config) return;
    for (Font& f : config->fonts) FcCharSetDestroy(f.charset);
    delete config;
}

FcPattern* FcPatternCreate(void) { return new FcPattern; }

void FcPatternDestroy(FcPattern* p) {
    if (!p) return;
    FcCharSetDestroy(p->charset);
    delete p;
}

// Families accumulate, and their order is the priority FcFontMatch follows; a second file replaces
// the first. The string is copied.
FcBool FcPatternAddString(FcPattern* p, const char* object, const FcChar8* s) {
    if (!p || !s) return FcFalse;
    std::string v = reinterpret_cast<const char*>(s);
    if (std::string(object) == FC_FAMILY) {
        p->families.push_back(v);
    } else if (std::string(object) == FC_FILE) {
        p->file = v;
        p->hasFile = true;
    } else {
        return FcFalse;
    }
    return FcTrue;
}

FcBool FcPatternAddBool(FcPattern* p, const char* object, FcBool b) {
    if (!p || std::string(object) != FC_SCALABLE) return FcFalse;
    p->scalable = b;
    return FcTrue;
}

// The string handed out points into the pattern: it must not be freed, and it lasts only until the
// pattern is changed or destroyed. Family takes n from 0 up to the number of names, file only n ==
// 0.
FcResult FcPatternGetString(const FcPattern* p, const char* object, int n, FcChar8** s) {
    if (!p || n < 0) return FcResultNoMatch;
    const std::string* v = nullptr;
    if (std::string(object) == FC_FAMILY && size_t(n) < p->families.size()) v = &p->families[size_t(n)];
    if (std::string(object) == FC_FILE && p->hasFile && n == 0) v = &p->file;
    if (!v) return FcResultNoMatch;
    *s = reinterpret_cast<FcChar8*>(const_cast<char*>(v->c_str()));
    return FcResultMatch;
}

FcResult FcPatternGetInteger(const FcPattern* p, const char* object, int n, int* i) {
    if (!p || n != 0 || std::string(object) != FC_INDEX || !p->hasFile) return FcResultNoMatch;
    *i = p->index;
    return FcResultMatch;
}

FcResult FcPatternGetBool(const FcPattern* p, const char* object, int n, FcBool* b) {
    if (!p || n != 0 || std::string(object) != FC_SCALABLE) return FcResultNoMatch;
    *b = p->scalable;
    return FcResultMatch;
}

// No reference is added, so a caller that keeps the charset longer than the pattern must take one
// with FcCharSetCopy.
FcResult FcPatternGetCharSet(const FcPattern* p, const char* object, int n, FcCharSet** c) {
    if (!p || n != 0 || std::string(object) != FC_CHARSET || !p->charset) return FcResultNoMatch;
    *c = p->charset;
    return FcResultMatch;
}

FcBool FcConfigSubstitute(FcConfig*, FcPattern*, FcMatchKind) { return FcTrue; }
void FcDefaultSubstitute(FcPattern*) {}

// Families are tried in order, each against the match lines and then the fonts' own names, before
// the next is considered. For "Foo", "Bar" with only "Bar" listed, the first pass finds nothing
// and the second picks Bar's face.
FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result) {
    *result = FcResultNoMatch;
    if (!config || !p || config->fonts.empty()) return nullptr;
    const Font* chosen = &config->fonts.front();
    bool found = false;
    for (const std::string& family : p->families) {
        for (const Match& m : config->matches) {
            if (!sameNoCase(m.family, family)) continue;
            // A match counts only if its file and index are also among the fonts; otherwise the
            // search goes on to later match lines and then to the family names.
            for (const Font& f : config->fonts)
                if (f.file == m.file && f.index == m.index) chosen = &f, found = true;
            if (found) break;
        }
        for (const Font& f : config->fonts) {
            if (found) break;
            for (const std::string& name : f.families)
                if (sameNoCase(name, family)) chosen = &f, found = true;
        }
        if (found) break;
    }
    *result = FcResultMatch;
    return patternFor(*chosen);
}

// The pattern and trim flag play no part, and csp receives null instead of a merged charset. An
// empty list still gives FcResultMatch, with a set of no fonts.
FcFontSet* FcFontSort(FcConfig* config, FcPattern*, FcBool, FcCharSet** csp, FcResult* result) {
    if (csp) *csp = nullptr;
    FcFontSet* set = FcFontList(config, nullptr, nullptr);
    *result = set ? FcResultMatch : FcResultNoMatch;
    return set;
}

FcFontSet* FcFontList(FcConfig* config, FcPattern*, FcObjectSet*) {
    if (!config) return nullptr;
    auto* set = new FcFontSet;
    set->nfont = set->sfont = int(config->fonts.size());
    set->fonts = new FcPattern*[config->fonts.size() + 1];
    for (size_t i = 0; i < config->fonts.size(); ++i) set->fonts[i] = patternFor(config->fonts[i]);
    return set;
}

void FcFontSetDestroy(FcFontSet* s) {
    if (!s) return;
    // The set owns its patterns, so a pointer taken from it ends here.
    for (int i = 0; i < s->nfont; ++i) FcPatternDestroy(s->fonts[i]);
    delete[] s->fonts;
    delete s;
}

FcObjectSet* FcObjectSetBuild(const char*, ...) { return new FcObjectSet; }
void FcObjectSetDestroy(FcObjectSet* os) { delete os; }

FcCharSet* FcCharSetCopy(FcCharSet* c) {
    if (c) ++c->refs;
    return c;
}

void FcCharSetDestroy(FcCharSet* c) {
    if (!c || --c->refs > 0) return;
    // The face goes before its library, because FT_Done_FreeType also frees the faces still open
    // in it.
    if (c->face) FT_Done_Face(c->face);
    if (c->lib) FT_Done_FreeType(c->lib);
    delete c;
}

// Coverage is the face's own character map, read the first time it is asked.
FcBool FcCharSetHasChar(const FcCharSet* cc, FcChar32 ucs4) {
    // The interface passes a const charset, yet the first query has to store the opened face in
    // it.
    auto* c = const_cast<FcCharSet*>(cc);
    if (!c) return FcFalse;
    if (!c->tried) {
        c->tried = true;
        if (FT_Init_FreeType(&c->lib) == 0) {
            if (FT_New_Face(c->lib, c->file.c_str(), c->index, &c->face) != 0) c->face = nullptr;
        } else {
            c->lib = nullptr;
        }
    }
    // Glyph index 0 is FreeType's answer for a character the face lacks; a face that never opened
    // covers nothing.
    return c->face && FT_Get_Char_Index(c->face, ucs4) != 0 ? FcTrue : FcFalse;
}

}  // extern "C"
