// Cairo drawing helpers shared by every painter: colours, soft cartoon shapes, outlined fills and
// text set in the bundled fonts. All functions draw into the current path/context and leave the
// context's transform as they found it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB, optional alpha 0..1.
constexpr Rgb hex(uint32_t v, double a = 1.0) {
    return Rgb{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, a};
}
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb lighter(const Rgb& c, double t);  // towards white
Rgb darker(const Rgb& c, double t);   // towards black
Rgb withAlpha(const Rgb& c, double a);

void setColor(cairo_t* cr, const Rgb& c);

// Paths (no fill/stroke).
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotDeg = -90);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t seed, double wobble = 0.18,
              int lobes = 9);

// The house look: a fill with a soft vertical highlight, then a darker outline of width lw.
void fillSoft(cairo_t* cr, const Rgb& base, double top, double bottom);
void fillOutlined(cairo_t* cr, const Rgb& fill, double lw, const Rgb* outline = nullptr);
inline void fillOutlined(cairo_t* cr, const Rgb& fill, double lw, const Rgb& outline) {
    fillOutlined(cr, fill, lw, &outline);
}
void fillOutlinedSoft(cairo_t* cr, const Rgb& fill, double lw, double top, double bottom);
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double lw, const Rgb& c);
void glossHighlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45);
// Paints what `draw` draws with a sticker's edge, so the picture reads on any background: a rim of
// `rim` pixels of `rimColor` around all its ink and a soft shadow `drop` pixels below.
void paintWithRim(cairo_t* cr, void (*draw)(cairo_t*, void*), void* arg, double rim, const Rgb& rimColor,
                  double drop = 3, double shadowAlpha = 0.35);
template <typename F>
void paintWithRim(cairo_t* cr, F&& f, double rim, const Rgb& rimColor, double drop = 3,
                  double shadowAlpha = 0.35) {
    paintWithRim(
        cr, [](cairo_t*, void* a) { (*static_cast<F*>(a))(); }, &f, rim, rimColor, drop, shadowAlpha);
}

// Buttons and panels: a pill path, the glossy "candy" fill of the current path (gradient, outline,
// top gloss), a round button of the image's size and a four-pointed twinkle.
void pillPath(cairo_t* cr, double x, double y, double w, double h);
void candy(cairo_t* cr, const Rgb& base, double y0, double y1, double lw);
void circleButton(cairo_t* cr, double w, double h, const Rgb& base);
void sparkle(cairo_t* cr, double x, double y, double r, const Rgb& c);

enum class Font { Title, Bold, Text, Cjk, CjkJp, Condensed, Wide };  // Wide: broad script coverage

// Text centred at (cx, cy) (visual centre of the ink). `size` in pixels. If maxWidth > 0 the size
// shrinks so the text fits. Returns false when the font lacks a glyph for some character, in which
// case nothing is drawn.
struct TextStyle {
    Font font = Font::Title;
    double size = 40;
    Rgb fill = hex(0xffffff);
    Rgb outline = hex(0x000000, 0);
    double outlineWidth = 0;
    double maxWidth = 0;
    bool shadow = true;
    Rgb shadowColor = hex(0x000000, 0.25);
};
bool drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& st);
bool fontHasGlyphs(Font f, const std::string& utf8);
// Selects the role's face on cr (for measuring text with the same face drawText uses).
void applyFont(cairo_t* cr, Font f, double size);
// Text on a circular arc (used for badges): centre of arc at (cx, cy), radius r, middle at angle -90.
void drawTextArc(cairo_t* cr, const std::string& utf8, double cx, double cy, double radius,
                 const TextStyle& st);

// Loads the fonts once; safe to call before threads start. Returns a description of what was found.
std::string initFonts();
void shutdownFonts();

// Deterministic small random stream (splitmix64) so every asset is reproducible on its own.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int irange(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }

private:
    uint64_t m_state;
};
uint64_t hashName(const std::string& s);

}  // namespace assetgen
