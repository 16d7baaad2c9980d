// The sprite batcher: consecutive submissions with the same texture and blend become one draw
// call, and the draw calls of a frame reach the device as one list, so vertices upload once.
#include "sprig/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "render/RenderLog.h"
#include "sprig/Assert.h"
#include "sprig/Texture.h"

namespace sprig {

namespace {

// 16-bit indices everywhere (GLES 2 hardware may lack 32-bit ones). Capping a segment at 16,383
// quads keeps every index below 0xFFFF, which some APIs reserve as a restart marker.
constexpr int kMaxQuads = 16383;
constexpr int kSegmentVertices = kMaxQuads * 4;
// The pending list holds a few segments, so a busy frame still uploads only a few times.
constexpr int kListVertices = kSegmentVertices * 4;
constexpr int kListIndices = kMaxQuads * 6 * 4;
constexpr size_t kMaxRanges = 16384;

Renderer* s_current = nullptr;
Renderer::FrameEndHook s_frameEndHook = nullptr;
std::atomic<uint64_t> s_nextSerial{1};

}  // namespace

void GpuDevice::drawList(const Vertex* v, int, const uint16_t* idx, int, const DrawRange* ranges, int nr) {
    for (int i = 0; i < nr; ++i) {
        const DrawRange& r = ranges[i];
        draw(r.tex, r.blend, v + r.firstVertex, r.vertexCount, idx + r.firstIndex, r.indexCount);
    }
}

Renderer::Renderer(std::unique_ptr<GpuDevice> device)
    : m_device(std::move(device)),
      m_serial(s_nextSerial++),
      m_vertices(new Vertex[kListVertices]),
      m_indices(new uint16_t[kListIndices]) {
    SPRIG_ASSERT(m_device, "a Renderer needs a device");
    m_ranges.reserve(kMaxRanges);
}

Renderer::~Renderer() {
    if (s_current == this) s_current = nullptr;
}

Renderer* Renderer::current() { return s_current; }
void Renderer::setCurrent(Renderer* r) { s_current = r; }
void Renderer::setFrameEndHook(FrameEndHook hook) { s_frameEndHook = hook; }
Renderer::FrameEndHook Renderer::frameEndHook() { return s_frameEndHook; }

void Renderer::applyTarget(const TargetState& t) {
    m_device->bindTarget(t.target, t.vx, t.vy, t.vw, t.vh);
    // Orthographic: (0, 0)-(pw, ph) points onto clip space (-1, -1)-(1, 1), column-major.
    float pw = t.pw > 0 ? t.pw : 1, ph = t.ph > 0 ? t.ph : 1;
    const float m[16] = {2 / pw, 0, 0, 0, 0, 2 / ph, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    m_device->setProjection(m);
}

void Renderer::beginTarget(uint32_t target, int vx, int vy, int vw, int vh, float pointsW, float pointsH) {
    if (recording()) stopRecording();  // what the frame drew so far lands before the nested target
    m_offscreenDrawn = true;           // a texture's pixels, or the screen's, may change here
    flush();
    m_targets.push_back({target, vx, vy, vw, vh, pointsW, pointsH});
    applyTarget(m_targets.back());
}

void Renderer::endTarget() {
    flush();
    SPRIG_ASSERT(!m_targets.empty(), "endTarget without beginTarget");
    if (m_targets.empty()) return;
    if (m_screenFrame && m_targets.size() == 1) finishScreenFrame();
    m_targets.pop_back();
    // Nested targets (a render texture drawn during the frame) hand the outer one back.
    if (!m_targets.empty()) {
        applyTarget(m_targets.back());
        return;
    }
    if (s_frameEndHook && s_current == this) s_frameEndHook(*this);
    m_device->endFrame();
}

void Renderer::clear(Color4F c) {
    if (recording()) {
        KeptFrame& f = m_frames[m_current];
        if (!f.cleared && f.draws.empty()) {
            f.cleared = true;
            f.clearColour = c;
            return;
        }
        stopRecording();
    }
    flush();  // what was submitted before the clear must not land after it
    m_device->clear(c);
}

void Renderer::closeBatch() {
    if (m_indexCount == m_batchFirstIndex) return;
    m_ranges.push_back({m_batchTex, m_batchBlend, m_segmentBase, m_vertexCount - m_segmentBase,
                        m_batchFirstIndex, m_indexCount - m_batchFirstIndex});
    m_batchFirstIndex = m_indexCount;
}

void Renderer::flush() {
    closeBatch();
    if (!m_ranges.empty()) {
        m_device->drawList(m_vertices.get(), m_vertexCount, m_indices.get(), m_indexCount, m_ranges.data(),
                           int(m_ranges.size()));
        m_stats.drawCalls += int(m_ranges.size());
    }
    m_ranges.clear();
    m_vertexCount = m_indexCount = m_segmentBase = m_batchFirstIndex = 0;
}

int Renderer::reserveBatch(uint32_t tex, BlendFunc blend, int nv, int ni) {
    const bool open = m_indexCount > m_batchFirstIndex;
    const bool changed = tex != m_batchTex || !(blend == m_batchBlend);
    if (m_vertexCount + nv > kListVertices || m_indexCount + ni > kListIndices ||
        m_ranges.size() + 1 >= kMaxRanges) {
        flush();
    } else if (m_vertexCount - m_segmentBase + nv > kSegmentVertices) {
        closeBatch();  // a new segment restarts the indices, so the batch cannot go on
        m_segmentBase = m_vertexCount;
    } else if (open && changed) {
        closeBatch();
    }
    m_batchTex = tex;
    m_batchBlend = blend;
    return m_segmentBase;
}

bool Renderer::listUses(uint32_t tex) const {
    if (m_indexCount > m_batchFirstIndex && m_batchTex == tex) return true;
    for (const DrawRange& r : m_ranges)
        if (r.tex == tex) return true;
    return false;
}

namespace {

// Zero texels leave the target unchanged only when the target's factor is one wherever the
// source is zero.
bool zeroTexelsLeaveTarget(BlendFunc b) {
    return b.dst == BlendFunc::ONE || b.dst == BlendFunc::ONE_MINUS_SRC_ALPHA ||
           b.dst == BlendFunc::ONE_MINUS_SRC_COLOR;
}

inline bool near(float a, float b, float scale) { return std::fabs(a - b) <= 1e-4f * scale; }

}  // namespace

// A quad is a parallelogram with an axis-aligned texture rectangle (every sprite is): cutting it
// to the texels that can show gives the same picture with fewer pixels to fill.
// Texture coordinates interpolate over the new corners as they did over the old ones, up to
// rounding: a sample may land a step of the sampler's filter weights away (1/255 at most a layer).
bool Renderer::trimQuad(const Texture& tex, BlendFunc blend, const Vertex in[4], Vertex out[4]) {
    std::memcpy(out, in, 4 * sizeof(Vertex));
    const TexelBox& box = tex.visibleBox();
    const int w = tex.pixelsWide(), h = tex.pixelsHigh();
    if (!zeroTexelsLeaveTarget(blend) || w <= 0 || h <= 0) return true;
    if (box.empty()) return false;
    if (box == TexelBox{0, 0, w, h}) return true;
    // bl, br, tl, tr: u runs along bl -> br, v along bl -> tl; one colour for the whole quad.
    const Vertex &bl = in[0], &br = in[1], &tl = in[2], &tr = in[3];
    if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v) return true;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&in[i].r, &in[0].r, 4) != 0) return true;
    const float ex = br.x - bl.x, ey = br.y - bl.y, fx = tl.x - bl.x, fy = tl.y - bl.y;
    const float scale = std::fabs(ex) + std::fabs(ey) + std::fabs(fx) + std::fabs(fy) + 1.0f;
    if (!near(tr.x, bl.x + ex + fx, scale) || !near(tr.y, bl.y + ey + fy, scale)) return true;

    // The texture rectangle's ends along each axis, cut to the box: as fractions s, t of the quad.
    auto cut = [](double a, double b, double lo, double hi, double& s0, double& s1) {
        if (a == b) return a >= lo && a <= hi;
        const double from = std::max(std::min(a, b), lo), to = std::min(std::max(a, b), hi);
        if (from >= to) return false;
        s0 = ((a < b ? from : to) - a) / (b - a);
        s1 = ((a < b ? to : from) - a) / (b - a);
        return true;
    };
    double s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    if (!cut(bl.u, br.u, double(box.x0) / w, double(box.x1) / w, s0, s1)) return false;
    if (!cut(bl.v, tl.v, double(box.y0) / h, double(box.y1) / h, t0, t1)) return false;
    if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return true;

    // Corners in double precision, rounded once: the cut quad's texture coordinates then follow
    // the whole quad's as closely as floats can hold them.
    const double ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
    for (int i = 0; i < 4; ++i) {
        const double s = ss[i], t = ts[i];
        out[i].x = float(double(bl.x) + s * (double(br.x) - bl.x) + t * (double(tl.x) - bl.x));
        out[i].y = float(double(bl.y) + s * (double(br.y) - bl.y) + t * (double(tl.y) - bl.y));
        out[i].u = float(double(bl.u) + s * (double(br.u) - bl.u));
        out[i].v = float(double(bl.v) + t * (double(tl.v) - bl.v));
    }
    return true;
}

