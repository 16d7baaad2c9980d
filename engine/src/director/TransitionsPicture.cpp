// The transition kinds drawn from pictures of the scenes: cross-fade, the progress wipes, the
// tile kinds, splits, flips and the page turn. A picture is the scene drawn into an offscreen
// target the size of the design area; it covers (0, 0)-(W, H) in the transition's points.
#include <algorithm>
#include <cmath>
#include <vector>

#include "director/TransitionsInternal.h"
#include "sprig/Actions.h"
#include "sprig/Director.h"
#include "sprig/Log.h"
#include "sprig/Renderer.h"

namespace sprig::transitions {

namespace {

// Draws the transitions that need one scene as a flat image. Every frame, drawFrame takes the
// window size and picks a handler by kind; the handler captures one scene into the shared
// m_picture, in most kinds draws the other scene live, and pastes parts of the picture on top. The
// capture comes first because it switches the render target and can fail, in which case cutOver
// draws the frame alone. ScenePicture turns scene points into texture coordinates and
// premultiplied vertices. In all handlers progress 0 shows the outgoing scene and progress 1 the
// incoming one.
constexpr float kPi = 3.14159265358979f;

// Clamping first keeps the result inside a byte: 0.5 gives 128, and 1.2 gives 255 instead of
// wrapping round.
uint8_t unit(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// --- pictures --------------------------------------------------------------------------------

bool ScenePicture::capture(Renderer& r, Node* scene) {
    // A window without area fails silently; only a refused target is logged.
    Size win = Director::instance().winSize();
    if (win.width <= 0 || win.height <= 0) return false;
    // Cleared to what the screen shows behind a scene.
    if (!m_target.begin(r, win, {0, 0, 0, 1})) {
        // Static, so all pictures share it: the handlers retry the capture every frame and would
        // otherwise fill the log.
        static bool reported = false;
        if (!reported) logLine("RENDER: no offscreen target for transitions; they cut over at halfway");
        reported = true;
        return false;
    }
    // Stored only once the target is bound, because vertex() divides by it and it must match the
    // size of the picture held. From here to endTarget() there must be no early return, or later
    // drawing would still go to the offscreen target.
    m_points = win;
    // Drawn with the identity, so the picture holds plain scene points; toWorld is applied once,
    // when the picture is drawn.
    if (scene) scene->visit(r, Affine{});
    r.endTarget();
    return true;
}

void ScenePicture::release() { m_target.release(); }

// The position comes from at and the texture coordinate from src, which lets a piece be shown
// somewhere else than where it was captured. Shade darkens the colour but leaves the opacity:
// alpha 0.5 with shade 0.75 gives colour 96 and alpha 128.
Vertex ScenePicture::vertex(const Affine& toWorld, Vec2 at, Vec2 src, float alpha, float shade) const {
    Vec2 w = toWorld.apply(at);
    float u = m_points.width > 0 ? src.x / m_points.width : 0;
    float v = m_points.height > 0 ? src.y / m_points.height : 0;
    if (!m_target.bottomUp()) v = 1 - v;  // v = 0 is the picture's top row then
    uint8_t c = unit(alpha * shade), a = unit(alpha);
    return {w.x, w.y, u, v, c, c, c, a};
}

void ScenePicture::drawQuad(Renderer& r, const Affine& toWorld, const Vec2 dst[4], const Vec2 src[4],
                            float alpha, float shade) const {
    if (!m_target.texture() || alpha <= 0) return;
    Vertex q[4];
    // Corners pair up by index, so dst and src must use the same order; swapping them in one array
    // only mirrors the piece.
    for (int i = 0; i < 4; ++i) q[i] = vertex(toWorld, dst[i], src[i], alpha, shade);
    r.drawQuad(m_target.texture(), BlendFunc::premultiplied(), q);
}

void ScenePicture::drawRect(Renderer& r, const Affine& toWorld, const Rect& region, float alpha) const {
    // Wipes ask for empty strips at their ends, such as a width of 0 at progress 0.
    if (region.size.width <= 0 || region.size.height <= 0) return;
    const Vec2 c[4] = {{region.minX(), region.minY()},
                       {region.maxX(), region.minY()},
                       {region.minX(), region.maxY()},
                       {region.maxX(), region.maxY()}};
    // The same corners serve as target and source, so the region is cut out of the picture, not
    // scaled.
    drawQuad(r, toWorld, c, c, alpha);
}

// Indices are passed on unchecked: the caller must keep each below n, and give three per triangle.
void ScenePicture::drawMesh(Renderer& r, const Affine& toWorld, const Vec2* points, int n,
                            const uint16_t* indices, int ni, float alpha) const {
    if (!m_target.texture() || alpha <= 0 || n <= 0 || ni <= 0) return;
    std::vector<Vertex> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = vertex(toWorld, points[i], points[i], alpha, 1);
    r.drawTriangles(m_target.texture(), BlendFunc::premultiplied(), v.data(), n, indices, ni);
}

void fillRect(Renderer& r, const Affine& toWorld, const Rect& rect, Color4F c) {
    if (c.a <= 0) return;
    const Vec2 p[4] = {{rect.minX(), rect.minY()},
                       {rect.maxX(), rect.minY()},
                       {rect.minX(), rect.maxY()},
                       {rect.maxX(), rect.maxY()}};
    // Premultiplied here to suit the blend function: red 1, green 0.5 at alpha 0.5 become 128, 64
    // and alpha 128.
    uint8_t a = unit(c.a), cr = unit(c.r * c.a), cg = unit(c.g * c.a), cb = unit(c.b * c.a);
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = toWorld.apply(p[i]);
        q[i] = {w.x, w.y, 0, 0, cr, cg, cb, a};
    }
    r.drawQuad(nullptr, BlendFunc::premultiplied(), q);
}

// --- kinds -----------------------------------------------------------------------------------

namespace {

// One class serves all the picture kinds. Only the picture and the tile order carry over from
// frame to frame; m_w and m_h are set anew by drawFrame, so the handlers must be reached through
// it.
class PictureTransition : public TransitionScene {
protected:
    void releasePictures() override { m_picture.release(); }

