// Buttons, banners, panels and the title: everything the player reads or presses.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Painters.h"

namespace assetgen {

namespace {

const Rgb kInk = hex(0x3b2a5a);  // dark plum used for outlines of text

Font pickFont(std::initializer_list<Font> prefs, const std::string& text) {
    for (Font f : prefs)
        if (fontHasGlyphs(f, text)) return f;
    return *prefs.begin();
}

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
void drawFancyWord(cairo_t* cr, const std::string& text, double cx, double cy, double maxW, double size, Font font,
                   const std::vector<Rgb>& colors) {
    std::vector<std::string> glyphs = splitGlyphs(text);
    std::vector<double> adv;
    double total = 0;
    cairo_save(cr);
    applyFont(cr, font, size);
    for (auto& g : glyphs) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, g.c_str(), &e);
        adv.push_back(g == " " ? size * 0.3 : e.x_advance);
        total += adv.back();
    }
    cairo_restore(cr);
    double spacing = size * 0.02;
    total += spacing * double(glyphs.size() - 1);
    double scale = total > maxW ? maxW / total : 1.0;

    double x = cx - total * scale / 2;
    double sz = size * scale;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        double a = adv[k] * scale;
        if (glyphs[k] != " ") {
            double gx = x + a / 2;
            double gy = cy + std::sin(double(k) * 1.1) * sz * 0.06;
            cairo_save(cr);
            cairo_translate(cr, gx, gy);
            cairo_rotate(cr, (k % 2 ? 1 : -1) * 0.06);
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
            st.outlineWidth = 0;
            st.fill = col;
            cairo_save(cr);
            cairo_scale(cr, 0.9, 0.9);
            drawText(cr, glyphs[k], 0, 0, st);
            st.fill = withAlpha(lighter(col, 0.6), 0.55);
            cairo_rectangle(cr, -sz, -sz, 2 * sz, sz * 0.92);
            cairo_clip(cr);
            drawText(cr, glyphs[k], 0, 0, st);
            cairo_restore(cr);
            cairo_restore(cr);
        }
        x += a + spacing * scale;
    }
}

void pillPath(cairo_t* cr, double x, double y, double w, double h) { roundRectPath(cr, x, y, w, h, h / 2); }