// "Over" (premultiplied or straight) of a fully opaque source is the source itself: the same
// pixels with blending off, which spares the rasteriser reading the target.
BlendFunc Renderer::opaqueBlend(const Texture& tex, BlendFunc blend, const Vertex quad[4]) {
    if (!tex.opaque() || blend.dst != BlendFunc::ONE_MINUS_SRC_ALPHA ||
        (blend.src != BlendFunc::ONE && blend.src != BlendFunc::SRC_ALPHA))
        return blend;
    for (int i = 0; i < 4; ++i)
        if (quad[i].a != 255) return blend;
    return kBlendOff;
}

void Renderer::drawQuad(Texture* tex, BlendFunc blend, const Vertex quad[4]) {
    uint32_t handle = 0;
    Vertex trimmed[4];
    if (tex) {
        blend = opaqueBlend(*tex, blend, quad);
        if (!trimQuad(*tex, blend, quad, trimmed)) {
            ++m_stats.quads;  // submitted, but nothing of it can show
            return;
        }
        // A picture of a runtime atlas draws from its page, so quads of different small pictures
        // share a batch; the trimmed coordinates are remapped onto its rectangle there.
        handle = tex->quadHandle(trimmed);
        if (handle == 0) return;  // an empty or unusable texture draws nothing, not a white box
    }
    if (recording()) {
        static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
        record(handle, blend, tex ? trimmed : quad, 4, kQuadIndices, 6);
        ++m_stats.quads;
        m_stats.vertices += 4;
        return;
    }
    submitQuad(handle, blend, tex ? trimmed : quad);
    ++m_stats.quads;
    m_stats.vertices += 4;
}