    void drawFrame(Renderer& r, const Affine& toWorld, float p) override {
        Size win = Director::instance().winSize();
        // The same size that capture() uses, so regions computed from it line up with the picture.
        m_w = win.width;
        m_h = win.height;
        switch (kind()) {
            case TransitionKind::ProgressHorizontal:
            case TransitionKind::ProgressVertical:
            case TransitionKind::ProgressInOut:
            case TransitionKind::ProgressOutIn:
            case TransitionKind::ProgressRadialClockwise:
            case TransitionKind::ProgressRadialCounterClockwise:
                wipe(r, toWorld, p);
                break;
            case TransitionKind::FadeBottomLeft:
            case TransitionKind::FadeTopRight:
            case TransitionKind::FadeUp:
            case TransitionKind::FadeDown:
            case TransitionKind::TurnOffTiles:
                tiles(r, toWorld, p);
                break;
            case TransitionKind::SplitColumns:
            case TransitionKind::SplitRows:
                split(r, toWorld, p);
                break;
            case TransitionKind::FlipX:
            case TransitionKind::FlipY:
            case TransitionKind::FlipAngular:
            case TransitionKind::ZoomFlipX:
            case TransitionKind::ZoomFlipY:
            case TransitionKind::ZoomFlipAngular:
                flip(r, toWorld, p);
                break;
            case TransitionKind::PageTurn:
                pageTurn(r, toWorld, p);
                break;
            default:
                crossFade(r, toWorld, p);
                break;  // CrossFade and the plain Progress
        }
    }

private:
    // Without a picture the scenes cut over at halfway: the duration still holds.
    void cutOver(Renderer& r, const Affine& toWorld, float p) {
        // The switch at exactly 0.5 matches split() and flip(), which also count 0.5 as the second
        // half.
        drawScene(p < 0.5f ? m_out.get() : m_in.get(), r, toWorld);
    }
    // Overwrites the one picture held, so a handler can have either scene as a picture in a frame,
    // not both.
    bool snap(Renderer& r, Scene* s) { return m_picture.capture(r, s); }

    // Fading the incoming scene as one picture keeps its overlapping nodes from showing through
    // each other. At progress 0.25 an opaque picture contributes a quarter and the outgoing scene
    // the rest.
    void crossFade(Renderer& r, const Affine& toWorld, float p) {
        if (!snap(r, m_in.get())) return cutOver(r, toWorld, p);
        drawScene(m_out.get(), r, toWorld);
        m_picture.drawRect(r, toWorld, {0, 0, m_w, m_h}, p);
    }

