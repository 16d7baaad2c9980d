// Buttons, banners, panels and the title: everything the player reads or presses.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Painters.h"

namespace assetgen {

namespace {

// It also outlines the title's ribbon, heart and band-aid, so a new colour here changes more than
// the lettering.
const Rgb kInk = hex(0x3b2a5a);  // dark plum used for outlines of text

// The first font in the order given that covers the whole text wins. If none does, the first entry
// is returned all the same, so a caller that cares must ask fontHasGlyphs again, as paintTitle
// does for its subtitle. The list must not be empty.
Font pickFont(std::initializer_list<Font> prefs, const std::string& text) {
    for (Font f : prefs)
        if (fontHasGlyphs(f, text)) return f;
    return *prefs.begin();
}

// Cuts UTF-8 into code points by looking at the lead byte alone. A Cyrillic letter starting with
// 0xD0 gives 0xD0 >> 5 = 6, so 2 bytes are taken; a kana starting with 0xE3 gives 0xE3 >> 4 = 14,
// so 3. The input must be well-formed, since continuation bytes are not checked. A combining mark
// would come out as an entry of its own.
std::vector<std::string> splitGlyphs(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

// Chunky multicoloured lettering: every letter its own colour, a dark outline, a white rim, a
// gloss on top and a gentle bounce along the line.
void drawFancyWord(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double size,
                   Font font, const std::vector<Rgb>& colors) {
    std::vector<std::string> glyphs = splitGlyphs(text);
    std::vector<double> adv;
    double total = 0;
    cairo_save(cr);
    // The font is set inside a save and restore because it is needed here for measuring; the
    // letters themselves are drawn later through drawText with their own style.
    applyFont(cr, font, size);
    for (auto& g : glyphs) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, g.c_str(), &e);
        // A space counts as 0.3 of the size, whatever the font says. The drawing loop reuses this
        // stored width, so both passes agree on the length of the line.
        adv.push_back(g == " " ? size * 0.3 : e.x_advance);
        total += adv.back();
    }
    cairo_restore(cr);
    double spacing = size * 0.02;
    total += spacing * double(glyphs.size() - 1);
    // Long words shrink to fit and short ones are never enlarged. With size 104, a line measuring
    // 625 against a maxW of 500 gives scale 0.8, so the letters are drawn at 83.2. Widths and gaps
    // are multiplied by the same factor, which saves a second measuring pass.
    double scale = total > maxW ? maxW / total : 1.0;

    double x = cx - total * scale / 2;
    double sz = size * scale;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        double a = adv[k] * scale;
        if (glyphs[k] != " ") {
            // The origin moves to the middle of the letter's cell, so the tilt below turns the
            // letter about its own centre and leaves its neighbours alone. The bounce is at most
            // 6% of the drawn size, up or down.
            double gx = x + a / 2;
            double gy = cy + std::sin(double(k) * 1.1) * sz * 0.06;
            cairo_save(cr);
            cairo_translate(cr, gx, gy);
            // Even positions lean left and odd ones right, by 0.06 radians or about 3.4 degrees.
            cairo_rotate(cr, (k % 2 ? 1 : -1) * 0.06);
            // The colours repeat when the word is longer than the list, which therefore must not
            // be empty. Spaces count in k too, so a space uses up a colour.
            Rgb col = colors[k % colors.size()];
            TextStyle st;
            st.font = font;
            st.size = sz;
            st.shadow = true;
            st.shadowColor = hex(0x2a1a40, 0.35);
            st.outline = kInk;
            st.outlineWidth = sz * 0.11;
            st.fill = hex(0xffffff);
            drawText(cr, glyphs[k], 0, 0, st);  // dark outline and a white rim
            // The coloured letter sits inside the rim, with a lighter top half as gloss.
            st.shadow = false;
            // The style object is reused for the next two passes. Shadow and outline have to be
            // off by now, or they would be painted again over the white rim.
            st.outlineWidth = 0;
            st.fill = col;
            cairo_save(cr);
            cairo_scale(cr, 0.9, 0.9);
            drawText(cr, glyphs[k], 0, 0, st);
            st.fill = withAlpha(lighter(col, 0.6), 0.55);
            // The gloss is kept to the part above y = -0.08 * sz, just over the middle of the
            // letter. The clip must come after the full coloured letter has been drawn.
            cairo_rectangle(cr, -sz, -sz, 2 * sz, sz * 0.92);
            cairo_clip(cr);
            drawText(cr, glyphs[k], 0, 0, st);
            // The inner restore drops the clip and the 0.9 scale, the outer one the letter's
            // position and tilt. Were the clip to stay, it would cut off the letters that follow.
            cairo_restore(cr);
            cairo_restore(cr);
        }
        x += a + spacing * scale;
    }
}