void Renderer::submitQuad(uint32_t handle, BlendFunc blend, const Vertex quad[4]) {
    const int segment = reserveBatch(handle, blend, 4, 6);
    std::memcpy(&m_vertices[m_vertexCount], quad, 4 * sizeof(Vertex));
    auto base = uint16_t(m_vertexCount - segment);
    uint16_t* i = &m_indices[m_indexCount];
    // bl, br, tl, tr: two triangles sharing the br-tl diagonal.
    i[0] = base;
    i[1] = uint16_t(base + 1);
    i[2] = uint16_t(base + 2);
    i[3] = uint16_t(base + 2);
    i[4] = uint16_t(base + 1);
    i[5] = uint16_t(base + 3);
    m_vertexCount += 4;
    m_indexCount += 6;
}

void Renderer::drawTriangles(Texture* tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx,
                             int ni) {
    ni -= ni % 3;  // a partial triangle would shift every triangle merged after it
    if (!v || !idx || nv <= 0 || ni <= 0) return;
    for (int k = 0; k < ni; ++k) {
        if (idx[k] >= nv) {
            static bool reported = false;
            if (!reported)
                renderLog("triangle index %d out of range (%d vertices); mesh dropped", idx[k], nv);
            reported = true;
            return;
        }
    }
    uint32_t handle = tex ? tex->gpuHandle() : 0;
    if (tex && handle == 0) return;
    m_stats.vertices += nv;
    if (recording()) {
        record(handle, blend, v, nv, idx, ni);
        return;
    }
    submitTriangles(handle, blend, v, nv, idx, ni);
}

