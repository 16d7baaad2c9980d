// PNG decoding and encoding for Image.
//
// libpng reports errors by longjmp. A longjmp that crosses a C++ frame skips its destructors, so
// every function below that calls setjmp keeps only trivially destructible locals, and all
// C++-owned memory (vectors) lives in the caller, whose frame the jump never leaves.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "render/PngFile.h"
#include "sprig/FileUtils.h"
#include "sprig/Texture.h"

namespace sprig {

namespace {

// Corrupt headers can claim absurd sizes; refuse them before allocating.
constexpr uint32_t kMaxSide = uint32_t(Image::kMaxSide);
// The most libpng itself may take in one allocation. Decoding a picture at the size cap needs a
// few rows (32 KB each at 16 bits a channel) and zlib's window; the pixels are ours. A chunk that
// claims gigabytes is refused here, whatever libpng's own checks let through.
constexpr size_t kMaxDecoderAllocation = size_t(1) << 20;
// Ancillary chunks kept before giving up: their count is otherwise unbounded.
constexpr png_uint_32 kMaxChunks = 64;

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void pngError(png_structp png, png_const_charp /*msg*/) {
    // Must not return: libpng's state is unusable after an error.
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {
    // Warnings (unknown chunks, odd gamma values) do not stop decoding; staying quiet keeps the
    // event log free of noise from harmless files.
}

png_voidp decoderMalloc(png_structp, png_alloc_size_t n) {
    return n <= kMaxDecoderAllocation ? std::malloc(n) : nullptr;  // libpng reports out of memory
}

void decoderFree(png_structp, png_voidp p) { std::free(p); }

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (n > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// Reads the header and sets up the conversion of every colour type to 8-bit RGBA.
bool readHeader(png_structp png, png_infop info, MemoryReader* src, uint32_t* w, uint32_t* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, src, readFromMemory);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_cache_max(png, kMaxChunks);
    png_set_chunk_malloc_max(png, kMaxDecoderAllocation);
    // Only the chunks a picture's pixels need are read (the header, palette, transparency and
    // data); every other chunk, text and colour profiles among them, is skipped unread. libpng
    // would otherwise allocate whatever length a text chunk declares before finding it absent.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    int depth = png_get_bit_depth(png, info);
    int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == size_t(*w) * 4;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// What the encoder writes, gathered into large writes to the file.
struct FileSink {
    AtomicFile* file;
    std::vector<uint8_t> buffer;  // reserved by the caller; never grows past its capacity
};

void writeToSink(png_structp png, png_bytep data, png_size_t n) {
    auto* sink = static_cast<FileSink*>(png_get_io_ptr(png));
    std::vector<uint8_t>& b = sink->buffer;
    if (b.size() + n > b.capacity()) {
        if (!sink->file->write(b.data(), b.size())) png_error(png, "write failed");
        b.clear();
    }
    if (n > b.capacity()) {
        if (!sink->file->write(data, n)) png_error(png, "write failed");
        return;
    }
    b.insert(b.end(), data, data + n);
}

void flushSink(png_structp png) {
    auto* sink = static_cast<FileSink*>(png_get_io_ptr(png));
    if (!sink->file->write(sink->buffer.data(), sink->buffer.size())) png_error(png, "write failed");
    sink->buffer.clear();
}

// Writes rows (3 or 4 bytes a pixel) to the sink. zlib's level 2 with the "sub" filter on
// every row: for drawn pictures (flat fills, soft gradients) that is about five times quicker than
// the default level with adaptive filters, for files a few percent larger.
// fill(y, row) writes row y, top first, into the one row buffer handed to the encoder, so that a
// picture is never held twice over in the file's layout.
bool writeRows(FileSink* sink, uint32_t w, uint32_t h, bool withAlpha,
               const std::function<void(uint32_t y, uint8_t* row)>& fill) {
    std::vector<uint8_t> row;
    try {
        row.resize(size_t(w) * (withAlpha ? 4 : 3));
    } catch (const std::bad_alloc&) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, writeToSink, flushSink);
    png_set_IHDR(png, info, w, h, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 2);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (uint32_t y = 0; y < h; ++y) {
        fill(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    flushSink(png);
    png_destroy_write_struct(&png, &info);
    return true;
}

inline uint8_t premultiplyChannel(uint32_t c, uint32_t a) { return uint8_t((c * a + 127) / 255); }

// Inverse of premultiplyChannel: premultiplying the result again gives c back exactly.
inline uint8_t unpremultiplyChannel(uint32_t c, uint32_t a) {
    if (a == 0) return 0;
    uint32_t v = (c * 255 + a / 2) / a;
    return uint8_t(v > 255 ? 255 : v);
}

void clearImage(Image& img) {
    img.width = img.height = 0;
    img.rgba.clear();
    img.premultiplied = false;
}

}  // namespace

bool Image::loadPng(const std::string& path, std::string* why) {
    clearImage(*this);
    // At most the largest file a picture at the size cap can be; a larger one is not read at all.
    std::string bytes;
    const FileUtils::Read read = FileUtils::instance().readFile(path, bytes, FileUtils::kMaxReadBytes);
    if (read != FileUtils::Read::Ok) {
        if (why)
            *why = read == FileUtils::Read::TooLarge
                       ? "larger than " + std::to_string(FileUtils::kMaxReadBytes) + " bytes"
                       : describe(read);
        return false;
    }
    const bool ok = loadPngFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!ok && why) *why = "not a picture the decoder takes";
    return ok;
}

bool Image::pngSize(const std::string& path, int& w, int& h) {
    w = h = 0;
    uint8_t head[24];
    // The signature, then the IHDR chunk: length 13, type, width and height (big-endian).
    if (!FileUtils::instance().readHead(path, head, sizeof head) || png_sig_cmp(head, 0, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [](const uint8_t* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    const uint32_t pw = be32(head + 16), ph = be32(head + 20);
    if (pw == 0 || ph == 0 || pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

bool Image::loadPngFromMemory(const uint8_t* data, size_t size) {
    clearImage(*this);
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;

    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning, nullptr,
                                               decoderMalloc, decoderFree);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }

    MemoryReader src{data, size, 0};
    uint32_t w = 0, h = 0;
    bool ok = readHeader(png, info, &src, &w, &h) && w > 0 && h > 0 && uint64_t(w) * h <= kMaxPixels;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (ok) {
        try {
            pixels.resize(size_t(w) * h * 4);
            rows.resize(h);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (ok) {
        for (uint32_t y = 0; y < h; ++y) rows[y] = pixels.data() + size_t(y) * w * 4;
        ok = readRows(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;

    for (size_t i = 0; i < pixels.size(); i += 4) {
        uint32_t a = pixels[i + 3];
        if (a == 255) continue;
        pixels[i] = premultiplyChannel(pixels[i], a);
        pixels[i + 1] = premultiplyChannel(pixels[i + 1], a);
        pixels[i + 2] = premultiplyChannel(pixels[i + 2], a);
    }
    width = int(w);
    height = int(h);
    rgba = std::move(pixels);
    premultiplied = true;
    return true;
}

bool Image::savePng(const std::string& path, bool withAlpha) const {
    PendingPng file;
    return openPendingPng(path, file) && finishPendingPng(file, *this, withAlpha);
}

bool openPendingPng(const std::string& path, PendingPng& out, size_t reserveBytes) {
    return out.open(path, reserveBytes);
}

size_t pngSizeBound(int w, int h, bool withAlpha) {
    if (w <= 0 || h <= 0) return 0;
    // Rows with their filter byte; deflate's stored blocks add 5 bytes per 16 KB at worst, the
    // IDAT chunks 12 bytes per 8 KB, and the signature, header and end a few hundred at most.
    const size_t raw = size_t(h) * (1 + size_t(w) * (withAlpha ? 4 : 3));
    return raw + raw / 16384 * 5 + raw / 8192 * 12 + 1024;
}

void abandonPendingPng(PendingPng& file) { file.abandon(); }

bool finishPendingPng(PendingPng& file, const Image& img, bool withAlpha) {
    if (!file.isOpen()) return false;
    const int width = img.width, height = img.height;
    if (width <= 0 || height <= 0 || img.rgba.size() != size_t(width) * size_t(height) * 4) {
        abandonPendingPng(file);
        return false;
    }

    // RGBA keeps straight alpha, as PNG defines it. RGB shows the picture composited over black,
    // which for premultiplied pixels is their colour as stored.
    const size_t channels = withAlpha ? 4 : 3;
    const bool premultiplied = img.premultiplied;
    auto fill = [&](uint32_t y, uint8_t* row) {
        const uint8_t* line = &img.rgba[size_t(y) * size_t(width) * 4];
        for (size_t i = 0; i < size_t(width); ++i) {
            const uint8_t* s = &line[i * 4];
            uint8_t* d = &row[i * channels];
            uint32_t a = s[3];
            for (int c = 0; c < 3; ++c) {
                if (withAlpha)
                    d[c] = premultiplied ? unpremultiplyChannel(s[c], a) : s[c];
                else
                    d[c] = premultiplied ? s[c] : premultiplyChannel(s[c], a);
            }
            if (withAlpha) d[3] = s[3];
        }
    };

    FileSink sink{&file, {}};
    try {
        sink.buffer.reserve(size_t(1) << 16);
    } catch (const std::bad_alloc&) {
        abandonPendingPng(file);
        return false;
    }
    if (!writeRows(&sink, uint32_t(width), uint32_t(height), withAlpha, fill)) {
        abandonPendingPng(file);
        return false;
    }
    return file.commit();
}

}  // namespace sprig