    // The incoming picture is revealed over the outgoing scene through a growing shape.
    void wipe(Renderer& r, const Affine& toWorld, float p) {
        if (!snap(r, m_in.get())) return cutOver(r, toWorld, p);
        drawScene(m_out.get(), r, toWorld);
        const float W = m_w, H = m_h;
        switch (kind()) {
            case TransitionKind::ProgressHorizontal:
                m_picture.drawRect(r, toWorld, {0, 0, W * p, H});
                break;
            case TransitionKind::ProgressVertical:
                // y runs upwards, so this reveals from the top down: with H = 480 and p = 0.25 the
                // strip covers 360 to 480.
                m_picture.drawRect(r, toWorld, {0, H * (1 - p), W, H * p});
                break;
            case TransitionKind::ProgressInOut:
                m_picture.drawRect(r, toWorld, {W * (1 - p) / 2, H * (1 - p) / 2, W * p, H * p});
                break;
            case TransitionKind::ProgressOutIn: {
                // Everything outside a centred rectangle that shrinks to nothing.
                float x0 = W * p / 2, x1 = W - x0, y0 = H * p / 2, y1 = H - y0;
                // Four bars that do not overlap: the lower and upper ones take the full width, the
                // side ones only the height between. With W = 320 and p = 0.5 the hole spans x
                // from 80 to 240; at p = 1 the first two bars meet and the side bars are empty.
                m_picture.drawRect(r, toWorld, {0, 0, W, y0});
                m_picture.drawRect(r, toWorld, {0, y1, W, H - y1});
                m_picture.drawRect(r, toWorld, {0, y0, x0, y1 - y0});
                m_picture.drawRect(r, toWorld, {x1, y0, W - x1, y1 - y0});
                break;
            }
            default:
                radial(r, toWorld, p, kind() == TransitionKind::ProgressRadialClockwise);
                break;
        }
    }

    // A sector from 12 o'clock, clipped to the window: a fan from the centre through the
    // corners the sweep has passed.
    void radial(Renderer& r, const Affine& toWorld, float p, bool clockwise) {
        if (p <= 0) return;
        const float hw = m_w / 2, hh = m_h / 2;
        const Vec2 c{hw, hh};
        const float sweep = std::min(p, 1.0f) * 2 * kPi;
        // Follows a ray from the centre, at angle a from straight up, to the nearest window side.
        // The tests against 1e-6 avoid dividing by almost zero; sine and cosine are never both
        // that small, so t always gets a real value. In a 320 x 480 window a quarter turn gives t
        // = 160 and the point (320, 240), or (0, 240) counter-clockwise.
        auto edge = [&](float a) {
            float dx = std::sin(a), dy = std::cos(a);
            float t = 1e30f;
            if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
            if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
            return Vec2{c.x + (clockwise ? dx : -dx) * t, c.y + dy * t};
        };
        const float corner = std::atan2(hw, hh);  // the top-right corner, clockwise from up
        std::vector<Vec2> pts{c, edge(0)};
        // Without the corners the fan would cut straight across them. The angles must ascend for
        // the triangles to follow the sweep. At p = 0.5 two corners are passed, giving five points
        // and three triangles.
        for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
            if (a < sweep) pts.push_back(edge(a));
        pts.push_back(edge(sweep));
        std::vector<uint16_t> idx;
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            idx.push_back(0);
            idx.push_back(uint16_t(i));
            idx.push_back(uint16_t(i + 1));
        }
        m_picture.drawMesh(r, toWorld, pts.data(), int(pts.size()), idx.data(), int(idx.size()));
    }