// A glossy candy-like body for buttons: gradient fill, outline, inner top gloss.
void candy(cairo_t* cr, const Rgb& base, double y0, double y1, double lw) {
    cairo_path_t* path = cairo_copy_path(cr);
    Rgb edge = darker(base, 0.45);
    setColor(cr, edge);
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
    double r = std::min(w, h) / 2 - 5;
    ellipsePath(cr, w / 2, h / 2 + 2, r, r);
    setColor(cr, hex(0x000000, 0.18));
    cairo_fill(cr);
    ellipsePath(cr, w / 2, h / 2, r - 1, r - 1);
    candy(cr, base, h / 2 - r, h / 2 + r, std::max(2.5, r * 0.07));
}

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
            for (int k = 0; k < 4; ++k) roundRectPath(cr, -0.5 + (k % 2) * 0.56, -0.5 + (k / 2) * 0.56, 0.44, 0.44, 0.1);
            break;
        case IconGear: {
            int teeth = 8;
            cairo_new_sub_path(cr);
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
            cairo_arc_negative(cr, 0, 0, 0.2, 0, -2 * M_PI);
            cairo_close_path(cr);
            break;
        }
        case IconNext:
        case IconPrev: {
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
    cairo_stroke_preserve(cr);
    setColor(cr, white);
    cairo_fill(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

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
            cairo_arc(cr, 0.05, 0, 0.25 + k * 0.2, -0.8, 0.8);
            cairo_set_line_width(cr, 0.2);
            setColor(cr, ink);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 0.1);
            setColor(cr, hex(0xffffff));
            cairo_stroke(cr);
        }
    } else {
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

void sparkle(cairo_t* cr, double x, double y, double r, const Rgb& c) {
    starPath(cr, x, y, r, r * 0.32, 4, -90);
    fillOutlined(cr, c, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Title

void paintTitle(ImageCtx& c) {
    cairo_t* cr = c.cr;
    const double W = c.w, H = c.h;
    int lang = c.spec->param;
    // Cloud-shaped board: a rounded slab with bumps along its top.
    auto board = [&](double grow) {
        roundRectPath(cr, 18 - grow, 58 - grow, W - 36 + 2 * grow, H - 118 + 2 * grow, 70 + grow);
        const double bumps[][3] = {{95, 62, 48}, {190, 44, 58}, {310, 36, 64}, {430, 44, 58}, {525, 62, 48}};
        for (auto& b : bumps) ellipsePath(cr, b[0] * W / 620, b[1], b[2] + grow, b[2] * 0.8 + grow);
    };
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
    cairo_pattern_destroy(g);
    // Polka dots on the board, faint.
    cairo_save(cr);
    board(-3);
    cairo_clip(cr);
    for (int k = 0; k < 40; ++k) {
        ellipsePath(cr, c.rng.range(20, W - 20), c.rng.range(30, H - 60), 7, 7);
        setColor(cr, hex(0xffffff, 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // Main word.
    std::string word = c.spec->text;
    Font f = pickFont({Font::Title, Font::Text, Font::CjkJp}, word);
    if (lang == 8) f = pickFont({Font::CjkJp, Font::Cjk, Font::Title}, word);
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
    static const Sub subs[] = {{0, "ANIMAL DOCTOR"},
                               {2, "DOCTEUR DES ANIMAUX"},
                               {5, "DOCTOR DE ANIMALES"},
                               {6, "ЗВЕРИНЫЙ ДОКТОР"},
                               {8, "どうぶつのおいしゃさん"},
                               {10, "\uFE95\uFE8E\uFEE7\uFE8D\uFEEE\uFEF4\uFEA4\uFEDF\uFE8D \uFE90\uFEF4\uFE92\uFEC3"}};
    std::string sub = "ANIMAL DOCTOR";
    for (const Sub& s : subs)
        if (s.lang == lang) sub = s.text;
    static const char* tags[] = {"", "", " (FR)", "", "", " (ES)", " (RU)", "", " (JA)", "", " (AR)"};
    double ry = H - 62, rh = 54;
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
    cairo_curve_to(cr, 220, ry - rh / 2 - 16, W - 220, ry - rh / 2 - 16, W - 80, ry - rh / 2);
    cairo_line_to(cr, W - 80, ry + rh / 2);
    cairo_curve_to(cr, W - 220, ry + rh / 2 - 16, 220, ry + rh / 2 - 16, 80, ry + rh / 2);
    cairo_close_path(cr);
    cairo_pattern_t* rg = cairo_pattern_create_linear(0, ry - rh / 2, 0, ry + rh / 2);
    cairo_pattern_add_color_stop_rgb(rg, 0, 1.0, 0.45, 0.62);
    cairo_pattern_add_color_stop_rgb(rg, 1, 0.88, 0.2, 0.42);
    cairo_set_source(cr, rg);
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
    if (!fontHasGlyphs(st.font, sub)) {
        sub = std::string("ANIMAL DOCTOR") + tags[std::clamp(lang, 0, 10)];
        st.font = Font::Title;
    }
    drawText(cr, sub, W / 2, ry - 4, st);

    // A heart with a cross and a band-aid as stickers on the corners.
    cairo_save(cr);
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
        for (double y = 6; y < top; y += 10) strokeLine(cr, x - 3, y, x + 3, y + 5, 2, hex(0x6b3f1d));
    }
    cairo_save(cr);
    cairo_translate(cr, 0, 5);
    pillPath(cr, 10, top, W - 20, H - top - 12);
    setColor(cr, hex(0x000000, 0.2));
    cairo_fill(cr);
    cairo_restore(cr);
    pillPath(cr, 12, top, W - 24, H - top - 14);
    candy(cr, c.spec->color, top, H - 14, 5);
    // Rope knots on the button.
    for (double x : {W * 0.25, W * 0.75}) {
        ellipsePath(cr, x, top + 8, 10, 8);
        fillOutlined(cr, hex(0xc68642), 3, hex(0x6b3f1d));
    }
    TextStyle st;
    st.size = 78;
    st.font = Font::Title;
    st.fill = hex(0xffffff);
    st.outline = darker(c.spec->color, 0.55);
    st.outlineWidth = 6;
    st.maxWidth = W - 90;
    double mid = (top + H - 14) / 2 + 2;
    // Play triangle before the word.
    double tx = 50, ty = mid;
    cairo_move_to(cr, tx - 13, ty - 19);
    cairo_line_to(cr, tx + 18, ty);
    cairo_line_to(cr, tx - 13, ty + 19);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xffffff), 5, &st.outline);
    st.maxWidth = W - 110;
    drawText(cr, c.spec->text, W / 2 + 26, mid, st);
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
    candy(cr, c.spec->color, 6, H - 10, 4);
    TextStyle st;
    st.size = H * 0.5;
    st.font = Font::Title;
    st.fill = hex(0xffffff);
    st.outline = darker(c.spec->color, 0.55);
    st.outlineWidth = 4;
    st.maxWidth = W - 50;
    drawText(cr, c.spec->text, W / 2, H / 2 - 3, st);
}

void paintSoundButton(ImageCtx& c) {
    circleButton(c.cr, c.w, c.h, c.spec->color);
    speaker(c.cr, c.w / 2 - c.w * 0.04, c.h / 2, c.w * 0.55, c.spec->param == 1, darker(c.spec->color, 0.55));
}

void paintIconButton(ImageCtx& c) {
    circleButton(c.cr, c.w, c.h, c.spec->color);
    drawIcon(c.cr, c.spec->param, c.w / 2, c.h / 2, c.w * 0.62, darker(c.spec->color, 0.55));
}

void paintKitButton(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    bool open = c.spec->param == 1;
    // A first-aid case with a handle; the open one shows its lid up and supplies inside.
    double bx = W * 0.1, by = H * 0.4, bw = W * 0.8, bh = H * 0.5;
    if (open) {
        cairo_save(cr);
        cairo_translate(cr, W / 2, by + 4);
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
        cairo_arc(cr, W / 2, by, W * 0.16, M_PI, 2 * M_PI);
        setColor(cr, hex(0x7a1f1f));
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
    }
    roundRectPath(cr, bx, by, bw, bh, 16);
    candy(cr, hex(0xff5c5c), by, by + bh, 4);
    roundRectPath(cr, W / 2 - 9, by + bh / 2 - 26, 18, 52, 4);
    roundRectPath(cr, W / 2 - 26, by + bh / 2 - 9, 52, 18, 4);
    fillOutlined(cr, hex(0xffffff), 0);
}

void paintToolButton(ImageCtx& c) {
    cairo_t* cr = c.cr;
    int t = c.i;
    Rgb ring = t <= 5 ? hex(0x4dabf7) : t <= 9 ? hex(0xf783ac) : t <= 13 ? hex(0xffa94d) : hex(0x69db7c);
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
    cairo_set_dash(cr, nullptr, 0, 0);
}

void paintHint(ImageCtx& c) {
    static const char* words[] = {"",         "SPRAY!",  "SHOWER!", "DRY!",  "BRUSH!",  "EAR DROPS!",
                                  "SPRAY!",   "PIMPLE!", "LASER!",  "WIPE!", "BAND-AID!", "VACUUM!",
                                  "PLUCK!",   "ICE!",    "SOAP!",   "RINSE!", "TOWEL!",  "STEAM!"};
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
    drawText(cr, words[std::clamp(c.i, 1, 17)], (icon + 24 + W) / 2, H / 2 - 4, st);
}

void paintBanner(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    pillPath(cr, 8, 8, W - 16, H - 20);
    candy(cr, c.spec->color, 8, H - 12, 4);
    TextStyle st;
    st.font = Font::Title;
    st.size = H * 0.48;
    st.fill = hex(0xffffff);
    st.outline = darker(c.spec->color, 0.5);
    st.outlineWidth = 4;
    st.maxWidth = W - 60;
    drawText(cr, c.spec->text, W / 2, H / 2 - 4, st);
}

// ---------------------------------------------------------------------------------------------
// Food

namespace {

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
            for (int k = 0; k < 6; ++k) cairo_line_to(cr, -30 + k * 12, (k % 2) ? -8 : 0);
            setColor(cr, hex(0xffd43b));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        }
        case 4: {  // pastry (croissant)
            for (int k = -2; k <= 2; ++k) {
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
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            ellipsePath(cr, 0, 0, 11, 9);
            cairo_fill(cr);
            cairo_restore(cr);
            for (int k = 0; k < 14; ++k) {
                double a = rng.range(0, 2 * M_PI), r = rng.range(16, 30);
                double x = std::cos(a) * r, y = std::sin(a) * r * 0.9;
                strokeLine(cr, x, y, x + 5, y + 3, 4,
                           k % 3 == 0 ? hex(0xff8fab) : k % 3 == 1 ? hex(0x74c0fc) : hex(0xffe066));
            }
            break;
        }
        case 6: {  // cookies
            for (int k = 0; k < 2; ++k) {
                double x = k ? 14 : -12, y = k ? 10 : -8;
                ellipsePath(cr, x, y, 30, 28);
                fillOutlinedSoft(cr, hex(0xd4a373), 4, y - 28, y + 28);
                for (int d = 0; d < 5; ++d) {
                    ellipsePath(cr, x + rng.range(-18, 18), y + rng.range(-16, 16), 4.5, 4);
                    fillOutlined(cr, hex(0x5c3a1e), 0);
                }
            }
            break;
        }
        case 7: {  // burger
            cairo_move_to(cr, -44, -4);
            cairo_curve_to(cr, -44, -44, 44, -44, 44, -4);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xf4a340), 4, -40, -4);
            for (int k = 0; k < 5; ++k) {
                ellipsePath(cr, -24 + k * 12, -22 + (k % 2) * 6, 3, 2);
                fillOutlined(cr, hex(0xfff3d6), 0);
            }
            cairo_move_to(cr, -48, 0);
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
    drawFoodItem(c.cr, 7, c.w / 2, c.h / 2 + 2, c.w * 0.56, c.rng);
}

void paintFood(ImageCtx& c) {
    cairo_t* cr = c.cr;
    if (c.spec->param == 1) {
        roundRectPath(cr, 8, 8, c.w - 16, c.h - 16, 28);
        static const uint32_t cards[] = {0xffe3e3, 0xfff3bf, 0xffe8cc, 0xfff0f6, 0xf3d9fa,
                                         0xe7f5ff, 0xebfbee, 0xfff4e6, 0xffdeeb};
        candy(cr, hex(cards[(c.i - 1) % 9]), 8, c.h - 8, 4);
        drawFoodItem(cr, c.i, c.w / 2, c.h / 2 + 4, c.w * 0.66, c.rng);
    } else {
        drawFoodItem(cr, c.i, c.w / 2, c.h / 2, c.w * 0.92, c.rng);
    }
}

void paintPopup(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    roundRectPath(cr, 14, 40, W - 28, H - 54, 46);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 18);
    cairo_stroke_preserve(cr);
    candy(cr, hex(0xffe8a3), 40, H - 14, 5);
    // Checkered tablecloth inside.
    cairo_save(cr);
    roundRectPath(cr, 44, 112, W - 88, H - 160, 30);
    cairo_clip(cr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            cairo_rectangle(cr, 44 + x * 40, 112 + y * 40, 40, 40);
            setColor(cr, (x + y) % 2 ? hex(0xffffff, 0.9) : hex(0xffc9c9, 0.9));
            cairo_fill(cr);
        }
    cairo_restore(cr);
    roundRectPath(cr, 44, 112, W - 88, H - 160, 30);
    setColor(cr, hex(0xe8590c));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    pillPath(cr, W / 2 - 150, 12, 300, 82);
    candy(cr, hex(0xff922b), 12, 94, 4);
    TextStyle st;
    st.font = Font::Title;
    st.size = 50;
    st.fill = hex(0xffffff);
    st.outline = hex(0xa33b00);
    st.outlineWidth = 4;
    drawText(cr, "YUMMY!", W / 2, 52, st);
}

void paintDim(ImageCtx& c) {
    cairo_t* cr = c.cr;
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2, c.h / 2, std::min(c.w, c.h) * 0.2, c.w / 2, c.h / 2,
                                                     std::max(c.w, c.h) * 0.75);
    Rgb col = c.spec->color;
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, col.a * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, std::min(1.0, col.a * 1.25));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// ---------------------------------------------------------------------------------------------
// Band-aids

