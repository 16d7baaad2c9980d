// Font faces for labels: asset files and system fonts through FreeType and fontconfig, opened once
// and kept until the label cache is purged. Main thread only.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sprig {

class FontCache {
public:
    static FontCache& instance();

    // The face a label font name stands for: an asset file, a system font file of that name, or
    // a system family; when none exists, a friendly system face (the miss is logged once). Null
    // only when the system has no usable font at all.
    FT_Face primaryFace(const std::string& font);
    // A system face that has cp. CJK characters take Noto Sans CJK JP when japanese is set
    // (the text has kana) and the SC face otherwise; fontconfig's own first choice for them can
    // be a face of the wrong style. Null when no face has it.
    FT_Face fallbackFace(char32_t cp, bool japanese);

    void purge();
    size_t faceCount() const { return m_faces.size(); }

    ~FontCache();

private:
    struct FontFile {
        std::string file;
        int index;
        FcCharSet* charset;  // owned by the order list (one reference)
    };
    FontCache();
    bool ensureLibrary();
    FcConfig* config();
    FT_Face openFace(const std::string& file, int index);
    // fontconfig's match for family; with exact, null unless the match really is that family.
    FT_Face matchFamily(const std::string& family, bool exact);
    FT_Face systemFileNamed(const std::string& baseName);
    FT_Face defaultFace();
    const std::vector<FontFile>& fallbackOrder();
    FT_Face resolve(const std::string& font);

    FT_Library m_lib = nullptr;
    // Our own fontconfig configuration, so that nothing of it outlives the cache.
    FcConfig* m_fc = nullptr;
    bool m_fcTried = false;
    std::map<std::string, FT_Face> m_faces;   // by "file#index"; null when the file did not open
    std::map<std::string, FT_Face> m_byName;  // label font name → face
    std::map<uint32_t, FT_Face> m_fallback;   // key: cp * 2 + japanese
    FT_Face m_default = nullptr;
    bool m_defaultTried = false;
    bool m_orderBuilt = false;
    std::vector<FontFile> m_order;  // system fonts in fontconfig's preference order for sans-serif
    std::map<std::string, std::pair<std::string, int>> m_systemFiles;  // base name → (file, index)
    bool m_systemFilesBuilt = false;
};

}  // namespace sprig
