// Text labels: TrueType text rendered into a texture that the label shows as a sprite. White,
// premultiplied glyphs, so the node colour tints them. Content size is the laid-out text's size
// in points (one point a pixel), or the given dimensions.
#pragma once
#include <string>

#include "sprig/Sprite.h"

namespace sprig {

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

class Label : public Sprite {
public:
    // font: an asset file name ("RobotoCondensed-Italic.ttf", looked up through FileUtils; a bare
    // name is also tried as name + ".ttf") or a system family name ("debussy"). A font that cannot
    // be had is logged once and a friendly system face stands in. Characters the font lacks come
    // from a system face that has them. fontSize in points. Autoreleased; never null.
    static Label* create(const std::string& text, const std::string& font, float fontSize);
    // dimensions (points) of 0 × 0 size the label to its text; a width wraps lines at it, a
    // height clips and places the text by the vertical alignment.
    static Label* create(const std::string& text, const std::string& font, float fontSize, Size dimensions,
                         TextAlignment align = TextAlignment::Center,
                         VerticalTextAlignment vAlign = VerticalTextAlignment::Top);
    bool initWithString(const std::string& text, const std::string& font, float fontSize, Size dimensions,
                        TextAlignment align, VerticalTextAlignment vAlign);

    // UTF-8; lines break at '\n'. Renders again only when the text changes.
    void setString(const std::string& text);
    const std::string& string() const { return m_text; }
    void setFontName(const std::string& font);
    const std::string& fontName() const { return m_font; }
    void setFontSize(float size);
    float fontSize() const { return m_fontSize; }
    void setDimensions(Size d);
    Size dimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextAlignment a);
    TextAlignment horizontalAlignment() const { return m_align; }
    void setVerticalAlignment(VerticalTextAlignment a);
    VerticalTextAlignment verticalAlignment() const { return m_vAlign; }
    // Number of laid-out lines (after wrapping); 0 for an empty text.
    int lineCount() const { return m_lines; }

    const char* typeName() const override { return "Label"; }
    void describe(NodeDescription& d) const override;

    // Forgets every loaded font face and the per-character fallback choices (the director's purge
    // calls it). Labels keep the pictures they have; the next render loads faces again.
    static void purgeLabelCache();
    // Font faces held open by the cache (tests check the purge).
    static size_t cachedFaceCount();

    Label() = default;

private:
    void render();

    std::string m_text;
    std::string m_font;
    float m_fontSize = 12;
    Size m_dimensions;
    TextAlignment m_align = TextAlignment::Center;
    VerticalTextAlignment m_vAlign = VerticalTextAlignment::Top;
    int m_lines = 0;
};

}  // namespace sprig