void Renderer::submitTriangles(uint32_t handle, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx,
                               int ni) {
    if (nv > kSegmentVertices || ni > kListIndices) {
        // Too big to batch: draw it as it is, in order with what came before.
        flush();
        m_device->draw(handle, blend, v, nv, idx, ni);
        ++m_stats.drawCalls;
        return;
    }
    const int segment = reserveBatch(handle, blend, nv, ni);
    std::memcpy(&m_vertices[m_vertexCount], v, size_t(nv) * sizeof(Vertex));
    auto base = uint16_t(m_vertexCount - segment);
    uint16_t* out = &m_indices[m_indexCount];
    for (int k = 0; k < ni; ++k) out[k] = uint16_t(base + idx[k]);
    m_vertexCount += nv;
    m_indexCount += ni;
}

void Renderer::updateTexture(uint32_t tex, int w, int h, const uint8_t* rgbaTopRowFirst) {
    if (recording() && keptUses(tex)) stopRecording();  // the frame's earlier draws show the old pixels
    m_changedTextures.push_back(tex);
    if (listUses(tex)) flush();
    m_device->updateTexture(tex, w, h, rgbaTopRowFirst);
}

void Renderer::updateTextureRect(uint32_t tex, int x, int y, int w, int h, const uint8_t* rgbaTopRowFirst) {
    if (recording() && keptUses(tex)) stopRecording();
    m_changedTextures.push_back(tex);
    if (listUses(tex)) flush();
    m_device->updateTextureRect(tex, x, y, w, h, rgbaTopRowFirst);
}

void Renderer::releaseTexture(uint32_t tex) {
    if (tex == 0) return;
    if (recording() && keptUses(tex)) stopRecording();
    m_changedTextures.push_back(tex);  // its name may come back for other pixels
    if (listUses(tex)) flush();
    m_device->destroyTexture(tex);
}

bool Renderer::readTarget(uint32_t target, int w, int h, Image& out) {
    if (w <= 0 || h <= 0) return false;
    if (recording()) stopRecording();
    flush();
    m_device->bindTarget(target, 0, 0, w, h);
    const size_t row = size_t(w) * 4;
    out.width = w;
    out.height = h;
    out.premultiplied = true;
    out.rgba.resize(row * size_t(h));
    m_device->readPixels(0, 0, w, h, out.rgba.data());
    if (!m_targets.empty()) applyTarget(m_targets.back());
    // GL gives the bottom row first; turned over in place (a screen's copy is megabytes).
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(&out.rgba[size_t(top) * row], &out.rgba[size_t(top) * row] + row,
                         &out.rgba[size_t(bottom) * row]);
    return true;
}

// --- damage redraw ------------------------------------------------------------------------------

namespace {

// The pixels of the target's viewport a box of points can touch: grown by a pixel for the filter
// and rounding, inside the viewport.
PixelRect pixelsOf(int vx, int vy, int vw, int vh, float pw, float ph, float x0, float y0, float x1,
                   float y1) {
    const double sx = pw > 0 ? vw / double(pw) : 1, sy = ph > 0 ? vh / double(ph) : 1;
    const double ax = std::floor(vx + x0 * sx) - 1, bx = std::ceil(vx + x1 * sx) + 1;
    const double ay = std::floor(vy + y0 * sy) - 1, by = std::ceil(vy + y1 * sy) + 1;
    const int l = int(std::max<double>(vx, ax)), r = int(std::min<double>(vx + vw, bx));
    const int b = int(std::max<double>(vy, ay)), t = int(std::min<double>(vy + vh, by));
    if (r <= l || t <= b) return {};
    return {l, b, r - l, t - b};
}

bool meets(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int l = std::min(a.x, b.x), r = std::max(a.x + a.w, b.x + b.w);
    const int d = std::min(a.y, b.y), u = std::max(a.y + a.h, b.y + b.h);
    return {l, d, r - l, u - d};
}

long long area(const PixelRect& a) { return (long long)a.w * a.h; }

// At most this many rectangles are drawn again; more are merged, the pair that grows least first.
constexpr size_t kMaxDamageRects = 4;

}  // namespace

