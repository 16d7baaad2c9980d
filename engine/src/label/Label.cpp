// Text layout and rasterising for labels.
#include "sprig/Label.h"

#include <algorithm>
#include <cmath>

#include "label/FontCache.h"
#include "sprig/Log.h"

namespace sprig {

namespace {

// Larger pictures are clipped: one label never needs more, and a runaway text must not allocate
// without bound.
constexpr int kMaxSide = 8192;

// Invalid sequences become U+FFFD, so a broken translation still shows where it breaks.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Continuation bytes after a lead byte of 110xxxxx, 1110xxxx or 11110xxx.
        const size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        // Keeps the payload bits of the lead byte: 5, 4 or 3 for one, two or three continuation
        // bytes. E2 82 AC starts as 0x2, becomes 0x82 and ends as 0x20AC.
        char32_t cp = c & (0x7F >> (extra + 1));
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // is invalid and nothing past it is read.
        bool ok = extra > 0 && i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // kMin rejects overlong forms: C0 AF decodes to 0x2F, below the two-byte minimum of 0x80.
        // Surrogates and values above 0x10FFFF are not characters either.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so valid text after a broken sequence survives: E2 82 41
            // gives two U+FFFD and then "A".
            ++i;  // resynchronise on the next byte
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// One such character anywhere makes render treat the whole label as Japanese, including its
// ideographs.
bool isKana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

// Ideographic text may wrap between any two characters.
bool isIdeographic(char32_t c) {
    // Governs line breaks only. The ranges differ from those of isCjk in the font cache, which
    // choose faces.
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// A glyph that fails to load keeps zero sizes and advance but stays in the list. One without a
// usable bitmap, such as a space, has w and h 0 yet still moves the pen.
struct Glyph {
    char32_t cp = 0;
    FT_Face face = nullptr;
    FT_UInt index = 0;
    FT_Pos kern = 0;     // 26.6, to the previous glyph when it has the same face
    FT_Pos advance = 0;  // 26.6
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> alpha;  // w * h coverage, top row first
};

struct Line {
    // Half-open range of indices into the glyph list; equal values mean an empty line.
    size_t begin, end;
    int width;   // pixels, ink included
    int offset;  // pixels to shift right so ink left of the pen stays inside
};

// The pixels are copied because the face's glyph slot is reused by the next load. On an early
// return g has no picture, but the advance that render has set still holds.
void copyBitmap(const FT_Bitmap& bm, Glyph& g) {
    g.w = int(bm.width);
    g.h = int(bm.rows);
    if (g.w <= 0 || g.h <= 0 || !bm.buffer) {
        g.w = g.h = 0;
        return;
    }
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) {
        g.w = g.h = 0;  // colour bitmaps are not for tinted text
        return;
    }
    g.alpha.assign(size_t(g.w) * size_t(g.h), 0);
    // The byte distance between rows can exceed the width because of padding, so rows are stepped
    // by pitch and not by w.
    const int pitch = std::abs(bm.pitch);
    for (int y = 0; y < g.h; ++y) {
        // A negative pitch stores the rows bottom-up.
        const uint8_t* row = bm.buffer + size_t(bm.pitch >= 0 ? y : g.h - 1 - y) * size_t(pitch);
        uint8_t* out = &g.alpha[size_t(y) * size_t(g.w)];
        for (int x = 0; x < g.w; ++x) {
            // Mono bitmaps pack eight pixels in a byte, leftmost in the highest bit: x = 10 reads
            // byte 1, shifted right by 5.
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = row[x];
            else
                out[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
        }
    }
}

// Nearest whole pixel from 26.6 units, halves going up: 95 gives 1, 96 gives 2. measure and render
// both use it, so the measured ink matches what is drawn.
int roundPixels(FT_Pos v) { return int((v + 32) >> 6); }

Line measure(const std::vector<Glyph>& glyphs, size_t b, size_t e) {
    FT_Pos pen = 0;
    int inkLeft = 0, inkRight = 0;
    for (size_t i = b; i < e; ++i) {
        const Glyph& g = glyphs[i];
        // The first glyph of a line has no neighbour to kern against; wrap and render skip it in
        // the same way.
        if (i > b) pen += g.kern;
        if (g.w > 0) {
            int x = roundPixels(pen) + g.left;
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x + g.w);
        }
        pen += g.advance;
    }
    int right = std::max(int((pen + 63) >> 6), inkRight);
    // With ink starting at -2 and a right edge of 50, the line is 52 wide and shifted by 2.
    // inkLeft starts at 0, so the offset is never negative. An empty range gives width 0.
    return {b, e, right - inkLeft, -inkLeft};
}

// Splits [b, e) into lines no wider than maxWidth (26.6; 0 = no limit). Breaks after spaces and
// around ideographs; a word wider than the line breaks between characters. Spaces at a break
// hang past the edge and are dropped.
void wrap(const std::vector<Glyph>& glyphs, size_t b, size_t e, FT_Pos maxWidth, std::vector<Line>& out) {
    // An empty paragraph still yields a line, so blank lines take up height.
    if (b == e || maxWidth <= 0) {
        out.push_back(measure(glyphs, b, e));
        return;
    }
    size_t start = b;
    while (start < e) {
        FT_Pos pen = 0;
        // Equal to start means that no break place has been found yet.
        size_t lastBreak = start;
        size_t i = start;
        for (; i < e; ++i) {
            const Glyph& g = glyphs[i];
            FT_Pos adv = (i > start ? g.kern : 0) + g.advance;
            const bool space = g.cp == ' ';
            // Spaces never overflow, so they hang past the edge. The first glyph of a line is
            // accepted at any width, which guarantees progress when maxWidth is narrower than one
            // glyph.
            if (!space && i > start && pen + adv > maxWidth) break;
            // An ideograph allows a break before itself here and after itself below, so Latin text
            // next to it can part from it on either side.
            if (isIdeographic(g.cp) && i > start) lastBreak = i;
            pen += adv;
            if (space || isIdeographic(g.cp)) lastBreak = i + 1;
        }
        if (i == e) {
            out.push_back(measure(glyphs, start, e));
            return;
        }
        // With 10-pixel glyphs and a 40-pixel limit, "ab cdef" overflows at "d". The last break is
        // after the space, so the lines are "ab" and "cdef". An overflowing ideograph, or a word
        // without a break place, is cut right at i.
        size_t cut = isIdeographic(glyphs[i].cp) || lastBreak <= start ? i : lastBreak;
        size_t end = cut;
        while (end > start && glyphs[end - 1].cp == ' ') --end;
        out.push_back(measure(glyphs, start, end));
        // Leading spaces of the next line are skipped too. Glyph i is not a space, so the skip
        // stops there at the latest.
        start = cut;
        while (start < e && glyphs[start].cp == ' ') ++start;
    }
}

}  // namespace

// --- creation ---------------------------------------------------------------------------------

Label* Label::create(const std::string& text, const std::string& font, float fontSize) {
    return create(text, font, fontSize, Size{});
}

Label* Label::create(const std::string& text, const std::string& font, float fontSize, Size dimensions,
                     TextAlignment align, VerticalTextAlignment vAlign) {
    auto* l = new Label();
    l->initWithString(text, font, fontSize, dimensions, align, vAlign);
    l->autorelease();
    return l;
}

// The fields are assigned directly and drawn once at the end; going through the setters could draw
// the label several times. The result is true even when there is nothing to show.
bool Label::initWithString(const std::string& text, const std::string& font, float fontSize, Size dimensions,
                           TextAlignment align, VerticalTextAlignment vAlign) {
    m_text = text;
    m_font = font;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_align = align;
    m_vAlign = vAlign;
    render();
    return true;
}

// An unchanged value returns early, as in the other setters, because render lays out and
// rasterises the whole text anew.
void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    render();
}