// Icons are built around (0, 0) in units of s, and line widths scale along with them: 0.12 means
// 12% of s. The cases build a path and the code after the switch paints it, except for IconClose,
// which paints itself. A value without a case adds nothing to the path.
void drawIcon(cairo_t* cr, int icon, double cx, double cy, double s, const Rgb& ink) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Rgb white = hex(0xffffff);
    switch (icon) {
        case IconHome:
            cairo_move_to(cr, -0.62, 0.02);
            cairo_line_to(cr, 0, -0.55);
            cairo_line_to(cr, 0.62, 0.02);
            cairo_line_to(cr, 0.45, 0.02);
            cairo_line_to(cr, 0.45, 0.55);
            cairo_line_to(cr, 0.12, 0.55);
            cairo_line_to(cr, 0.12, 0.22);
            cairo_line_to(cr, -0.12, 0.22);
            cairo_line_to(cr, -0.12, 0.55);
            cairo_line_to(cr, -0.45, 0.55);
            cairo_line_to(cr, -0.45, 0.02);
            cairo_close_path(cr);
            break;
        case IconMenu:
            // Four tiles in two rows: k % 2 picks the column and k / 2 the row. Tiles start at
            // -0.5 or 0.06 and are 0.44 wide, so the grid ends at 0.5 and stays centred with a gap
            // of 0.12.
            for (int k = 0; k < 4; ++k)
                roundRectPath(cr, -0.5 + (k % 2) * 0.56, -0.5 + (k / 2) * 0.56, 0.44, 0.44, 0.1);
            break;
        case IconGear: {
            int teeth = 8;
            cairo_new_sub_path(cr);
            // Each tooth takes four points, two on the outer radius 0.6 and two on the inner 0.44.
            // With 8 teeth that makes 32 points, 11.25 degrees apart.
            for (int k = 0; k < teeth * 4; ++k) {
                double a = k * M_PI * 2 / (teeth * 4);
                double r = (k % 4 < 2) ? 0.6 : 0.44;
                if (k == 0)
                    cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
                else
                    cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            }
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            // The axle hole is a second sub-path of the same shape. It stays open because the
            // painting code below fills by the even-odd rule.
            cairo_arc_negative(cr, 0, 0, 0.2, 0, -2 * M_PI);
            cairo_close_path(cr);
            break;
        }
        case IconNext:
        case IconPrev: {
            // Both arrows share one outline; d mirrors it left to right, so the tip lies at x =
            // 0.58 for next and -0.58 for previous.
            double d = icon == IconNext ? 1 : -1;
            cairo_move_to(cr, -0.5 * d, -0.18);
            cairo_line_to(cr, 0.02 * d, -0.18);
            cairo_line_to(cr, 0.02 * d, -0.45);
            cairo_line_to(cr, 0.58 * d, 0);
            cairo_line_to(cr, 0.02 * d, 0.45);
            cairo_line_to(cr, 0.02 * d, 0.18);
            cairo_line_to(cr, -0.5 * d, 0.18);
            cairo_close_path(cr);
            break;
        }
        case IconBack:
            cairo_new_sub_path(cr);
            // A U-turn arrow drawn as one closed outline: the outer half circle downwards, the
            // tail, the inner half circle back up, then the head pointing left. The straight parts
            // depend on the radii: 0.08 - 0.42 = -0.34 and 0.08 - 0.22 = -0.14 are the y values
            // where the band meets the head, so change them together.
            cairo_arc(cr, 0.05, 0.08, 0.42, -M_PI * 0.5, M_PI * 0.5);
            cairo_line_to(cr, -0.25, 0.5);
            cairo_line_to(cr, -0.25, 0.3);
            cairo_arc_negative(cr, 0.05, 0.08, 0.22, M_PI * 0.5, -M_PI * 0.5);
            cairo_line_to(cr, -0.1, -0.14);
            cairo_line_to(cr, -0.1, 0.06);
            cairo_line_to(cr, -0.55, -0.24);
            cairo_line_to(cr, -0.1, -0.54);
            cairo_line_to(cr, -0.1, -0.34);
            cairo_close_path(cr);
            break;
        case IconClose:
            cairo_move_to(cr, -0.36, -0.36);
            cairo_line_to(cr, 0.36, 0.36);
            cairo_move_to(cr, 0.36, -0.36);
            cairo_line_to(cr, -0.36, 0.36);
            // The cross is made of open lines with no area to fill, so it is stroked twice: wide
            // in ink, then narrower in white. This leaves an ink rim of (0.3 - 0.18) / 2 = 0.06 on
            // both sides. It must restore the context itself because it returns before the shared
            // painting code.
            cairo_set_line_width(cr, 0.3);
            setColor(cr, ink);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 0.18);
            setColor(cr, white);
            cairo_stroke(cr);
            cairo_restore(cr);
            return;
    }
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_width(cr, 0.12);
    setColor(cr, ink);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The stroke comes first so that the white fill covers its inner half. What remains is a rim
    // of 0.06 outside the shape, and the white keeps its full size.
    cairo_stroke_preserve(cr);
    setColor(cr, white);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

// Works like drawIcon: unit coordinates scaled by s, with the ink stroke under the white fill. The
// horn is common to both states and the marks to its right tell them apart.
void speaker(cairo_t* cr, double cx, double cy, double s, bool on, const Rgb& ink) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.55, -0.18);
    cairo_line_to(cr, -0.3, -0.18);
    cairo_line_to(cr, 0.02, -0.45);
    cairo_line_to(cr, 0.02, 0.45);
    cairo_line_to(cr, -0.3, 0.18);
    cairo_line_to(cr, -0.55, 0.18);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.12);
    setColor(cr, ink);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    if (on) {
        for (int k = 0; k < 2; ++k) {
            cairo_new_sub_path(cr);
            // Two sound waves with radii 0.25 and 0.45, reaching 0.8 radians (about 46 degrees)
            // above and below the axis. Each is stroked wide in ink and then narrow in white,
            // which gives an open arc an outline.
            cairo_arc(cr, 0.05, 0, 0.25 + k * 0.2, -0.8, 0.8);
            cairo_set_line_width(cr, 0.2);
            setColor(cr, ink);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 0.1);
            setColor(cr, hex(0xffffff));
            cairo_stroke(cr);
        }
    } else {
        // The muted state shows a red cross in place of the waves, with the same double stroke.
        cairo_move_to(cr, 0.2, -0.25);
        cairo_line_to(cr, 0.62, 0.25);
        cairo_move_to(cr, 0.62, -0.25);
        cairo_line_to(cr, 0.2, 0.25);
        cairo_set_line_width(cr, 0.22);
        setColor(cr, ink);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.12);
        setColor(cr, hex(0xff4d6d));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Title