void Renderer::beginScreenFrame(uint32_t target, int vx, int vy, int vw, int vh, float pointsW,
                                float pointsH) {
    if (!m_damageRedraw || !m_targets.empty() || !m_device->screenKeepsPixels()) {
        // Drawn in full (beginTarget also keeps the next frame from taking the screen for the
        // frame kept before this one).
        if (m_targets.empty()) m_damage.assign(1, PixelRect{vx, vy, vw, vh});
        beginTarget(target, vx, vy, vw, vh, pointsW, pointsH);
        return;
    }
    flush();
    m_targets.push_back({target, vx, vy, vw, vh, pointsW, pointsH});
    applyTarget(m_targets.back());
    KeptFrame& f = m_frames[m_current];
    f.reset();
    f.target = m_targets.back();
    m_screenFrame = m_recording = true;
}

void Renderer::record(uint32_t tex, BlendFunc blend, const Vertex* v, int nv, const uint16_t* idx, int ni) {
    KeptFrame& f = m_frames[m_current];
    KeptDraw d{tex,    blend, int(f.vertices.size()), nv, int(f.indices.size()), ni, v[0].x, v[0].y,
               v[0].x, v[0].y};
    for (int i = 1; i < nv; ++i) {
        d.x0 = std::min(d.x0, v[i].x);
        d.y0 = std::min(d.y0, v[i].y);
        d.x1 = std::max(d.x1, v[i].x);
        d.y1 = std::max(d.y1, v[i].y);
    }
    f.vertices.insert(f.vertices.end(), v, v + nv);
    f.indices.insert(f.indices.end(), idx, idx + ni);
    f.draws.push_back(d);
}

bool Renderer::keptUses(uint32_t tex) const {
    for (const KeptDraw& d : m_frames[m_current].draws)
        if (d.tex == tex) return true;
    return false;
}

void Renderer::replay(const KeptFrame& f, const PixelRect* rect) {
    const TargetState& t = f.target;
    if (rect) m_device->setScissor(true, rect->x, rect->y, rect->w, rect->h);
    if (f.cleared) m_device->clear(f.clearColour);
    for (const KeptDraw& d : f.draws) {
        if (rect && !meets(*rect, pixelsOf(t.vx, t.vy, t.vw, t.vh, t.pw, t.ph, d.x0, d.y0, d.x1, d.y1)))
            continue;
        const Vertex* v = &f.vertices[size_t(d.firstVertex)];
        if (d.vertexCount == 4 && d.indexCount == 6)
            submitQuad(d.tex, d.blend, v);
        else
            submitTriangles(d.tex, d.blend, v, d.vertexCount, &f.indices[size_t(d.firstIndex)], d.indexCount);
    }
    flush();
    if (rect) m_device->setScissor(false, 0, 0, 0, 0);
}

void Renderer::stopRecording() {
    if (!m_recording) return;
    m_recording = false;
    KeptFrame& f = m_frames[m_current];
    replay(f, nullptr);
    f.valid = false;
    const TargetState& t = f.target;
    m_damage.assign(1, PixelRect{t.vx, t.vy, t.vw, t.vh});
}