namespace {

struct BandaidDesign {
    uint32_t base, pad, mark;
    int pattern;  // 0 plain, 1 hearts, 2 stars, 3 dots, 4 smiley, 5 stripes, 6 rainbow, 7 paws
};
const BandaidDesign& design(int n) {
    static const BandaidDesign d[10] = {
        {0xf7c59f, 0xfde2cc, 0xd99a6c, 0}, {0xff8fab, 0xffe0ea, 0xffffff, 1}, {0x74c0fc, 0xe7f5ff, 0xffe066, 2},
        {0x8ce99a, 0xebfbee, 0xffffff, 3}, {0xffe066, 0xfff9db, 0xf08c00, 4}, {0xb197fc, 0xf3f0ff, 0xffffff, 5},
        {0xffa94d, 0xfff4e6, 0xffffff, 3}, {0xff6b6b, 0xffffff, 0xffffff, 6}, {0xf03e3e, 0xfff5f5, 0xffffff, 5},
        {0x63e6be, 0xe6fcf5, 0x087f5b, 7}};
    return d[std::clamp(n, 1, 10) - 1];
}

void drawBandaid(cairo_t* cr, int n, double cx, double cy, double w, double h) {
    const BandaidDesign& d = design(n);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    roundRectPath(cr, -w / 2, -h / 2, w, h, h / 2);
    cairo_path_t* shape = cairo_copy_path(cr);
    setColor(cr, hex(d.base));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_append_path(cr, shape);
    cairo_clip(cr);
    double u = h / 10;
    switch (d.pattern) {
        case 1:
            for (int k = 0; k < 8; ++k) {
                heartPath(cr, -w / 2 + (k + 0.5) * w / 8, (k % 2 ? -1 : 1) * h * 0.2, h * 0.35);
                setColor(cr, hex(d.mark, 0.9));
                cairo_fill(cr);
            }
            break;
        case 2:
            for (int k = 0; k < 7; ++k) {
                starPath(cr, -w / 2 + (k + 0.5) * w / 7, (k % 2 ? -1 : 1) * h * 0.18, h * 0.22, h * 0.09, 5);
                setColor(cr, hex(d.mark));
                cairo_fill(cr);
            }
            break;
        case 3:
            for (int k = 0; k < 12; ++k) {
                ellipsePath(cr, -w / 2 + (k + 0.5) * w / 12, (k % 2 ? -1 : 1) * h * 0.22, u * 1.2, u * 1.2);
                setColor(cr, hex(d.mark, 0.9));
                cairo_fill(cr);
            }
            break;
        case 4:
            for (int s = -1; s <= 1; s += 2) {
                double x = s * w * 0.33;
                ellipsePath(cr, x, 0, h * 0.3, h * 0.3);
                setColor(cr, hex(d.mark));
                cairo_set_line_width(cr, u * 0.7);
                cairo_stroke(cr);
                ellipsePath(cr, x - h * 0.1, -h * 0.08, u * 0.6, u * 0.6);
                ellipsePath(cr, x + h * 0.1, -h * 0.08, u * 0.6, u * 0.6);
                cairo_fill(cr);
                cairo_arc(cr, x, h * 0.02, h * 0.15, 0.2, M_PI - 0.2);
                cairo_stroke(cr);
            }
            break;
        case 5:
            for (int k = -12; k < 12; ++k) {
                cairo_move_to(cr, k * h * 0.5, -h);
                cairo_line_to(cr, k * h * 0.5 + h, h);
                setColor(cr, hex(d.mark, 0.7));
                cairo_set_line_width(cr, h * 0.15);
                cairo_stroke(cr);
            }
            break;
        case 6: {
            const uint32_t bands[] = {0xff6b6b, 0xffa94d, 0xffe066, 0x69db7c, 0x4dabf7, 0x9775fa};
            for (int k = 0; k < 6; ++k) {
                cairo_rectangle(cr, -w / 2, -h / 2 + k * h / 6, w, h / 6 + 0.5);
                setColor(cr, hex(bands[k]));
                cairo_fill(cr);
            }
            break;
        }
        case 7:
            for (int s = -1; s <= 1; s += 2) {
                double x = s * w * 0.33;
                ellipsePath(cr, x, h * 0.08, h * 0.16, h * 0.13);
                setColor(cr, hex(d.mark));
                cairo_fill(cr);
                for (int t = 0; t < 3; ++t) {
                    ellipsePath(cr, x + (t - 1) * h * 0.14, -h * 0.16 - (t == 1 ? h * 0.04 : 0), h * 0.06,
                                h * 0.07);
                    cairo_fill(cr);
                }
            }
            break;
        default: break;
    }
    cairo_restore(cr);
    // Centre pad with air holes.
    roundRectPath(cr, -w * 0.17, -h * 0.36, w * 0.34, h * 0.72, h * 0.16);
    setColor(cr, hex(d.pad));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x000000, 0.12));
    cairo_set_line_width(cr, u * 0.4);
    cairo_stroke(cr);
    for (int k = 0; k < 6; ++k) {
        ellipsePath(cr, -w * 0.1 + (k % 3) * w * 0.1, -h * 0.12 + (k / 3) * h * 0.24, u * 0.35, u * 0.35);
        setColor(cr, hex(0x000000, 0.15));
        cairo_fill(cr);
    }
    cairo_append_path(cr, shape);
    setColor(cr, darker(hex(d.base), 0.4));
    cairo_set_line_width(cr, u * 0.5);
    cairo_stroke(cr);
    cairo_path_destroy(shape);
    cairo_restore(cr);
}

}  // namespace