    // The outgoing picture in tiles over the incoming scene; tiles shrink away as a wave passes
    // (or, for turn-off, vanish one by one in a fixed shuffled order).
    void tiles(Renderer& r, const Affine& toWorld, float p) {
        if (!snap(r, m_out.get())) return cutOver(r, toWorld, p);
        drawScene(m_in.get(), r, toWorld);
        const int cols = 12;
        // Picks the row count that makes tiles nearly square: 320 x 480 gives 18 rows. The tile
        // height is then derived from that count, so the rows fill the window exactly.
        const int rows = std::max(1, int(std::lround(cols * m_h / std::max(1.0f, m_w))));
        const float tw = m_w / cols, th = m_h / rows;
        const int count = cols * rows;
        // The order is kept for the whole transition and rebuilt only if the number of tiles
        // changes.
        if (kind() == TransitionKind::TurnOffTiles && int(m_rank.size()) != count) shuffleRanks(count);
        const float band = 0.25f;  // width of the wave, as a share of the way
        const int turnedOff = int(std::floor(p * count));
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < cols; ++i) {
                float sx = 1, sy = 1;
                // q, taken from diag or row, tells when the wave reaches a tile: 0 goes first, 1
                // last. The lower bound of 1 protects the row division when there is a single row.
                float diag = float(i + j) / float(std::max(1, cols + rows - 2));
                float row = float(j) / float(std::max(1, rows - 1));
                float q = 0;
                switch (kind()) {
                    case TransitionKind::FadeTopRight:
                        q = diag;
                        break;
                    case TransitionKind::FadeBottomLeft:
                        q = 1 - diag;
                        break;
                    case TransitionKind::FadeUp:
                        q = row;
                        break;
                    case TransitionKind::FadeDown:
                        q = 1 - row;
                        break;
                    default:
                        break;
                }
                if (kind() == TransitionKind::TurnOffTiles) {
                    // Ranks below the count are gone: with 216 tiles and p = 0.25, those ranked 0
                    // to 53.
                    if (m_rank[size_t(j * cols + i)] < turnedOff) continue;
                } else {
                    // Progress is stretched by the band so that the last tile (q = 1) also reaches
                    // 0 at p = 1. A tile with q = 0.5 starts shrinking at p = 0.4, is at half size
                    // at 0.5 and gone at 0.6.
                    float s = std::clamp(1 - (p * (1 + band) - q) / band, 0.0f, 1.0f);
                    sy = s;
                    // The diagonal kinds shrink tiles on both axes; up and down only flatten them.
                    if (kind() == TransitionKind::FadeTopRight || kind() == TransitionKind::FadeBottomLeft)
                        sx = s;
                }
                if (sx <= 0 || sy <= 0) continue;
                Rect src{i * tw, j * th, tw, th};
                Vec2 mid{src.midX(), src.midY()};
                float hx = tw / 2 * sx, hy = th / 2 * sy;
                const Vec2 d[4] = {{mid.x - hx, mid.y - hy},
                                   {mid.x + hx, mid.y - hy},
                                   {mid.x - hx, mid.y + hy},
                                   {mid.x + hx, mid.y + hy}};
                const Vec2 s4[4] = {{src.minX(), src.minY()},
                                    {src.maxX(), src.minY()},
                                    {src.minX(), src.maxY()},
                                    {src.maxX(), src.maxY()}};
                m_picture.drawQuad(r, toWorld, d, s4);
            }
        }
    }