std::vector<PixelRect> Renderer::findDamage(const KeptFrame& cur, const KeptFrame& last) const {
    const TargetState& t = cur.target;
    const PixelRect full{t.vx, t.vy, t.vw, t.vh};
    auto sameColour = [](const Color4F& a, const Color4F& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (!last.valid || !(last.target == cur.target) || m_offscreenDrawn || last.cleared != cur.cleared ||
        (cur.cleared && !sameColour(cur.clearColour, last.clearColour)))
        return {full};
    auto changed = [&](uint32_t tex) {
        return std::find(m_changedTextures.begin(), m_changedTextures.end(), tex) != m_changedTextures.end();
    };
    auto same = [&](const KeptDraw& a, const KeptDraw& b) {
        return a.tex == b.tex && a.blend == b.blend && a.vertexCount == b.vertexCount &&
               a.indexCount == b.indexCount && !changed(a.tex) &&
               std::memcmp(&cur.vertices[size_t(a.firstVertex)], &last.vertices[size_t(b.firstVertex)],
                           size_t(a.vertexCount) * sizeof(Vertex)) == 0 &&
               std::memcmp(&cur.indices[size_t(a.firstIndex)], &last.indices[size_t(b.firstIndex)],
                           size_t(a.indexCount) * sizeof(uint16_t)) == 0;
    };
    // Draws the two frames share at their start and at their end; every draw between is damage,
    // where it is now and where it was. A pixel outside all of them is covered by the same draws
    // in the same order in both frames, so it keeps its colour.
    const size_t n = cur.draws.size(), m = last.draws.size();
    size_t head = 0;
    while (head < n && head < m && same(cur.draws[head], last.draws[head])) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && same(cur.draws[n - 1 - tail], last.draws[m - 1 - tail]))
        ++tail;
    std::vector<PixelRect> rects;
    auto add = [&](const KeptDraw& d) {
        PixelRect r = pixelsOf(t.vx, t.vy, t.vw, t.vh, t.pw, t.ph, d.x0, d.y0, d.x1, d.y1);
        if (r.w <= 0 || r.h <= 0) return;
        // Overlapping rectangles become one, so no pixel is drawn twice.
        for (size_t i = 0; i < rects.size();) {
            if (meets(rects[i], r)) {
                r = unite(rects[i], r);
                rects.erase(rects.begin() + long(i));
                i = 0;
            } else {
                ++i;
            }
        }
        rects.push_back(r);
    };
    // Between them the two lists are matched in order, a draw put in or taken out found within a
    // few draws: matched draws are the same in both, so only the others are damage, and a pixel
    // outside them is still covered by the same draws in the same order.
    constexpr size_t kLookahead = 8;
    size_t i = head, j = head;
    const size_t iEnd = n - tail, jEnd = m - tail;
    while (i < iEnd && j < jEnd) {
        if (same(cur.draws[i], last.draws[j])) {
            ++i, ++j;
            continue;
        }
        size_t skip = 0;
        bool inCur = false;
        for (size_t k = 1; k <= kLookahead && !skip; ++k) {
            if (i + k < iEnd && same(cur.draws[i + k], last.draws[j]))
                skip = k, inCur = true;
            else if (j + k < jEnd && same(cur.draws[i], last.draws[j + k]))
                skip = k, inCur = false;
        }
        if (skip) {
            for (size_t k = 0; k < skip; ++k) add(inCur ? cur.draws[i + k] : last.draws[j + k]);
            (inCur ? i : j) += skip;
        } else {
            add(cur.draws[i++]);
            add(last.draws[j++]);
        }
    }
    for (; i < iEnd; ++i) add(cur.draws[i]);
    for (; j < jEnd; ++j) add(last.draws[j]);
    while (rects.size() > kMaxDamageRects) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long grow = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || grow < best) best = grow, bi = i, bj = j;
            }
        const PixelRect u = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + long(bj));
        rects[bi] = u;
        // The union may now meet others: fold them in too.
        for (size_t i = 0; i < rects.size();) {
            if (i != bi && meets(rects[i], rects[bi])) {
                rects[bi] = unite(rects[bi], rects[i]);
                rects.erase(rects.begin() + long(i));
                if (i < bi) --bi;
                i = 0;
            } else {
                ++i;
            }
        }
    }
    long long total = 0;
    for (const PixelRect& r : rects) total += area(r);
    if (total * 2 > area(full)) return {full};  // most of the screen: one pass is cheaper
    return rects;
}

void Renderer::finishScreenFrame() {
    m_screenFrame = false;
    KeptFrame& cur = m_frames[m_current];
    if (m_recording) {
        m_recording = false;
        const KeptFrame& last = m_frames[m_current ^ 1];
        m_damage = findDamage(cur, last);
        const TargetState& t = cur.target;
        const bool whole = m_damage.size() == 1 && m_damage[0] == PixelRect{t.vx, t.vy, t.vw, t.vh};
        if (whole) {
            replay(cur, nullptr);
        } else {
            for (const PixelRect& r : m_damage) replay(cur, &r);
        }
        cur.valid = true;
    }
    // The frame just drawn is the one the next compares with.
    m_current ^= 1;
    m_frames[m_current].reset();
    m_changedTextures.clear();
    m_offscreenDrawn = false;
}

bool Renderer::redrawScreenInFull() {
    const KeptFrame& last = m_frames[m_current ^ 1];
    if (!last.valid || m_offscreenDrawn || !m_changedTextures.empty() || !m_targets.empty()) return false;
    flush();
    applyTarget(last.target);
    replay(last, nullptr);
    return true;
}

}  // namespace sprig