void drawBandaidShape(cairo_t* cr, int n, double cx, double cy, double w, double h) {
    drawBandaid(cr, n, cx, cy, w, h);
}

void paintBandaid(ImageCtx& c) { drawBandaid(c.cr, c.i, c.w / 2, c.h / 2, c.w - 6, c.h - 6); }

void paintBandaidThumb(ImageCtx& c) {
    cairo_t* cr = c.cr;
    roundRectPath(cr, 6, 6, c.w - 12, c.h - 12, 20);
    candy(cr, hex(0xffffff), 6, c.h - 6, 3);
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, c.h / 2);
    cairo_rotate(cr, -0.6);
    drawBandaid(cr, c.i, 0, 0, c.w * 0.9, c.h * 0.34);
    cairo_restore(cr);
}

void paintBandaidBoard(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    roundRectPath(cr, 10, 10, W - 20, H - 20, 48);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    candy(cr, hex(0x9ad8f5), 10, H - 10, 5);
    roundRectPath(cr, 36, 100, W - 72, H - 136, 30);
    setColor(cr, hex(0xffffff, 0.55));
    cairo_fill(cr);
    TextStyle st;
    st.font = Font::Title;
    st.size = 46;
    st.fill = hex(0xffffff);
    st.outline = hex(0x1c7ed6);
    st.outlineWidth = 5;
    st.maxWidth = W - 140;
    drawText(cr, "PICK A BAND-AID!", W / 2 - 20, 58, st);
}