    // Deterministic: the same order in every run (a seeded xorshift, Fisher-Yates).
    void shuffleRanks(int count) {
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) order[size_t(i)] = i;
        // Must not be 0, from which xorshift never gets away.
        uint32_t x = 0x9E3779B9u;
        for (int i = count - 1; i > 0; --i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            int k = int(x % uint32_t(i + 1));
            std::swap(order[size_t(i)], order[size_t(k)]);
        }
        // Inverts the list from "tile at each turn" to "turn of each tile", so tiles() needs one
        // lookup: order {2, 0, 1} becomes ranks {1, 2, 0}.
        m_rank.assign(size_t(count), 0);
        for (int i = 0; i < count; ++i) m_rank[size_t(order[size_t(i)])] = i;
    }

    // The old scene splits into three strips that slide apart, alternately up and down (columns)
    // or left and right (rows); then the new scene's strips slide together.
    void split(Renderer& r, const Affine& toWorld, float p) {
        bool first = p < 0.5f;
        if (!snap(r, first ? m_out.get() : m_in.get())) return cutOver(r, toWorld, p);
        // The input climbs from 0 to 1 in the first half and falls back in the second, so the new
        // strips retrace the way the old ones left.
        float q = ease::rateInOut(first ? 2 * p : 2 * (1 - p), 2);
        const int n = 3;
        bool columns = kind() == TransitionKind::SplitColumns;
        for (int k = 0; k < n; ++k) {
            // Strips 0 and 2 go down or left, strip 1 up or right. A shift of q = 1 is a whole
            // window side, enough to clear the view.
            float dir = k % 2 == 0 ? -1.0f : 1.0f;
            Rect src = columns ? Rect{m_w * k / n, 0, m_w / n, m_h} : Rect{0, m_h * k / n, m_w, m_h / n};
            Vec2 shift = columns ? Vec2{0, dir * m_h * q} : Vec2{dir * m_w * q, 0};
            const Vec2 s4[4] = {{src.minX(), src.minY()},
                                {src.maxX(), src.minY()},
                                {src.minX(), src.maxY()},
                                {src.maxX(), src.maxY()}};
            const Vec2 d[4] = {s4[0] + shift, s4[1] + shift, s4[2] + shift, s4[3] + shift};
            m_picture.drawQuad(r, toWorld, d, s4);
        }
    }

    // The old scene turns edge-on by halfway, the new one turns in from edge-on; the zoom kinds
    // also pull back to half size at the middle.
    void flip(Renderer& r, const Affine& toWorld, float p) {
        bool first = p < 0.5f;
        if (!snap(r, first ? m_out.get() : m_in.get())) return cutOver(r, toWorld, p);
        // Width left by the turn: 1 at the start, 0.71 at p = 0.25, 0 at halfway. The absolute
        // value stops the second half from coming out mirrored, as the cosine is negative there.
        const float c = std::fabs(std::cos(kPi * p));
        const TransitionKind k = kind();
        const bool zoom = k == TransitionKind::ZoomFlipX || k == TransitionKind::ZoomFlipY ||
                          k == TransitionKind::ZoomFlipAngular;
        const float z = zoom ? 1 - 0.5f * std::sin(kPi * p) : 1;
        const Vec2 mid{m_w / 2, m_h / 2};
        // The diagonal from bottom-left to top-right is the angular kinds' axis.
        float len = std::sqrt(m_w * m_w + m_h * m_h);
        const Vec2 a = len > 0 ? Vec2{m_w / len, m_h / len} : Vec2{1, 0};
        const Vec2 n{-a.y, a.x};
        auto turn = [&](Vec2 q) {
            Vec2 d = q - mid;
            switch (k) {
                case TransitionKind::FlipX:
                case TransitionKind::ZoomFlipX:
                    d = {d.x * c, d.y};
                    break;
                case TransitionKind::FlipY:
                case TransitionKind::ZoomFlipY:
                    d = {d.x, d.y * c};
                    break;
                default: {
                    // Splits the offset into a part along the axis, which stays, and one across
                    // it, which the turn squeezes.
                    float along = d.x * a.x + d.y * a.y, across = d.x * n.x + d.y * n.y;
                    d = a * along + n * (across * c);
                    break;
                }
            }
            return mid + d * z;
        };
        const Vec2 s4[4] = {{0, 0}, {m_w, 0}, {0, m_h}, {m_w, m_h}};
        // The mapping is linear about the centre, so moving the four corners is enough.
        const Vec2 d[4] = {turn(s4[0]), turn(s4[1]), turn(s4[2]), turn(s4[3])};
        // Edge-on it would shade off the light a little.
        m_picture.drawQuad(r, toWorld, d, s4, 1, 0.6f + 0.4f * c);
    }

    // The old page folds over from the right edge, its back (mirrored, shaded) lying on what is
    // left of it, and uncovers the new scene.
    void pageTurn(Renderer& r, const Affine& toWorld, float p) {
        if (!snap(r, m_out.get())) return cutOver(r, toWorld, p);
        drawScene(m_in.get(), r, toWorld);
        // The fold travels from the right edge to the left: with W = 320 and p = 0.25 it stands at
        // 240.
        const float W = m_w, H = m_h, fold = W * (1 - p);
        m_picture.drawRect(r, toWorld, {0, 0, fold, H});
        // The back is the lifted part reflected about the fold, x to 2 * fold - x: here it covers
        // 160 to 240, with the page's right edge at its left. Beyond halfway it sticks out past
        // the window's left side.
        const Vec2 d[4] = {{2 * fold - W, 0}, {fold, 0}, {2 * fold - W, H}, {fold, H}};
        const Vec2 s4[4] = {{W, 0}, {fold, 0}, {W, H}, {fold, H}};
        if (fold < W) m_picture.drawQuad(r, toWorld, d, s4, 1, 0.75f);
    }

    ScenePicture m_picture;
    std::vector<int> m_rank;  // turn-off order of each tile
    float m_w = 0, m_h = 0;
};

}  // namespace

// The kind is not handed to the new object; the caller must initialise it before drawFrame can
// choose a handler by kind().
TransitionScene* newPictureTransition(TransitionKind kind) {
    int i = int(kind);
    if (i < 0 || i >= kTransitionKindCount) return nullptr;
    return new PictureTransition();
}

}  // namespace sprig::transitions