void paintTitle(ImageCtx& c) {
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h;
    // The row's param is a language number here. It selects the subtitle from subs, the fallback
    // tag from tags and, for 8, the font order of the main word.
    int lang = c.row->param;
    // Cloud-shaped board: a rounded slab with bumps along its top.
    auto board = [&](double grow) {
        // grow pushes the outline outwards on all sides, and the corner radius grows with it so
        // that the rims stay parallel. Painting at 10, 4 and then -3, each over the last, leaves a
        // white rim 6 px wide and an orange one 7 px wide around the cream face.
        roundRectPath(cr, 18 - grow, 58 - grow, W - 36 + 2 * grow, H - 118 + 2 * grow, 70 + grow);
        // Centre x, centre y and radius of a bump. The x values are laid out for a board 620 px
        // wide and stretch with W; the heights and radii are plain pixels and do not.
        const double bumps[][3] = {{95, 62, 48}, {190, 44, 58}, {310, 36, 64}, {430, 44, 58}, {525, 62, 48}};
        for (auto& b : bumps) ellipsePath(cr, b[0] * W / 620, b[1], b[2] + grow, b[2] * 0.8 + grow);
    };
    // Slab and bumps overlap within one path. The winding rule fills them as a single shape, while
    // even-odd would leave holes where two of them cross. The rule stays set for the rest of the
    // title, including the overlapping bars of the cross on the heart.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_save(cr);
    cairo_translate(cr, 0, 6);
    board(10);
    setColor(cr, hex(0x000000, 0.16));
    cairo_fill(cr);
    cairo_restore(cr);
    board(10);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    board(4);
    setColor(cr, hex(0xf08c2e));
    cairo_fill(cr);
    board(-3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H - 60);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.99, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.86, 0.5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so ours can be
    // dropped right after the fill.
    cairo_pattern_destroy(g);
    // Polka dots on the board, faint.
    cairo_save(cr);
    board(-3);
    // The dots may fall anywhere in the range, so they are clipped to the inner board and cannot
    // spill over its rims. Their places come from c.rng, which renderImage seeds from the asset's
    // name, so the pattern does not change from run to run.
    cairo_clip(cr);
    for (int k = 0; k < 40; ++k) {
        ellipsePath(cr, c.rng.range(20, W - 20), c.rng.range(30, H - 60), 7, 7);
        setColor(cr, hex(0xffffff, 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // Main word.
    std::string word = c.row->text;
    Font f = pickFont({Font::Title, Font::Text, Font::CjkJp}, word);
    // Language 8 asks for the Japanese font first instead of last, even when Title or Text could
    // also draw the word.
    if (lang == 8) f = pickFont({Font::CjkJp, Font::Cjk, Font::Title}, word);
    // Ten colours, so an eleventh letter begins again with the first. The list is built once and
    // only read afterwards, which lets several worker threads paint titles at the same time.
    static const std::vector<Rgb> palette = {hex(0xff4d6d), hex(0xff922b), hex(0xfcc419), hex(0x51cf66),
                                             hex(0x339af0), hex(0x845ef7), hex(0xf06595), hex(0x20c997),
                                             hex(0xff6b6b), hex(0x4c6ef5)};
    drawFancyWord(cr, word, W / 2, 132, W - 120, 104, f, palette);

    // Ribbon with the subtitle.
    struct Sub {
        int lang;
        const char* text;
    };
    // Arabic is pre-shaped (presentation forms, visual order) because the toy text path does no
    // shaping; the ribbon falls back to a tag when a font lacks the glyphs.
    static const Sub subs[] = {
        {0, "ANIMAL DOCTOR"},
        {2, "DOCTEUR DES ANIMAUX"},
        {5, "DOCTOR DE ANIMALES"},
        {6, "ЗВЕРИНЫЙ ДОКТОР"},
        {8, "どうぶつのおいしゃさん"},
        {10, "\uFE95\uFE8E\uFEE7\uFE8D\uFEEE\uFEF4\uFEA4\uFEDF\uFE8D \uFE90\uFEF4\uFE92\uFEC3"}};
    // English is the default and stays for a language number that has no entry in subs.
    std::string sub = "ANIMAL DOCTOR";
    for (const Sub& s : subs)
        if (s.lang == lang) sub = s.text;
    // Indexed by language number from 0 to 10, with text at the numbers that have a translated
    // entry in subs. A new language above 10 needs a longer list and a higher clamp where it is
    // read.
    static const char* tags[] = {"", "", " (FR)", "", "", " (ES)", " (RU)", "", " (JA)", "", " (AR)"};
    double ry = H - 62, rh = 54;
    // s is -1 for the left end and 1 for the right, which mirrors the same outline. The middle
    // point reaches out 48 px against 70 px for the corners, cutting a notch 22 px deep.
    for (int s = -1; s <= 1; s += 2) {
        // Folded ribbon ends.
        double x = s < 0 ? 70 : W - 70;
        cairo_move_to(cr, x, ry - rh / 2 + 10);
        cairo_line_to(cr, x + s * 70, ry - rh / 2 + 10);
        cairo_line_to(cr, x + s * 48, ry + 10);
        cairo_line_to(cr, x + s * 70, ry + rh / 2 + 10);
        cairo_line_to(cr, x, ry + rh / 2 + 10);
        cairo_close_path(cr);
        fillOutlined(cr, hex(0xc2255c), 4, kInk);
    }
    cairo_move_to(cr, 80, ry - rh / 2);
    // Upper and lower edge bend by the same amount, so the band keeps its height. Control points
    // 16 px up raise the middle of a cubic curve by three quarters of that, 12 px.
    cairo_curve_to(cr, 220, ry - rh / 2 - 16, W - 220, ry - rh / 2 - 16, W - 80, ry - rh / 2);
    cairo_line_to(cr, W - 80, ry + rh / 2);
    cairo_curve_to(cr, W - 220, ry + rh / 2 - 16, 220, ry + rh / 2 - 16, 80, ry + rh / 2);
    cairo_close_path(cr);
    cairo_pattern_t* rg = cairo_pattern_create_linear(0, ry - rh / 2, 0, ry + rh / 2);
    cairo_pattern_add_color_stop_rgb(rg, 0, 1.0, 0.45, 0.62);
    cairo_pattern_add_color_stop_rgb(rg, 1, 0.88, 0.2, 0.42);
    cairo_set_source(cr, rg);
    // The path is kept because the outline stroke below follows the same edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rg);
    setColor(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextStyle st;
    st.size = 34;
    st.fill = hex(0xffffff);
    st.outline = hex(0x8a1538);
    st.outlineWidth = 3;
    st.maxWidth = W - 200;
    st.font = pickFont({Font::Title, Font::Text, Font::CjkJp, Font::Wide}, sub);
    // pickFont also returns a font when none of the candidates covers the text, so the choice is
    // tested once more. For language 6 without Cyrillic glyphs the ribbon then reads "ANIMAL
    // DOCTOR (RU)".
    if (!fontHasGlyphs(st.font, sub)) {
        sub = std::string("ANIMAL DOCTOR") + tags[std::clamp(lang, 0, 10)];
        st.font = Font::Title;
    }
    drawText(cr, sub, W / 2, ry - 4, st);

    // A heart with a cross and a band-aid as stickers on the corners.
    cairo_save(cr);
    // Moving first and turning second lets the sticker be drawn around its own centre, (0, 0).
    cairo_translate(cr, 44, 52);
    cairo_rotate(cr, -0.3);
    heartPath(cr, 0, 4, 62);
    fillOutlined(cr, hex(0xff4d6d), 5, kInk);
    roundRectPath(cr, -6, -16, 12, 34, 3);
    roundRectPath(cr, -17, -5, 34, 12, 3);
    fillOutlined(cr, hex(0xffffff), 0);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, W - 52, 52);
    cairo_rotate(cr, 0.5);
    roundRectPath(cr, -44, -15, 88, 30, 15);
    fillOutlined(cr, hex(0xf7c59f), 4, kInk);
    roundRectPath(cr, -15, -11, 30, 22, 5);
    fillOutlined(cr, hex(0xfde2cc), 0);
    for (int k = 0; k < 4; ++k) {
        // Four small holes in a two by two grid at x = -7 or 7 and y = -4 or 4.
        ellipsePath(cr, -7 + (k % 2) * 14, -4 + (k / 2) * 8, 2, 2);
        setColor(cr, hex(0xd99a6c));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    sparkle(cr, W - 110, 26, 16, hex(0xfff3a0));
    sparkle(cr, 120, 22, 12, hex(0xffffff));
    sparkle(cr, W / 2 + 40, 18, 10, hex(0xfff3a0));
}

void paintHangingButton(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    // Height of the strip above the button where the ropes hang. Pill, shading, knots and text are
    // placed from it.
    double top = 40;
    // Two ropes up into the title above it.
    for (double x : {W * 0.25, W * 0.75}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, top + 10);
        setColor(cr, hex(0x6b3f1d));
        cairo_set_line_width(cr, 12);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, top + 10);
        setColor(cr, hex(0xc68642));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // Slanted strokes for the twist of the rope, at y = 6, 16, 26 and 36.
        for (double y = 6; y < top; y += 10) strokeLine(cr, x - 3, y, x + 3, y + 5, 2, hex(0x6b3f1d));
    }
    cairo_save(cr);
    cairo_translate(cr, 0, 5);
    pillPath(cr, 10, top, W - 20, H - top - 12);
    setColor(cr, hex(0x000000, 0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    pillPath(cr, 12, top, W - 24, H - top - 14);
    // The two y values are the top and bottom of the pill just built: top + (H - top - 14) = H -
    // 14. The other candy calls keep the same match, so resize path and shading together.
    candy(cr, c.row->color, top, H - 14, 5);
    // Rope knots on the button.
    for (double x : {W * 0.25, W * 0.75}) {
        // The knots come after the button so that they lie on top of it, in line with the ropes.
        ellipsePath(cr, x, top + 8, 10, 8);
        fillOutlined(cr, hex(0xc68642), 3, hex(0x6b3f1d));
    }
    TextStyle st;
    st.size = 78;
    st.font = Font::Title;
    st.fill = hex(0xffffff);
    st.outline = darker(c.row->color, 0.55);
    st.outlineWidth = 6;
    st.maxWidth = W - 90;
    double mid = (top + H - 14) / 2 + 2;
    // Play triangle before the word.
    double tx = 50, ty = mid;
    cairo_move_to(cr, tx - 13, ty - 19);
    cairo_line_to(cr, tx + 18, ty);
    cairo_line_to(cr, tx - 13, ty + 19);
    cairo_close_path(cr);
    // The triangle borrows the text's outline colour, so the style has to be filled in before this
    // point.
    fillOutlined(cr, hex(0xffffff), 5, &st.outline);
    // Makes room for the play triangle, whose tip is at x = 68. A word of full width W - 110,
    // centred 26 px right of the middle, starts at x = 81 for any W.
    st.maxWidth = W - 110;
    drawText(cr, c.row->text, W / 2 + 26, mid, st);
}

void paintPill(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    cairo_save(cr);
    cairo_translate(cr, 0, 4);
    pillPath(cr, 6, 6, W - 12, H - 14);
    setColor(cr, hex(0x000000, 0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    pillPath(cr, 8, 6, W - 16, H - 16);
    candy(cr, c.row->color, 6, H - 10, 4);
    TextStyle st;
    // The lettering follows the height of the image, so pills of different sizes keep their
    // proportions; long words are limited by maxWidth.
    st.size = H * 0.5;
    st.font = Font::Title;
    st.fill = hex(0xffffff);
    st.outline = darker(c.row->color, 0.55);
    st.outlineWidth = 4;
    st.maxWidth = W - 50;
    drawText(cr, c.row->text, W / 2, H / 2 - 3, st);
}

void paintSoundButton(ImageCtx& c) {
    circleButton(c.cr, c.w, c.h, c.row->color);
    // A param of 1 shows the waves, anything else the red cross. The drawing reaches further right
    // (0.62) than left (0.55), so its origin is moved left by 4% of the width.
    speaker(c.cr, c.w / 2 - c.w * 0.04, c.h / 2, c.w * 0.55, c.row->param == 1, darker(c.row->color, 0.55));
}

void paintIconButton(ImageCtx& c) {
    circleButton(c.cr, c.w, c.h, c.row->color);
    // Here the row's param is the icon to draw.
    drawIcon(c.cr, c.row->param, c.w / 2, c.h / 2, c.w * 0.62, darker(c.row->color, 0.55));
}

void paintKitButton(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    bool open = c.row->param == 1;
    // A first-aid case with a handle; the open one shows its lid up and supplies inside.
    double bx = W * 0.1, by = H * 0.4, bw = W * 0.8, bh = H * 0.5;
    if (open) {
        cairo_save(cr);
        cairo_translate(cr, W / 2, by + 4);
        // The lid turns about a point just below the case's top edge, lifting its right end. Its
        // shading limits are given in these turned coordinates.
        cairo_rotate(cr, -0.25);
        roundRectPath(cr, -bw / 2, -bh * 0.55, bw, bh * 0.5, 12);
        candy(cr, hex(0xff6b6b), -bh * 0.55, -bh * 0.05, 3);
        cairo_restore(cr);
        // Things poking out.
        roundRectPath(cr, W * 0.28, by - 26, 20, 40, 6);
        fillOutlined(cr, hex(0x74c0fc), 3, nullptr);
        roundRectPath(cr, W * 0.5, by - 20, 34, 14, 7);
        fillOutlined(cr, hex(0xf7c59f), 3, nullptr);
        ellipsePath(cr, W * 0.68, by - 8, 12, 12);
        fillOutlined(cr, hex(0xffffff), 3, nullptr);
    } else {
        cairo_new_sub_path(cr);
        // The upper half of a circle, since y points down. Its ends rest on the case's top edge
        // and are partly covered by the case painted next.
        cairo_arc(cr, W / 2, by, W * 0.16, M_PI, 2 * M_PI);
        setColor(cr, hex(0x7a1f1f));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    roundRectPath(cr, bx, by, bw, bh, 16);
    candy(cr, hex(0xff5c5c), by, by + bh, 4);
    // Both bars of the cross go into one path and are filled at once. They are centred on the case
    // by half their size: 9 and 26 px.
    roundRectPath(cr, W / 2 - 9, by + bh / 2 - 26, 18, 52, 4);
    roundRectPath(cr, W / 2 - 26, by + bh / 2 - 9, 52, 18, 4);
    fillOutlined(cr, hex(0xffffff), 0);
}

void paintToolButton(ImageCtx& c) {
    cairo_t* cr = c.cr;
    int t = c.i;
    // The ring's colour marks a group of tool numbers, and the first test that holds decides. Tool
    // 7 fails t <= 5 and passes t <= 9, so it gets the pink ring. Numbers above 13 are green.
    Rgb ring = t <= 5 ? hex(0x4dabf7) : t <= 9 ? hex(0xf783ac) : t <= 13 ? hex(0xffa94d) : hex(0x69db7c);
    // Leaves a 4 px margin, so that on a square image the shadow, 2 px lower, still fits.
    double r = c.w / 2 - 4;
    ellipsePath(cr, c.w / 2, c.h / 2 + 2, r, r);
    setColor(cr, hex(0, 0.18));
    cairo_fill(cr);
    ellipsePath(cr, c.w / 2, c.h / 2, r - 1, r - 1);
    candy(cr, ring, c.h / 2 - r, c.h / 2 + r, 3);
    ellipsePath(cr, c.w / 2, c.h / 2, r * 0.78, r * 0.78);
    fillOutlined(cr, hex(0xffffff), 3, darker(ring, 0.3));
    drawToolIcon(cr, t, c.w / 2 - r * 0.62, c.h / 2 - r * 0.62, r * 1.24, r * 1.24);
}

void paintBlankButton(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double r = c.w / 2 - 6;
    ellipsePath(cr, c.w / 2, c.h / 2, r, r);
    setColor(cr, hex(0xffffff, 0.35));
    cairo_fill_preserve(cr);
    double dash[] = {8, 7};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, hex(0x868e96, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The dash pattern is part of the context's state and no save surrounds this code, so it is
    // switched off for whatever is drawn next.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void paintHint(ImageCtx& c) {
    // Indexed by tool number, the same c.i that picks the icon. Numbers start at 1, so slot 0 is
    // only a filler. A tool 18 needs a new word here and a higher limit in both clamps below.
    static const char* words[] = {"",       "SPRAY!",  "SHOWER!", "DRY!",   "BRUSH!",    "EAR DROPS!",
                                  "SPRAY!", "PIMPLE!", "LASER!",  "WIPE!",  "BAND-AID!", "VACUUM!",
                                  "PLUCK!", "ICE!",    "SOAP!",   "RINSE!", "TOWEL!",    "STEAM!"};
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    cairo_save(cr);
    cairo_translate(cr, 0, 4);
    roundRectPath(cr, 6, 8, W - 12, H - 16, 26);
    setColor(cr, hex(0, 0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    roundRectPath(cr, 6, 6, W - 12, H - 16, 26);
    candy(cr, hex(0xfff3bf), 6, H - 10, 4);
    // The icon's side follows the height, and the rest of the row is laid out from it. For W = 400
    // and H = 100 it is 70, and the white disc behind it spans x = 10 to 88.
    double icon = H - 30;
    ellipsePath(cr, 14 + icon / 2, H / 2 - 2, icon / 2 + 4, icon / 2 + 4);
    fillOutlined(cr, hex(0xffffff), 3, hex(0xf59f00));
    drawToolIcon(cr, std::clamp(c.i, 1, 17), 14, H / 2 - 2 - icon / 2, icon, icon);
    TextStyle st;
    st.font = Font::Title;
    st.size = 40;
    st.fill = hex(0xff6b00);
    st.outline = hex(0xffffff);
    st.outlineWidth = 3;
    st.maxWidth = W - icon - 44;
    // The word is centred in the space right of the icon. With W = 400 and an icon of 70 the
    // middle is (70 + 24 + 400) / 2 = 247, and the width limit of 286 keeps it between 104 and
    // 390.
    drawText(cr, words[std::clamp(c.i, 1, 17)], (icon + 24 + W) / 2, H / 2 - 4, st);
}

void paintBanner(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    pillPath(cr, 8, 8, W - 16, H - 20);
    candy(cr, c.row->color, 8, H - 12, 4);
    TextStyle st;
    st.font = Font::Title;
    st.size = H * 0.48;
    st.fill = hex(0xffffff);
    st.outline = darker(c.row->color, 0.5);
    st.outlineWidth = 4;
    st.maxWidth = W - 60;
    drawText(cr, c.row->text, W / 2, H / 2 - 4, st);
}

// ---------------------------------------------------------------------------------------------
// Food

namespace {

// Scaling by s / 100 applies to outlines as well, so an item looks the same on a small button and
// a large picture. Numbers without a case draw nothing. Of the items, just the donut and the
// cookies take random values from rng.
void drawFoodItem(cairo_t* cr, int food, double cx, double cy, double s, Rng& rng) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s / 100.0, s / 100.0);  // food drawn in a 100 x 100 box around (0, 0)
    Rgb ol = hex(0x5c3a1e);
    switch (food) {
        case 1: {  // chilli
            cairo_move_to(cr, -30, -28);
            cairo_curve_to(cr, 0, -40, 40, -10, 34, 38);
            cairo_curve_to(cr, 20, 10, -10, -5, -38, -10);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xf03e3e), 4, -40, 40);
            cairo_move_to(cr, -34, -20);
            cairo_curve_to(cr, -40, -34, -36, -42, -26, -44);
            setColor(cr, hex(0x2f9e44));
            cairo_set_line_width(cr, 8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        }
        case 2: {  // cheese wedge
            cairo_move_to(cr, -42, 28);
            cairo_line_to(cr, 42, 28);
            cairo_line_to(cr, 42, -8);
            cairo_line_to(cr, -42, -30);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xffd43b), 4, -30, 28);
            // Centre x, centre y and radius of the holes, kept inside the wedge.
            const double holes[][3] = {{-18, 8, 7}, {10, 0, 9}, {26, 16, 5}, {-2, 18, 5}};
            for (auto& h : holes) {
                ellipsePath(cr, h[0], h[1], h[2], h[2]);
                fillOutlined(cr, hex(0xf59f00), 0);
            }
            break;
        }
        case 3: {  // hot dog
            roundRectPath(cr, -46, -8, 92, 34, 17);
            fillOutlinedSoft(cr, hex(0xf4b860), 4, -8, 26);
            roundRectPath(cr, -50, -14, 100, 22, 11);
            fillOutlinedSoft(cr, hex(0xd9480f), 4, -14, 8);
            cairo_move_to(cr, -36, -4);
            // A zigzag of mustard: x goes from -30 to 30 in steps of 12 while y switches between 0
            // and -8.
            for (int k = 0; k < 6; ++k) cairo_line_to(cr, -30 + k * 12, (k % 2) ? -8 : 0);
            setColor(cr, hex(0xffd43b));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        }
        case 4: {  // pastry (croissant)
            for (int k = -2; k <= 2; ++k) {
                // Five overlapping pieces, painted left to right. They shrink and rise away from
                // the middle: the centre one is 16 by 24 at y = 4, the outermost 12 by 16 at y =
                // -10, which gives the crescent.
                ellipsePath(cr, k * 17, -std::abs(k) * 7 + 4, 16 - std::abs(k) * 2, 24 - std::abs(k) * 4);
                fillOutlinedSoft(cr, hex(0xe8a33d), 3.5, -20, 28);
            }
            break;
        }
        case 5: {  // chocolate donut
            ellipsePath(cr, 0, 0, 42, 38);
            fillOutlinedSoft(cr, hex(0xe5b07a), 4, -38, 38);
            blobPath(cr, 0, -2, 36, 32, 55u, 0.1, 12);
            fillOutlined(cr, hex(0x6b3e26), 0);
            ellipsePath(cr, 0, 0, 12, 10);
            fillOutlined(cr, hex(0xffffff, 0), 4, &ol);
            cairo_save(cr);
            // CLEAR turns the pixels in the hole fully transparent, whatever the source colour.
            // The save and restore around it matter, because the sprinkles drawn next would
            // otherwise erase as well.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            ellipsePath(cr, 0, 0, 11, 9);
            cairo_fill(cr);
            cairo_restore(cr);
            for (int k = 0; k < 14; ++k) {
                // A random angle and distance place the sprinkle on the glaze: at least 16 from
                // the centre to miss the hole, at most 30 to stay within the edge.
                double a = rng.range(0, 2 * M_PI), r = rng.range(16, 30);
                double x = std::cos(a) * r, y = std::sin(a) * r * 0.9;
                strokeLine(cr, x, y, x + 5, y + 3, 4,
                           k % 3 == 0   ? hex(0xff8fab)
                           : k % 3 == 1 ? hex(0x74c0fc)
                                        : hex(0xffe066));
            }
            break;
        }
        case 6: {  // cookies
            for (int k = 0; k < 2; ++k) {
                double x = k ? 14 : -12, y = k ? 10 : -8;
                ellipsePath(cr, x, y, 30, 28);
                fillOutlinedSoft(cr, hex(0xd4a373), 4, y - 28, y + 28);
                for (int d = 0; d < 5; ++d) {
                    // The ranges are smaller than the cookie's radii of 30 and 28, so even a chip
                    // in the far corner stays on it.
                    ellipsePath(cr, x + rng.range(-18, 18), y + rng.range(-16, 16), 4.5, 4);
                    fillOutlined(cr, hex(0x5c3a1e), 0);
                }
            }
            break;
        }
        case 7: {  // burger
            // The layers go from the top bun down, each covering the lower edge of the one before:
            // lettuce over the bun, patty over the lettuce, bottom bun over the patty by 2 units.
            cairo_move_to(cr, -44, -4);
            cairo_curve_to(cr, -44, -44, 44, -44, 44, -4);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xf4a340), 4, -40, -4);
            for (int k = 0; k < 5; ++k) {
                ellipsePath(cr, -24 + k * 12, -22 + (k % 2) * 6, 3, 2);
                fillOutlined(cr, hex(0xfff3d6), 0);
            }
            cairo_move_to(cr, -48, 0);
            // The frilled lower edge of the lettuce: nine points 12 apart, with y switching
            // between 2 and 10.
            for (int k = 0; k <= 8; ++k) cairo_line_to(cr, -48 + k * 12, (k % 2) ? 10 : 2);
            cairo_line_to(cr, 48, -2);
            cairo_close_path(cr);
            fillOutlined(cr, hex(0x51cf66), 3, nullptr);
            roundRectPath(cr, -44, 6, 88, 16, 8);
            fillOutlined(cr, hex(0x8a4b2a), 3.5, nullptr);
            roundRectPath(cr, -42, 20, 84, 18, 8);
            fillOutlinedSoft(cr, hex(0xf4a340), 4, 20, 38);
            break;
        }
        case 8: {  // chicken drumstick
            ellipsePath(cr, -10, -8, 32, 26);
            fillOutlinedSoft(cr, hex(0xc8742c), 4, -34, 18);
            roundRectPath(cr, 12, 4, 28, 12, 6);
            fillOutlined(cr, hex(0xfff8e7), 3.5, &ol);
            ellipsePath(cr, 42, 4, 7, 7);
            ellipsePath(cr, 42, 16, 7, 7);
            fillOutlined(cr, hex(0xfff8e7), 3.5, &ol);
            break;
        }
        case 9: {  // cake slice with a cherry
            cairo_move_to(cr, -40, 34);
            cairo_line_to(cr, 40, 34);
            cairo_line_to(cr, 40, -10);
            cairo_line_to(cr, -40, -24);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xffc9de), 4, -24, 34);
            roundRectPath(cr, -40, 4, 80, 8, 4);
            fillOutlined(cr, hex(0xf06595), 0);
            // The icing starts with the same two corners as the cake's sloping top, so both must
            // move together. The two curves form its dripping lower edge.
            cairo_move_to(cr, -40, -24);
            cairo_line_to(cr, 40, -10);
            cairo_line_to(cr, 40, -2);
            cairo_curve_to(cr, 20, 6, 10, -8, -5, 0);
            cairo_curve_to(cr, -20, 6, -30, -12, -40, -14);
            cairo_close_path(cr);
            fillOutlined(cr, hex(0xffffff), 3, nullptr);
            ellipsePath(cr, 10, -30, 10, 10);
            fillOutlinedSoft(cr, hex(0xe03131), 3, -40, -20);
            break;
        }
    }
    cairo_restore(cr);
}

}  // namespace

void paintFoodButton(ImageCtx& c) {
    circleButton(c.cr, c.w, c.h, hex(0xffa94d));
    ellipsePath(c.cr, c.w / 2, c.h / 2, c.w * 0.36, c.w * 0.36);
    fillOutlined(c.cr, hex(0xffffff), 4, hex(0xd9480f));
    // Food 7, the burger, stands for the whole menu on this button.
    drawFoodItem(c.cr, 7, c.w / 2, c.h / 2 + 2, c.w * 0.56, c.rng);
}

void paintFood(ImageCtx& c) {
    cairo_t* cr = c.cr;
    // With param 1 the food sits on a coloured card and is drawn smaller, at 0.66 of the width.
    // Otherwise it stands alone on a transparent ground at 0.92.
    if (c.row->param == 1) {
        roundRectPath(cr, 8, 8, c.w - 16, c.h - 16, 28);
        static const uint32_t cards[] = {0xffe3e3, 0xfff3bf, 0xffe8cc, 0xfff0f6, 0xf3d9fa,
                                         0xe7f5ff, 0xebfbee, 0xfff4e6, 0xffdeeb};
        // Foods count from 1, so food 1 takes the first card colour and food 9 the last; food 10
        // would start over. A number below 1 would give a negative index.
        candy(cr, hex(cards[(c.i - 1) % 9]), 8, c.h - 8, 4);
        drawFoodItem(cr, c.i, c.w / 2, c.h / 2 + 4, c.w * 0.66, c.rng);
    } else {
        drawFoodItem(cr, c.i, c.w / 2, c.h / 2, c.w * 0.92, c.rng);
    }
}

void paintPopup(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    // The title pill sits above the card so that the top row of thumbnails stays clear of it.
    double top = 96;
    roundRectPath(cr, 14, top, W - 28, H - top - 14, 46);
    setColor(cr, hex(0xffffff));
    // The white stroke lies half outside the card. The path is kept for candy, which then covers
    // the inner half and leaves a white rim of about 9 px.
    cairo_set_line_width(cr, 18);
    cairo_stroke_preserve(cr);
    candy(cr, hex(0xffe8a3), top, H - 14, 5);
    // Checkered tablecloth inside.
    double ix = 44, iy = top + 34, iw = W - 88, ih = H - top - 78;
    cairo_save(cr);
    roundRectPath(cr, ix, iy, iw, ih, 30);
    cairo_clip(cr);
    // 16 by 20 squares of 40 px cover 640 by 800, and the clip trims them to the rounded cloth. A
    // larger popup needs more squares.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 16; ++x) {
            cairo_rectangle(cr, ix + x * 40, iy + y * 40, 40, 40);
            setColor(cr, (x + y) % 2 ? hex(0xffffff, 0.9) : hex(0xffc9c9, 0.9));
            cairo_fill(cr);
        }
    cairo_restore(cr);
    // The path has to be built again because cairo_clip used it up. The border is stroked after
    // the restore, as the clip would cut off its outer half.
    roundRectPath(cr, ix, iy, iw, ih, 30);
    setColor(cr, hex(0xe8590c));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    pillPath(cr, W / 2 - 140, 10, 280, 76);
    candy(cr, hex(0xff922b), 10, 86, 4);
    TextStyle st;
    st.font = Font::Title;
    st.size = 48;
    st.fill = hex(0xffffff);
    st.outline = hex(0xa33b00);
    st.outlineWidth = 4;
    drawText(cr, "YUMMY!", W / 2, 47, st);
}

void paintDim(ImageCtx& c) {
    cairo_t* cr = c.cr;
    // The screen is dimmed less in the middle and more towards the edges. The outer radius of 0.75
    // times the longer side takes in the corners, which are at most about 0.71 of it away from the
    // centre.
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, std::min(c.w, c.h) * 0.2, c.w / 2,
                                                     c.h / 2, std::max(c.w, c.h) * 0.75);
    Rgb col = c.row->color;
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, col.a * 0.8);
    // A row alpha of 0.6 becomes 0.48 in the middle and 0.75 at the rim. From 0.8 upwards the rim
    // would pass 1, hence the limit.
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, std::min(1.0, col.a * 1.25));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace assetgen