void paintHighFiveHand(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    Rgb skin = hex(0xffd43b), ol = hex(0xb35c00);
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.6);
    cairo_rotate(cr, -0.12);
    // Fingers, then the palm over their roots.
    const double fingers[][4] = {{-92, -70, 22, -0.55}, {-50, -128, 24, -0.18}, {0, -144, 25, 0},
                                 {50, -130, 24, 0.18}, {112, -10, 24, 1.05}};
    for (auto& f : fingers) {
        cairo_save(cr);
        cairo_translate(cr, f[0] * W / 320, f[1] * H / 320 + 40);
        cairo_rotate(cr, f[3]);
        roundRectPath(cr, -f[2], -60, 2 * f[2], 110, f[2]);
        fillOutlinedSoft(cr, skin, 6, -60, 50);
        cairo_restore(cr);
    }
    blobPath(cr, 0, 20, 105 * W / 320, 100 * H / 320, 1234u, 0.06, 10);
    fillOutlinedSoft(cr, skin, 6, -80, 120);
    cairo_restore(cr);
    glossHighlight(cr, W * 0.42, H * 0.5, 60, 30, 0.35);
    for (int k = 0; k < 5; ++k) {
        double a = -M_PI / 2 + (k - 2) * 0.5;
        sparkle(cr, W / 2 + std::cos(a) * W * 0.46, H * 0.52 + std::sin(a) * H * 0.46, 12, hex(0xffffff));
    }
    (void)ol;
    std::string t = c.spec->text;
    if (!t.empty()) {
        TextStyle st;
        st.font = Font::Title;
        st.size = 36;
        st.fill = hex(0xff6b00);
        st.outline = hex(0xffffff);
        st.outlineWidth = 4;
        st.maxWidth = W * 0.55;
        cairo_save(cr);
        cairo_translate(cr, W * 0.47, H * 0.66);
        cairo_rotate(cr, -0.14);
        drawText(cr, "GIVE ME", 0, -26, st);
        st.size = 44;
        drawText(cr, "HIGH FIVE!", 0, 22, st);
        cairo_restore(cr);
    }
}

// ---------------------------------------------------------------------------------------------
// Paint scene

void paintPaintPanel(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    roundRectPath(cr, 4, 4, W - 8, H - 8, 28);
    if (c.spec->param == 0) {
        candy(cr, hex(0xb5835a), 4, H - 4, 4);
        for (int k = 0; k < 6; ++k) strokeLine(cr, 30, 22 + k * 14, W - 30, 22 + k * 14 + c.rng.range(-3, 3), 2,
                                               hex(0x8a5a35, 0.35));
    } else {
        candy(cr, hex(0xfff3d6), 4, H - 4, 4);
        roundRectPath(cr, 18, 16, W - 36, H - 32, 20);
        setColor(cr, hex(0xffd8a8, 0.6));
        cairo_fill(cr);
    }
}

void paintPaintTab(ImageCtx& c) {
    cairo_t* cr = c.cr;
    static const uint32_t cols[] = {0xff6b6b, 0x4dabf7, 0xfcc419, 0xf783ac, 0x868e96};
    Rgb base = hex(cols[(c.i - 1) % 5]);
    roundRectPath(cr, 6, 6, c.w - 12, c.h - 12, 22);
    candy(cr, base, 6, c.h - 6, 3.5);
    double cx = c.w / 2, cy = c.h / 2, s = c.h * 0.32;
    Rgb white = hex(0xffffff), ink = darker(base, 0.5);
    switch (c.i) {
        case 1: {  // palette
            blobPath(cr, cx, cy, s * 1.3, s, 31u, 0.1, 9);
            fillOutlined(cr, white, 3, &ink);
            const uint32_t dots[] = {0xff6b6b, 0xfcc419, 0x51cf66, 0x4dabf7};
            for (int k = 0; k < 4; ++k) {
                ellipsePath(cr, cx - s * 0.7 + k * s * 0.45, cy - s * 0.3 + (k % 2) * s * 0.5, s * 0.2, s * 0.2);
                fillOutlined(cr, hex(dots[k]), 0);
            }
            break;
        }
        case 2:  // brush
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, 0.7);
            roundRectPath(cr, -s * 0.15, -s * 1.2, s * 0.3, s * 1.4, s * 0.12);
            fillOutlined(cr, hex(0xc68642), 3, &ink);
            roundRectPath(cr, -s * 0.22, s * 0.15, s * 0.44, s * 0.25, 3);
            fillOutlined(cr, hex(0xced4da), 3, &ink);
            cairo_move_to(cr, -s * 0.22, s * 0.4);
            cairo_curve_to(cr, -s * 0.3, s * 0.9, 0, s * 1.3, 0, s * 1.3);
            cairo_curve_to(cr, 0, s * 1.3, s * 0.3, s * 0.9, s * 0.22, s * 0.4);
            cairo_close_path(cr);
            fillOutlined(cr, hex(0xff6b6b), 3, &ink);
            cairo_restore(cr);
            break;
        case 3:
            starPath(cr, cx, cy, s * 1.1, s * 0.48, 5);
            fillOutlined(cr, white, 3, &ink);
            break;
        case 4:
            heartPath(cr, cx, cy + s * 0.1, s * 1.5);
            fillOutlined(cr, white, 3, &ink);
            break;
        case 5: {  // bin
            roundRectPath(cr, cx - s * 0.6, cy - s * 0.55, s * 1.2, s * 1.45, 6);
            fillOutlined(cr, white, 3, &ink);
            roundRectPath(cr, cx - s * 0.8, cy - s * 0.85, s * 1.6, s * 0.26, 4);
            fillOutlined(cr, white, 3, &ink);
            for (int k = -1; k <= 1; ++k) strokeLine(cr, cx + k * s * 0.3, cy - s * 0.3, cx + k * s * 0.3, cy + s * 0.65, 3, ink);
            break;
        }
    }
}

