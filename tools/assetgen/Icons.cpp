// The app's icons for the web app manifest, composed from pictures of a generated pack: the
// title's meadow as the ground and the first character's portrait in front of it.
//
//   assetgen --icons PACKDIR OUTDIR
//
// writes OUTDIR/icon-192.png and icon-512.png (rounded corners, the portrait filling most of the
// square) and icon-maskable-512.png (full bleed, the portrait inside the central circle of 80 %
// of the width that every launcher's mask keeps).
#include "Icons.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace assetgen {

namespace {

constexpr const char* kGround = "main_bg.png";
constexpr const char* kPortrait = "char1_1.png";

struct Icon {
    const char* name;
    int size;
    bool maskable;
};
constexpr Icon kIcons[] = {
    {"icon-192.png", 192, false},
    {"icon-512.png", 512, false},
    {"icon-maskable-512.png", 512, true},
};

cairo_surface_t* loadPng(const fs::path& path, std::string& err) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s) <= 0) {
        err = "cannot read " + path.string() + " (" + cairo_status_to_string(cairo_surface_status(s)) + ")";
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

void roundedSquare(cairo_t* cr, double size, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - radius, radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, size - radius, size - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, radius, size - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius, radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Draws one icon; false with a reason in err.
bool drawIcon(const Icon& icon, cairo_surface_t* ground, cairo_surface_t* portrait, const fs::path& out,
              std::string& err) {
    const double size = icon.size;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.size, icon.size);
    cairo_t* cr = cairo_create(surf);
    if (!icon.maskable) {
        roundedSquare(cr, size, size * 0.18);
        cairo_clip(cr);
    }
    // The ground: the lower square of the meadow (hills and flowers under a strip of sky).
    const double gw = cairo_image_surface_get_width(ground), gh = cairo_image_surface_get_height(ground);
    const double side = std::min(gw, gh);
    cairo_save(cr);
    cairo_scale(cr, size / side, size / side);
    cairo_set_source_surface(cr, ground, -(gw - side) / 2, -(gh - side));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    // The portrait's head and shoulders, its top square, centred a little low.
    const double pw = cairo_image_surface_get_width(portrait), ph = cairo_image_surface_get_height(portrait);
    const double head = std::min(pw, ph);
    const double box = size * (icon.maskable ? 0.62 : 0.86);
    const double k = box / head;
    cairo_save(cr);
    cairo_translate(cr, (size - box) / 2, (size - box) / 2 + size * 0.04);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, portrait, -(pw - head) / 2, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_rectangle(cr, 0, 0, head, head);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    const fs::path tmp = out / (std::string(".") + icon.name + ".tmp");
    cairo_status_t st = cairo_surface_write_to_png(surf, tmp.c_str());
    cairo_surface_destroy(surf);
    if (st != CAIRO_STATUS_SUCCESS) {
        err = "cannot write " + tmp.string() + ": " + cairo_status_to_string(st);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, out / icon.name, ec);
    if (ec) {
        err = "cannot rename into " + (out / icon.name).string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

int writeIcons(const std::string& packDir, const std::string& outDir) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string err;
    cairo_surface_t* ground = loadPng(fs::path(packDir) / kGround, err);
    cairo_surface_t* portrait = ground ? loadPng(fs::path(packDir) / kPortrait, err) : nullptr;
    int status = 0;
    if (!portrait) {
        std::fprintf(stderr, "assetgen: icons: %s\n", err.c_str());
        status = 1;
    } else {
        for (const Icon& icon : kIcons)
            if (!drawIcon(icon, ground, portrait, outDir, err)) {
                std::fprintf(stderr, "assetgen: icons: %s\n", err.c_str());
                status = 1;
            }
    }
    if (portrait) cairo_surface_destroy(portrait);
    if (ground) cairo_surface_destroy(ground);
    if (status == 0) std::printf("assetgen: %zu icons -> %s\n", std::size(kIcons), outDir.c_str());
    return status;
}

}  // namespace assetgen