void Label::setFontName(const std::string& font) {
    if (font == m_font) return;
    m_font = font;
    render();
}

// The raw value is kept; render limits it to what it can draw.
void Label::setFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    render();
}

void Label::setDimensions(Size d) {
    if (d == m_dimensions) return;
    m_dimensions = d;
    render();
}

// Matters without a fixed width as well: shorter lines are shifted within the widest one.
void Label::setHorizontalAlignment(TextAlignment a) {
    if (a == m_align) return;
    m_align = a;
    render();
}

// Moves the text only when the label has a fixed height, since otherwise the picture is exactly as
// tall as the lines.
void Label::setVerticalAlignment(VerticalTextAlignment a) {
    if (a == m_vAlign) return;
    m_vAlign = a;
    render();
}

void Label::describe(NodeDescription& d) const {
    Sprite::describe(d);
    d.hasText = true;
    d.text = m_text;
}

// Finished labels are not disturbed: render holds faces in local variables only, and the picture
// does not refer to them. The next render opens what it needs again.
void Label::purgeLabelCache() { FontCache::instance().purge(); }

// Counts cache entries, so a file that failed to open is included.
size_t Label::cachedFaceCount() { return FontCache::instance().faceCount(); }

// --- rendering --------------------------------------------------------------------------------

void Label::render() {
    auto showNothing = [this] {
        m_lines = 0;
        setTexture(nullptr);
        setTextureRect({});
    };
    const std::u32string text = decodeUtf8(m_text);
    FontCache& fonts = FontCache::instance();
    // Empty text asks for no face, so it cannot cause a report about a missing font.
    FT_Face primary = text.empty() ? nullptr : fonts.primaryFace(m_font);
    if (!primary) return showNothing();
    const bool japanese = std::any_of(text.begin(), text.end(), isKana);
    // A size that is not finite would pass through clamp or ask for an extreme, so it becomes 12
    // instead.
    const float size = std::isfinite(m_fontSize) ? std::clamp(m_fontSize, 1.0f, 1024.0f) : 12.0f;
    // FreeType takes sizes in 1/64 units: 12.5 becomes 800. At the 72 dpi passed below, one point
    // equals one pixel.
    const auto size26 = FT_F26Dot6(std::lround(size * 64));

    // Faces are shared by every label; each is sized for this label the first time it is used.
    std::vector<FT_Face> sized;
    FT_Pos ascent = 0, descent = 0, height = 0;
    // Must succeed for a face before its glyphs are loaded, as another label may have left it at a
    // different size. It also raises the shared metrics to the tallest face in use, which is why
    // line heights are worked out after the glyph loop. Descenders are negative in FreeType, hence
    // the sign change.
    auto use = [&](FT_Face f) {
        if (std::find(sized.begin(), sized.end(), f) != sized.end()) return true;
        if (FT_Set_Char_Size(f, 0, size26, 72, 72) != 0) return false;
        sized.push_back(f);
        ascent = std::max(ascent, f->size->metrics.ascender);
        descent = std::max(descent, -f->size->metrics.descender);
        height = std::max(height, f->size->metrics.height);
        return true;
    };
    if (!use(primary)) return showNothing();

    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    std::vector<size_t> breaks;  // indices in glyphs where a '\n' was
    for (char32_t cp : text) {
        if (cp == '\n') {
            // "a\nb" gives breaks 1 and, after the loop, 2. A trailing newline repeats the last
            // index, which makes a final empty line.
            breaks.push_back(glyphs.size());
            continue;
        }
        if (cp == '\t') cp = ' ';
        // Other control characters vanish, so "\r\n" acts as a single line break.
        if (cp < 0x20 || cp == 0x7F) continue;
        Glyph g;
        g.cp = cp;
        g.face = primary;
        g.index = FT_Get_Char_Index(primary, cp);
        // Index 0 is FreeType's answer for a character the face does not have.
        if (g.index == 0) {
            FT_Face alt = fonts.fallbackFace(cp, japanese);
            if (alt && use(alt)) {
                g.face = alt;
                g.index = FT_Get_Char_Index(alt, cp);
            }
        }
        // Without any face for it the primary face's missing-glyph box shows.
        if (FT_Load_Glyph(g.face, g.index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
            FT_GlyphSlot slot = g.face->glyph;
            g.advance = slot->advance.x;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            copyBitmap(slot->bitmap, g);
        }
        // Kerning is looked up by glyph indices, which have meaning only within one face.
        if (!glyphs.empty() && glyphs.back().face == g.face && FT_HAS_KERNING(g.face)) {
            FT_Vector k{0, 0};
            if (FT_Get_Kerning(g.face, glyphs.back().index, g.index, FT_KERNING_DEFAULT, &k) == 0)
                g.kern = k.x;
        }
        glyphs.push_back(std::move(g));
    }
    breaks.push_back(glyphs.size());

    // Zero tells wrap not to limit the line. The limit keeps fractions, 100.5 becoming 6432, while
    // the picture width below is rounded up to 101.
    const FT_Pos maxWidth = m_dimensions.width > 0 ? FT_Pos(std::lround(m_dimensions.width * 64)) : 0;
    std::vector<Line> lines;
    size_t from = 0;
    for (size_t to : breaks) {
        wrap(glyphs, from, to, maxWidth, lines);
        from = to;
    }

    // Some fonts declare a height smaller than ascent plus descent. With 850, 700 and 200 the two
    // candidates are 14 and 15 pixels, and 15 is used.
    const int lineHeight = std::max(int((height + 63) >> 6), int((ascent + descent + 63) >> 6));
    const int asc = int((ascent + 63) >> 6);
    const int textHeight = lineHeight * int(lines.size());
    int textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    const int w = std::min(kMaxSide, m_dimensions.width > 0 ? int(std::ceil(m_dimensions.width)) : textWidth);
    const int h =
        std::min(kMaxSide, m_dimensions.height > 0 ? int(std::ceil(m_dimensions.height)) : textHeight);
    m_lines = int(lines.size());
    if (w <= 0 || h <= 0) {
        // Only empty lines: no picture, but the lines still take their height.
        setTexture(nullptr);
        setTextureRect({0, 0, float(std::max(0, w)), float(std::max(0, h))});
        return;
    }

    // Negative when the text is taller than its box: 60 pixels of text in a box of 40 start at -10
    // when centred and at -20 at the bottom, and the overhang is clipped while drawing.
    int top = 0;
    if (m_dimensions.height > 0 && m_vAlign == VerticalTextAlignment::Center) top = (h - textHeight) / 2;
    if (m_dimensions.height > 0 && m_vAlign == VerticalTextAlignment::Bottom) top = h - textHeight;

    Image img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    // All zero is fully transparent, and the coverage test in the inner loop relies on that start.
    img.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // line.width already includes this offset. With w 100, width 52 and offset 2, a centred
        // line has its pen at 26 and its ink from 24 to 76.
        int x0 = line.offset;
        if (m_align == TextAlignment::Center) x0 += (w - line.width) / 2;
        if (m_align == TextAlignment::Right) x0 += w - line.width;
        // Rows count downwards from the top of the picture, so a glyph's top is subtracted from
        // the baseline.
        const int baseline = top + int(li) * lineHeight + asc;
        FT_Pos pen = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = glyphs[i];
            if (i > line.begin) pen += g.kern;
            const int gx = x0 + roundPixels(pen) + g.left, gy = baseline - g.top;
            pen += g.advance;
            // Both loops start and stop at the picture's edges: a glyph at gy = -3 begins with its
            // row 3. These bounds keep every write inside the buffer.
            for (int y = std::max(0, -gy); y < g.h && gy + y < h; ++y) {
                for (int x = std::max(0, -gx); x < g.w && gx + x < w; ++x) {
                    uint8_t a = g.alpha[size_t(y) * size_t(g.w) + size_t(x)];
                    uint8_t* p = &img.rgba[(size_t(gy + y) * size_t(w) + size_t(gx + x)) * 4];
                    // White, premultiplied: every channel is the coverage. Overlaps keep the larger.
                    if (a > p[3]) p[0] = p[1] = p[2] = p[3] = a;
                }
            }
        }
    }
    // img is given away here, so the rectangle is built from w and h.
    setTexture(Texture::create(std::move(img)));
    setTextureRect({0, 0, float(w), float(h)});
}

}  // namespace sprig