void paintBrushStamp(ImageCtx& c) {
    // White stamps: the game tints them with the chosen colour.
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy = c.h / 2, r = c.w / 2 - 2;
    Rgb white = hex(0xffffff);
    auto soft = [&](double hard) {
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, hard, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        ellipsePath(cr, cx, cy, r, r);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    switch (c.i) {
        case 1: soft(0.55); break;
        case 2: soft(0.9); break;
        case 3: soft(0.3); break;
        case 4: soft(0.8); break;
        case 5:
            starPath(cr, cx, cy, r, r * 0.45, 5);
            fillOutlined(cr, white, 0);
            break;
        case 6:
            heartPath(cr, cx, cy + r * 0.1, r * 1.8);
            fillOutlined(cr, white, 0);
            break;
        case 7:
            roundRectPath(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, r * 0.3);
            fillOutlined(cr, white, 0);
            break;
        case 8:
            for (int k = 0; k < 26; ++k) {
                double a = c.rng.range(0, 2 * M_PI), d = r * std::sqrt(c.rng.uniform()) * 0.9;
                ellipsePath(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.1, r * 0.1);
                fillOutlined(cr, white, 0);
            }
            break;
        case 9:
            for (int k = 0; k < 5; ++k) {
                double a = k * 2 * M_PI / 5;
                ellipsePath(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, r * 0.42, r * 0.42);
            }
            fillOutlined(cr, white, 0);
            break;
        case 10:
            cairo_move_to(cr, cx - r * 0.9, cy + r * 0.5);
            cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.9, cx + r * 0.5, cy - r * 0.8, cx + r * 0.9, cy - r * 0.5);
            cairo_curve_to(cr, cx + r * 0.5, cy + r * 0.6, cx - r * 0.3, cy + r * 0.8, cx - r * 0.9, cy + r * 0.5);
            fillOutlined(cr, white, 0);
            break;
        case 11:
            ellipsePath(cr, cx, cy, r * 0.8, r * 0.8);
            setColor(cr, white);
            cairo_set_line_width(cr, r * 0.3);
            cairo_stroke(cr);
            break;
        case 12:
            cairo_move_to(cr, cx, cy - r * 0.9);
            cairo_line_to(cr, cx + r * 0.9, cy + r * 0.75);
            cairo_line_to(cr, cx - r * 0.9, cy + r * 0.75);
            cairo_close_path(cr);
            fillOutlined(cr, white, 0);
            break;
    }
}

namespace {
void pencilPath(cairo_t* cr, double W, double H, double& tipY) {
    double x0 = W * 0.22, x1 = W * 0.78;
    tipY = H * 0.28;
    roundRectPath(cr, x0, tipY, x1 - x0, H * 0.68, 8);
}
}  // namespace

