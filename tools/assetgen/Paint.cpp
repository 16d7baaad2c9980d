/*
 * Gives painters their shared cairo toolkit: fonts looked up by role, colour mixing, shape paths,
 * fills with outlines, rims and gloss, text, and seeded random numbers. The path helpers only
 * append to the current path; a fill helper then paints it and, apart from fillSoft, leaves the
 * path empty for the next shape. Text depends on state shared by the whole process: initFonts
 * fills a table of faces and character sets, text calls read it, and shutdownFonts releases it.
 * Until a role is loaded, drawText refuses its strings. Shapes that vary take their randomness
 * from an Rng built from a seed, so the same arguments repeat the same picture.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// One loaded role. The struct has no destructor, so face and charset stay owned until
// shutdownFonts releases them; copying one copies only the pointers.
struct LoadedFont {
    cairo_font_face_t* face = nullptr;
    FcCharSet* charset = nullptr;  // owned copy
    std::string family;
};

// Indexed by int(Font), so every role's value must stay below 7; a new role needs a larger array
// as well as a row in fontChoices.
LoadedFont g_fonts[7];

// Each role lists fontconfig queries in order of preference; the first whose match really has the
// requested family wins, so a missing package degrades to the next face instead of to whatever
// fontconfig thinks is closest.
struct FontChoice {
    Font role;
    std::vector<std::pair<const char*, const char*>> queries;  // (family, style)
};

const std::vector<FontChoice>& fontChoices() {
    static const std::vector<FontChoice> choices = {
        {Font::Title, {{"Comic Neue", "Bold"}, {"Roboto", "Black"}, {"DejaVu Sans", "Bold"}}},
        {Font::Bold, {{"Comic Neue", "Bold"}, {"DejaVu Sans", "Bold"}}},
        {Font::Text, {{"Roboto", "Bold"}, {"DejaVu Sans", "Bold"}}},
        {Font::Cjk, {{"Noto Sans CJK SC", "Bold"}, {"Noto Sans CJK SC", "Regular"}, {"DejaVu Sans", "Bold"}}},
        {Font::CjkJp,
         {{"Noto Sans CJK JP", "Bold"}, {"Noto Sans CJK JP", "Regular"}, {"DejaVu Sans", "Bold"}}},
        {Font::Condensed,
         {{"Roboto Condensed", "Bold"}, {"DejaVu Sans Condensed", "Bold"}, {"DejaVu Sans", "Bold"}}},
        {Font::Wide, {{"DejaVu Sans", "Bold"}}},
    };
    return choices;
}

// Asks fontconfig for a face and accepts it only when the first family and style of the match
// equal the request exactly. When there is no match or a different one, out is left untouched, so
// initFonts can try the next query on the same slot.
bool loadFont(const char* family, const char* style, LoadedFont& out) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
    // FcFontMatch expects a pattern that has been through both substitutions, first the user's
    // configuration and then the defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* got = nullptr;
    FcChar8* gotStyle = nullptr;
    // got and gotStyle point into match, so they are compared before it is destroyed.
    bool ok = FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
              std::string(reinterpret_cast<char*>(got)) == family &&
              FcPatternGetString(match, FC_STYLE, 0, &gotStyle) == FcResultMatch &&
              std::string(reinterpret_cast<char*>(gotStyle)) == style;
    if (!ok) {
        FcPatternDestroy(match);
        return false;
    }
    FcCharSet* cs = nullptr;
    // The set returned here belongs to match and would go away with it, hence the copy.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &cs) == FcResultMatch) out.charset = FcCharSetCopy(cs);
    // Hinting changes outlines with the rasteriser version; unhinted text keeps the pack stable.
    FcPatternDel(match, FC_HINTING);
    FcPatternAddBool(match, FC_HINTING, FcFalse);
    out.face = cairo_ft_font_face_create_for_pattern(match);
    out.family = std::string(family) + " " + style;
    FcPatternDestroy(match);
    return out.face != nullptr;
}

const LoadedFont& fontFor(Font f) { return g_fonts[int(f)]; }

// Decodes UTF-8 into code points (invalid bytes map to U+FFFD).
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        // Read as unsigned, because a signed char above 0x7f would turn negative and fail the
        // shift tests below.
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xfffd;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 && i + 1 < s.size()) {
            cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f);
            len = 2;
        } else if ((c >> 4) == 14 && i + 2 < s.size()) {
            cp = ((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f);
            len = 3;
        } else if ((c >> 3) == 30 && i + 3 < s.size()) {
            cp =
                ((c & 0x07) << 18) | ((s[i + 1] & 0x3f) << 12) | ((s[i + 2] & 0x3f) << 6) | (s[i + 3] & 0x3f);
            len = 4;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void selectFont(cairo_t* cr, Font f, double size) {
    const LoadedFont& lf = fontFor(f);
    if (lf.face) {
        cairo_set_font_face(cr, lf.face);
    } else {
        // A generic bold face stands in for a role that failed to load, so measuring and applyFont
        // still work; drawText stops earlier because such a role has no charset.
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    // With unrounded metrics, widths scale in proportion to the size, which the shrink step in
    // drawText relies on.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    // Grey antialiasing avoids the coloured fringes that subpixel rendering would leave in a
    // picture.
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}

}  // namespace

void applyFont(cairo_t* cr, Font f, double size) { selectFont(cr, f, size); }

// Fills every role's slot with the first query that loads and returns a "; " separated list of the
// faces chosen. Run it before drawing text, and run shutdownFonts before calling it again, because
// loading overwrites the pointers in the slot.
std::string initFonts() {
    FcInit();
    std::string report;
    for (const FontChoice& fc : fontChoices()) {
        LoadedFont& lf = g_fonts[int(fc.role)];
        for (auto& [family, style] : fc.queries) {
            if (loadFont(family, style, lf)) break;
        }
        report += (lf.face ? lf.family : std::string("<cairo default>")) + "; ";
    }
    return report;
}

void shutdownFonts() {
    for (LoadedFont& lf : g_fonts) {
        if (lf.face) cairo_font_face_destroy(lf.face);
        if (lf.charset) FcCharSetDestroy(lf.charset);
        // Clearing the slot makes a second shutdown harmless and lets initFonts run again.
        lf = LoadedFont{};
    }
}

// True when the role's face covers every code point; spaces and newlines are not looked up. A role
// without a charset answers false even for an empty string.
bool fontHasGlyphs(Font f, const std::string& utf8) {
    const LoadedFont& lf = fontFor(f);
    if (!lf.charset) return false;
    for (uint32_t cp : codepoints(utf8)) {
        if (cp == ' ' || cp == '\n') continue;
        if (!FcCharSetHasChar(lf.charset, cp)) return false;
    }
    return true;
}

// Interpolates all four channels, alpha too: t = 0 gives a and t = 1 gives b. t isn't clamped, so
// values outside 0..1 overshoot.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgb lighter(const Rgb& c, double t) { return mix(c, Rgb{1, 1, 1, c.a}, t); }
Rgb darker(const Rgb& c, double t) { return mix(c, Rgb{0, 0, 0, c.a}, t); }
Rgb withAlpha(const Rgb& c, double a) { return Rgb{c.r, c.g, c.b, a}; }

void setColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap; for a 100 by 20 box,
    // 30 is cut to 10.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state that blocks all later drawing,
    // so an empty ellipse adds nothing to the path.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring drops the scale but keeps the path, so a later stroke has an even width instead of
    // being stretched with the ellipse.
    cairo_restore(cr);
}

// Alternates outer and inner corners at equal angles: 5 points give 10 corners 36 degrees apart.
// The first is an outer tip, and since y grows downwards, rotDeg = -90 points it up.
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rotDeg) {
    cairo_new_sub_path(cr);
    double rot = rotDeg * M_PI / 180;
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? ro : ri;
        double a = rot + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, climbs the left side to the notch at 0.35 s above the centre, then
    // comes back down the mirrored right side.
    cairo_move_to(cr, cx, cy + 0.45 * s);
    cairo_curve_to(cr, cx - 0.9 * s, cy - 0.1 * s, cx - 0.55 * s, cy - 0.75 * s, cx, cy - 0.35 * s);
    cairo_curve_to(cr, cx + 0.55 * s, cy - 0.75 * s, cx + 0.9 * s, cy - 0.1 * s, cx, cy + 0.45 * s);
    cairo_close_path(cr);
}

// lobes must be at least 1, since it is used as a divisor. Keeping wobble below 1 keeps every
// radius positive, so the outline doesn't fold through its centre.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t seed, double wobble,
              int lobes) {
    Rng rng(seed);
    std::vector<double> rad(lobes);
    for (double& r : rad) r = 1.0 + rng.range(-wobble, wobble);
    // Closed Catmull-Rom through the wobbly ring gives a smooth, hand-drawn outline.
    auto pt = [&](int i, double& x, double& y) {
        // Wraps negative indices as well, so the curve closes without special cases: with 8 lobes,
        // -1 becomes 7 and 9 becomes 1.
        int k = ((i % lobes) + lobes) % lobes;
        double a = 2 * M_PI * k / lobes;
        x = cx + rx * rad[k] * std::cos(a);
        y = cy + ry * rad[k] * std::sin(a);
    };
    cairo_new_sub_path(cr);
    double x0, y0;
    pt(0, x0, y0);
    cairo_move_to(cr, x0, y0);
    for (int i = 0; i < lobes; ++i) {
        double xa, ya, xb, yb, xc, yc, xd, yd;
        pt(i - 1, xa, ya);
        pt(i, xb, yb);
        pt(i + 1, xc, yc);
        pt(i + 2, xd, yd);
        // Each segment runs from point b to point c, with handles a sixth of the distance between
        // the neighbours on either side; adjoining segments share that direction, so there is no
        // kink at a point.
        cairo_curve_to(cr, xb + (xc - xa) / 6, yb + (yc - ya) / 6, xc - (xd - xb) / 6, yc - (yd - yb) / 6, xc,
                       yc);
    }
    cairo_close_path(cr);
}

// The gradient runs between the y values top and bottom, not the path's own extents, and the path
// is kept so that the caller can stroke it.
void fillSoft(cairo_t* cr, const Rgb& base, double top, double bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    Rgb hi = lighter(base, 0.35), lo = darker(base, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, hi.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, lo.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// Records what draw paints as a group, then uses that group's alpha as a stencil for the shadow
// and the rim. The layers go down as shadow, rim, ink, so each covers the middle of the one
// before.
void paintWithRim(cairo_t* cr, void (*draw)(cairo_t*, void*), void* arg, double rim, const Rgb& rimColor,
                  double drop, double shadowAlpha) {
    cairo_push_group(cr);
    draw(cr, arg);
    cairo_pattern_t* ink = cairo_pop_group(cr);
    // The ink's shape spread by `radius`: the mask stamped around a circle, at full and half reach.
    auto spread = [&](double radius, double dx, double dy) {
        const int steps = 24;
        // The half reach fills the gap between the outer ring of stamps and the ink, which thin
        // strokes would otherwise show.
        for (double reach : {radius, radius * 0.5}) {
            for (int k = 0; k < steps; ++k) {
                double a = 2 * M_PI * k / steps;
                cairo_save(cr);
                cairo_translate(cr, dx + reach * std::cos(a), dy + reach * std::sin(a));
                cairo_mask(cr, ink);
                cairo_restore(cr);
            }
        }
    };
    if (shadowAlpha > 0) {
        // The 48 stamps overlap, so they are collected in a group and faded once; applying
        // shadowAlpha to each stamp would make the overlaps darker.
        cairo_push_group(cr);
        cairo_set_source_rgb(cr, 0.16, 0.1, 0.22);
        // The extra 1.5 lets the shadow show all round the rim, even when drop is small.
        spread(rim + 1.5, 0, drop);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, shadowAlpha);
    }
    if (rim > 0) {
        cairo_push_group(cr);
        setColor(cr, rimColor);
        spread(rim, 0, 0);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_set_source(cr, ink);
    cairo_paint(cr);
    cairo_pattern_destroy(ink);
}

// The stroke is centred on the edge, so half of lw lies over the fill and half outside it. Without
// an outline colour, a darker shade of the fill is used; lw = 0 skips the stroke.
void fillOutlined(cairo_t* cr, const Rgb& fill, double lw, const Rgb* outline) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    if (lw > 0) {
        setColor(cr, outline ? *outline : darker(fill, 0.45));
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void fillOutlinedSoft(cairo_t* cr, const Rgb& fill, double lw, double top, double bottom) {
    fillSoft(cr, fill, top, bottom);
    if (lw > 0) {
        setColor(cr, darker(fill, 0.45));
        cairo_set_line_width(cr, lw);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

// Expects an empty current path, because anything pending would be stroked along with the line.
// The colour, width and round cap stay set on the context.
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, double lw, const Rgb& c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void glossHighlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    // The fade is circular and reaches zero at the longer radius, so a flat ellipse still has some
    // white at its long edges.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_save(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

// Centres the text's ink box on (cx, cy) and returns false, drawing nothing, if the font lacks a
// glyph, so the caller can choose another role.
bool drawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& st) {
    if (!fontHasGlyphs(st.font, utf8)) return false;
    cairo_save(cr);
    double size = st.size;
    selectFont(cr, st.font, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    if (st.maxWidth > 0 && ext.width > st.maxWidth) {
        // Only ever shrinks: text 300 wide with maxWidth 150 goes from size 40 to 20, and is
        // measured again because the bearings change too.
        size *= st.maxWidth / ext.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, utf8.c_str(), &ext);
    }
    // The bearing is the offset from the pen to the ink. With cx = 200, width 100 and bearing 2,
    // the pen starts at 148 and the ink spans 150 to 250.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.shadow) {
        double off = std::max(1.5, size * 0.05);
        cairo_move_to(cr, x + off * 0.4, y + off);
        cairo_text_path(cr, utf8.c_str());
        setColor(cr, st.shadowColor);
        // The shadow gets the outline's width too, so it matches the full silhouette of the
        // outlined text.
        if (st.outlineWidth > 0) {
            cairo_set_line_width(cr, st.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
    if (st.outlineWidth > 0 && st.outline.a > 0) {
        setColor(cr, st.outline);
        // Twice the width, because the fill painted afterwards covers the inner half and leaves
        // outlineWidth visible outside the letters.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, st.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

void drawTextArc(cairo_t* cr, const std::string& utf8, double cx, double cy, double radius,
                 const TextStyle& st) {
    // Only used for short ASCII words; each letter is placed on its own around the arc.
    cairo_save(cr);
    selectFont(cr, st.font, st.size);
    double total = 0;
    std::vector<double> adv;
    for (char c : utf8) {
        char s[2] = {c, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        adv.push_back(e.x_advance);
        total += e.x_advance;
    }
    // Advance divided by radius is an angle, and -90 degrees is the top of the circle. A total of
    // 200 on radius 100 spans 2 radians, so the word starts 1 radian before the top.
    double angle = -M_PI / 2 - (total / radius) / 2;
    for (size_t i = 0; i < utf8.size(); ++i) {
        char s[2] = {utf8[i], 0};
        // Aims at the middle of the letter's advance, since drawText centres what it draws; the
        // rotation below is zero at the top and leans letters outwards on both sides.
        double a = angle + adv[i] / radius / 2;
        cairo_save(cr);
        cairo_translate(cr, cx + radius * std::cos(a), cy + radius * std::sin(a));
        cairo_rotate(cr, a + M_PI / 2);
        TextStyle one = st;
        // Shrinking single letters would break the spacing measured above, so the width limit is
        // dropped.
        one.maxWidth = 0;
        drawText(cr, s, 0, 0, one);
        cairo_restore(cr);
        angle += adv[i] / radius;
    }
    cairo_restore(cr);
}

void pillPath(cairo_t* cr, double x, double y, double w, double h) { roundRectPath(cr, x, y, w, h, h / 2); }

// A glossy candy-like body for buttons: gradient fill, outline, inner top gloss.
void candy(cairo_t* cr, const Rgb& base, double y0, double y1, double lw) {
    // The current path is the button's shape. It is copied because the body's painting clears it,
    // and the gloss needs it again as a clip and for its width.
    cairo_path_t* path = cairo_copy_path(cr);
    Rgb edge = darker(base, 0.45);
    setColor(cr, edge);
    // The fill drawn next hides the inner half of this stroke, so a border of lw remains outside
    // the shape.
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fillSoft(cr, base, y0, y1);
    cairo_new_path(cr);
    // Gloss: the top 45 % of the shape, lightened.
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    double gh = (y1 - y0) * 0.42;
    double x0, yy0, x1, yy1;
    cairo_append_path(cr, path);
    cairo_path_extents(cr, &x0, &yy0, &x1, &yy1);
    // The shape was appended only to be measured; left in place, it would be filled with gloss
    // too.
    cairo_new_path(cr);
    roundRectPath(cr, x0 + (x1 - x0) * 0.08, y0 + (y1 - y0) * 0.07, (x1 - x0) * 0.84, gh, gh / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + gh + (y1 - y0) * 0.07);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.65);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    cairo_path_destroy(path);
}

void circleButton(cairo_t* cr, double w, double h, const Rgb& base) {
    // The margin of 5 holds the outline and the shadow's offset: in a 100 by 100 picture r is 45,
    // the body's radius 44, and its outline of 3.15 ends at 47.15 from the centre.
    double r = std::min(w, h) / 2 - 5;
    ellipsePath(cr, w / 2, h / 2 + 2, r, r);
    setColor(cr, hex(0x000000, 0.18));
    cairo_fill(cr);
    ellipsePath(cr, w / 2, h / 2, r - 1, r - 1);
    candy(cr, base, h / 2 - r, h / 2 + r, std::max(2.5, r * 0.07));
}

void sparkle(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    // Four points turned by -90 put the tips up, right, down and left, and the small inner radius
    // keeps the rays thin.
    starPath(cr, x, y, r, r * 0.32, 4, -90);
    fillOutlined(cr, c, 0);
}

// SplitMix64: the state advances by an odd constant, so it passes through every 64-bit value
// before repeating and any seed works, zero included. The shifts and multiplications scramble only
// the returned value.
uint64_t Rng::next() {
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result can
// be 0 but never reaches 1.
double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Unsigned bytes keep the hash the same whether the platform's char is signed or not; sign
    // extension would flip the upper bits for non-ASCII names.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace assetgen