void paintPencil(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h, tipY;
    double x0 = W * 0.22, x1 = W * 0.78;
    Rgb ink = hex(0x495057);
    if (c.spec->param == 1) {
        // Body, cone and lead all white so the tint colours the whole pencil.
        pencilPath(cr, W, H, tipY);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        cairo_move_to(cr, x0, tipY + 2);
        cairo_line_to(cr, W / 2, H * 0.04);
        cairo_line_to(cr, x1, tipY + 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        return;
    }
    // Overlay: outlines, the bare wood of the cone and shading; the lead tip and body stay clear
    // so the tinted pencil underneath shows through.
    pencilPath(cr, W, H, tipY);
    setColor(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, tipY + 2);
    cairo_line_to(cr, W * 0.5 - W * 0.1, H * 0.12);
    cairo_line_to(cr, W * 0.5 + W * 0.1, H * 0.12);
    cairo_line_to(cr, x1, tipY + 2);
    cairo_close_path(cr);
    fillOutlined(cr, hex(0xf2c48d), 3, &ink);
    cairo_move_to(cr, W * 0.4, H * 0.12);
    cairo_line_to(cr, W / 2, H * 0.04);
    cairo_line_to(cr, W * 0.6, H * 0.12);
    setColor(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundRectPath(cr, x0 + 5, tipY + 8, (x1 - x0) * 0.22, H * 0.6, 4);
    setColor(cr, hex(0xffffff, 0.45));
    cairo_fill(cr);
    roundRectPath(cr, x1 - (x1 - x0) * 0.25, tipY + 8, (x1 - x0) * 0.18, H * 0.6, 4);
    setColor(cr, hex(0x000000, 0.12));
    cairo_fill(cr);
}

void paintEraser(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h;
    cairo_save(cr);
    cairo_translate(cr, W / 2, H / 2);
    cairo_rotate(cr, -0.2);
    roundRectPath(cr, -W * 0.3, -H * 0.38, W * 0.6, H * 0.76, 10);
    candy(cr, hex(0xff8fab), -H * 0.38, H * 0.38, 3);
    roundRectPath(cr, -W * 0.3, H * 0.05, W * 0.6, H * 0.33, 8);
    candy(cr, hex(0x4dabf7), H * 0.05, H * 0.38, 3);
    cairo_restore(cr);
}

void paintRainbowPencil(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double W = c.w, H = c.h, tipY;
    pencilPath(cr, W, H, tipY);
    cairo_path_t* body = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_append_path(cr, body);
    cairo_clip(cr);
    const uint32_t bands[] = {0xff6b6b, 0xffa94d, 0xffe066, 0x69db7c, 0x4dabf7, 0x9775fa};
    for (int k = 0; k < 6; ++k) {
        cairo_rectangle(cr, 0, tipY + k * H * 0.68 / 6, W, H * 0.68 / 6 + 1);
        setColor(cr, hex(bands[k]));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_append_path(cr, body);
    setColor(cr, hex(0x495057));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_path_destroy(body);
    cairo_move_to(cr, W * 0.22, tipY + 2);
    cairo_line_to(cr, W / 2, H * 0.04);
    cairo_line_to(cr, W * 0.78, tipY + 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(W * 0.22, 0, W * 0.78, 0);
    for (int k = 0; k < 6; ++k) {
        Rgb b = hex(bands[k]);
        cairo_pattern_add_color_stop_rgb(p, k / 5.0, b.r, b.g, b.b);
    }
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, hex(0x495057));
    cairo_stroke(cr);
}

void paintClipArt(ImageCtx& c) {
    cairo_t* cr = c.cr;
    double cx = c.w / 2, cy = c.h / 2, s = c.w * 0.42;
    Rgb ink = hex(0x3b2a5a);
    int k = (c.spec->param - 1) * 10 + c.i;
    auto face = [&](double x, double y, double r) {
        ellipsePath(cr, x - r * 0.35, y - r * 0.1, r * 0.1, r * 0.13);
        ellipsePath(cr, x + r * 0.35, y - r * 0.1, r * 0.1, r * 0.13);
        setColor(cr, ink);
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y + r * 0.05, r * 0.35, 0.3, M_PI - 0.3);
        cairo_set_line_width(cr, r * 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    };
    switch (k) {
        case 1:
            starPath(cr, cx, cy, s, s * 0.45, 5);
            fillOutlinedSoft(cr, hex(0xffd43b), 5, cy - s, cy + s);
            face(cx, cy + s * 0.1, s * 0.4);
            break;
        case 2:
            heartPath(cr, cx, cy + s * 0.1, s * 1.9);
            fillOutlinedSoft(cr, hex(0xff6b9d), 5, cy - s, cy + s);
            break;
        case 3:
            for (int p = 0; p < 6; ++p) {
                double a = p * M_PI / 3;
                ellipsePath(cr, cx + std::cos(a) * s * 0.55, cy + std::sin(a) * s * 0.55, s * 0.42, s * 0.42);
            }
            fillOutlinedSoft(cr, hex(0xf783ac), 5, cy - s, cy + s);
            ellipsePath(cr, cx, cy, s * 0.4, s * 0.4);
            fillOutlinedSoft(cr, hex(0xffe066), 5, cy - s, cy + s);
            break;
        case 4:
            for (int p = 0; p < 12; ++p) {
                double a = p * M_PI / 6;
                strokeLine(cr, cx + std::cos(a) * s * 0.65, cy + std::sin(a) * s * 0.65, cx + std::cos(a) * s * 0.95,
                           cy + std::sin(a) * s * 0.95, s * 0.12, hex(0xffa94d));
            }
            ellipsePath(cr, cx, cy, s * 0.55, s * 0.55);
            fillOutlinedSoft(cr, hex(0xffd43b), 5, cy - s, cy + s);
            face(cx, cy, s * 0.5);
            break;
        case 5: {
            const uint32_t bands[] = {0xff6b6b, 0xffa94d, 0xffe066, 0x69db7c, 0x4dabf7, 0x9775fa};
            for (int b = 0; b < 6; ++b) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy + s * 0.4, s * (1.0 - b * 0.12), M_PI, 2 * M_PI);
                setColor(cr, hex(bands[b]));
                cairo_set_line_width(cr, s * 0.12);
                cairo_stroke(cr);
            }
            break;
        }
        case 6:
            ellipsePath(cr, cx, cy - s * 0.2, s * 0.6, s * 0.72);
            fillOutlinedSoft(cr, hex(0x4dabf7), 5, cy - s, cy + s);
            cairo_move_to(cr, cx, cy + s * 0.52);
            cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.7, cx + s * 0.2, cy + s * 0.8, cx, cy + s);
            setColor(cr, ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            glossHighlight(cr, cx - s * 0.2, cy - s * 0.45, s * 0.16, s * 0.22, 0.8);
            break;
        case 7:
            cairo_move_to(cr, cx - s * 0.8, cy + s * 0.5);
            cairo_line_to(cr, cx - s * 0.9, cy - s * 0.45);
            cairo_line_to(cr, cx - s * 0.45, cy - s * 0.05);
            cairo_line_to(cr, cx, cy - s * 0.7);
            cairo_line_to(cr, cx + s * 0.45, cy - s * 0.05);
            cairo_line_to(cr, cx + s * 0.9, cy - s * 0.45);
            cairo_line_to(cr, cx + s * 0.8, cy + s * 0.5);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xfcc419), 5, cy - s, cy + s);
            for (int p = -1; p <= 1; ++p) {
                ellipsePath(cr, cx + p * s * 0.45, cy + s * 0.22, s * 0.1, s * 0.1);
                fillOutlined(cr, p ? hex(0x4dabf7) : hex(0xff6b6b), 0);
            }
            break;
        case 8:
            for (int side = -1; side <= 1; side += 2) {
                ellipsePath(cr, cx + side * s * 0.45, cy - s * 0.3, s * 0.45, s * 0.38);
                fillOutlinedSoft(cr, hex(0xb197fc), 5, cy - s, cy);
                ellipsePath(cr, cx + side * s * 0.38, cy + s * 0.35, s * 0.32, s * 0.28);
                fillOutlinedSoft(cr, hex(0xf783ac), 5, cy, cy + s);
            }
            roundRectPath(cr, cx - s * 0.1, cy - s * 0.6, s * 0.2, s * 1.2, s * 0.1);
            fillOutlined(cr, hex(0x5f3dc4), 4, &ink);
            break;
        case 9:
            blobPath(cr, cx, cy, s, s * 0.62, 90u, 0.2, 8);
            fillOutlinedSoft(cr, hex(0xffffff), 5, cy - s, cy + s);
            face(cx, cy, s * 0.5);
            break;
        case 10:
            ellipsePath(cr, cx - s * 0.35, cy + s * 0.5, s * 0.3, s * 0.24);
            fillOutlined(cr, hex(0x845ef7), 5, &ink);
            strokeLine(cr, cx - s * 0.08, cy + s * 0.5, cx - s * 0.08, cy - s * 0.8, s * 0.12, hex(0x845ef7));
            cairo_move_to(cr, cx - s * 0.08, cy - s * 0.8);
            cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.7, cx + s * 0.5, cy - s * 0.3, cx + s * 0.3, cy - s * 0.1);
            setColor(cr, hex(0x845ef7));
            cairo_set_line_width(cr, s * 0.12);
            cairo_stroke(cr);
            break;
        case 11:  // smiley
            ellipsePath(cr, cx, cy, s * 0.9, s * 0.9);
            fillOutlinedSoft(cr, hex(0xffe066), 5, cy - s, cy + s);
            face(cx, cy, s * 0.85);
            break;
        case 12:  // cat face
            cairo_move_to(cr, cx - s * 0.8, cy - s * 0.2);
            cairo_line_to(cr, cx - s * 0.7, cy - s * 0.95);
            cairo_line_to(cr, cx - s * 0.25, cy - s * 0.65);
            cairo_line_to(cr, cx + s * 0.25, cy - s * 0.65);
            cairo_line_to(cr, cx + s * 0.7, cy - s * 0.95);
            cairo_line_to(cr, cx + s * 0.8, cy - s * 0.2);
            cairo_curve_to(cr, cx + s * 0.9, cy + s * 0.9, cx - s * 0.9, cy + s * 0.9, cx - s * 0.8, cy - s * 0.2);
            fillOutlinedSoft(cr, hex(0xffa94d), 5, cy - s, cy + s);
            face(cx, cy + s * 0.1, s * 0.6);
            break;
        case 13:  // fish
            ellipsePath(cr, cx - s * 0.1, cy, s * 0.7, s * 0.45);
            cairo_move_to(cr, cx + s * 0.5, cy);
            cairo_line_to(cr, cx + s * 0.95, cy - s * 0.4);
            cairo_line_to(cr, cx + s * 0.95, cy + s * 0.4);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0x4dabf7), 5, cy - s, cy + s);
            ellipsePath(cr, cx - s * 0.45, cy - s * 0.1, s * 0.08, s * 0.08);
            fillOutlined(cr, ink, 0);
            break;
        case 14:  // paw
            ellipsePath(cr, cx, cy + s * 0.25, s * 0.45, s * 0.38);
            for (int p = 0; p < 4; ++p)
                ellipsePath(cr, cx + (p - 1.5) * s * 0.38, cy - s * 0.35 - (p == 1 || p == 2 ? s * 0.18 : 0),
                            s * 0.17, s * 0.21);
            fillOutlinedSoft(cr, hex(0xe599f7), 5, cy - s, cy + s);
            break;
        case 15:  // lollipop
            strokeLine(cr, cx, cy, cx, cy + s, s * 0.12, hex(0xffffff));
            ellipsePath(cr, cx, cy - s * 0.25, s * 0.6, s * 0.6);
            fillOutlinedSoft(cr, hex(0xff6b6b), 5, cy - s, cy + s);
            cairo_new_sub_path(cr);
            for (double a = 0; a < 4 * M_PI; a += 0.1)
                cairo_line_to(cr, cx + std::cos(a) * a * s * 0.045, cy - s * 0.25 + std::sin(a) * a * s * 0.045);
            setColor(cr, hex(0xffffff));
            cairo_set_line_width(cr, s * 0.08);
            cairo_stroke(cr);
            break;
        case 16:  // ice cream
            cairo_move_to(cr, cx - s * 0.45, cy);
            cairo_line_to(cr, cx, cy + s);
            cairo_line_to(cr, cx + s * 0.45, cy);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xe8a33d), 5, cy, cy + s);
            ellipsePath(cr, cx, cy - s * 0.25, s * 0.55, s * 0.45);
            fillOutlinedSoft(cr, hex(0xfcc2d7), 5, cy - s, cy);
            ellipsePath(cr, cx, cy - s * 0.75, s * 0.12, s * 0.12);
            fillOutlined(cr, hex(0xe03131), 3, &ink);
            break;
        case 17:  // cupcake
            cairo_move_to(cr, cx - s * 0.6, cy);
            cairo_line_to(cr, cx - s * 0.45, cy + s * 0.8);
            cairo_line_to(cr, cx + s * 0.45, cy + s * 0.8);
            cairo_line_to(cr, cx + s * 0.6, cy);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0x74c0fc), 5, cy, cy + s);
            blobPath(cr, cx, cy - s * 0.25, s * 0.7, s * 0.45, 17u, 0.15, 8);
            fillOutlinedSoft(cr, hex(0xffdeeb), 5, cy - s, cy);
            break;
        case 18:  // trophy
            cairo_move_to(cr, cx - s * 0.6, cy - s * 0.8);
            cairo_line_to(cr, cx + s * 0.6, cy - s * 0.8);
            cairo_curve_to(cr, cx + s * 0.6, cy + s * 0.1, cx + s * 0.2, cy + s * 0.2, cx, cy + s * 0.2);
            cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.2, cx - s * 0.6, cy + s * 0.1, cx - s * 0.6, cy - s * 0.8);
            fillOutlinedSoft(cr, hex(0xfcc419), 5, cy - s, cy + s);
            roundRectPath(cr, cx - s * 0.4, cy + s * 0.55, s * 0.8, s * 0.3, 5);
            fillOutlined(cr, hex(0xe67700), 4, &ink);
            strokeLine(cr, cx, cy + s * 0.2, cx, cy + s * 0.55, s * 0.14, hex(0xe67700));
            break;
        case 19:  // mushroom
            cairo_move_to(cr, cx - s * 0.9, cy);
            cairo_curve_to(cr, cx - s * 0.9, cy - s * 1.0, cx + s * 0.9, cy - s * 1.0, cx + s * 0.9, cy);
            cairo_close_path(cr);
            fillOutlinedSoft(cr, hex(0xff6b6b), 5, cy - s, cy);
            roundRectPath(cr, cx - s * 0.3, cy, s * 0.6, s * 0.75, s * 0.2);
            fillOutlined(cr, hex(0xfff4e6), 4, &ink);
            for (int p = 0; p < 3; ++p) {
                ellipsePath(cr, cx + (p - 1) * s * 0.45, cy - s * 0.4 - (p == 1 ? s * 0.15 : 0), s * 0.12, s * 0.1);
                fillOutlined(cr, hex(0xffffff), 0);
            }
            break;
        default: {  // planet
            ellipsePath(cr, cx, cy, s * 0.55, s * 0.55);
            fillOutlinedSoft(cr, hex(0x9775fa), 5, cy - s, cy + s);
            ellipsePath(cr, cx, cy, s * 0.95, s * 0.25);
            setColor(cr, hex(0xffd43b));
            cairo_set_line_width(cr, s * 0.1);
            cairo_stroke(cr);
            break;
        }
    }
}

}  // namespace assetgen
