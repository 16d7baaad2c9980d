/*
 * Draws the uncovered part of a sprite as geometry of its own instead of drawing the sprite node.
 * The setters clamp the percentage and midpoint, draw picks the bar or the radial path, and both
 * work in 0..1 of the content size. vertexAt then turns each such point into a world position, a
 * texture coordinate and a tinted colour.
 */
#include "TovProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sprig/Renderer.h"

using namespace sprig;

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

TovProgressTimer* TovProgressTimer::create(Sprite* sprite) {
    auto* t = new TovProgressTimer();
    t->initWithSprite(sprite);
    t->autorelease();
    return t;
}

bool TovProgressTimer::initWithSprite(Sprite* sprite) {
    setSprite(sprite);
    return true;
}

void TovProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    // Without a sprite the size drops to zero, so the node takes up no space.
    setContentSize(sprite ? sprite->contentSize() : Size{});
}

void TovProgressTimer::setPercentage(float percent) {
    // NaN counts as empty rather than spreading into the geometry.
    m_percentage = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void TovProgressTimer::setMidpoint(Vec2 m) { m_midpoint = {clamp01(m.x), clamp01(m.y)}; }

// For example, midpoint (1, 1), rate (1, 0) and 25 percent give half sizes of 0.125 and 0.5. The x
// range 0.875..1.125 is pushed back to 0.75..1 and the y range 0.5..1.5 to 0..1, so the right
// quarter shows at full height.
Rect TovProgressTimer::barRect() const {
    float alpha = m_percentage / 100.0f;
    // Each axis shows (1 - rate) + alpha * rate of its length, centred on the midpoint and then
    // pushed back inside the content where it sticks out.
    float halfW = ((1.0f - m_barChangeRate.x) + alpha * m_barChangeRate.x) * 0.5f;
    float halfH = ((1.0f - m_barChangeRate.y) + alpha * m_barChangeRate.y) * 0.5f;
    float x0 = m_midpoint.x - halfW, x1 = m_midpoint.x + halfW;
    float y0 = m_midpoint.y - halfH, y1 = m_midpoint.y + halfH;
    if (x0 < 0) { x1 -= x0; x0 = 0; }
    if (x1 > 1) { x0 -= x1 - 1; x1 = 1; }
    if (y0 < 0) { y1 -= y0; y0 = 0; }
    if (y1 > 1) { y0 -= y1 - 1; y1 = 1; }
    x0 = clamp01(x0);
    y0 = clamp01(y0);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vertex TovProgressTimer::vertexAt(const Affine& toWorld, float nx, float ny) const {
    const Texture* tex = m_sprite->texture();
    Rect px = m_sprite->textureRect();
    float tw = tex ? float(tex->pixelsWide()) : 1.0f, th = tex ? float(tex->pixelsHigh()) : 1.0f;
    float tx = m_sprite->isFlipX() ? 1.0f - nx : nx;
    float ty = m_sprite->isFlipY() ? 1.0f - ny : ny;
    Vec2 p = toWorld.apply({nx * m_contentSize.width, ny * m_contentSize.height});
    uint8_t a = m_sprite->opacity();
    bool pm = !tex || tex->hasPremultipliedAlpha();
    // Premultiplied textures need the tint scaled by opacity as well; adding 127 rounds to the
    // nearest value. Channel 200 at opacity 128 gives 25727 / 255, which is 100.
    auto ch = [&](uint8_t c) { return pm ? uint8_t((c * a + 127) / 255) : c; };
    Color3B c = m_sprite->color();
    return {p.x, p.y, (px.origin.x + tx * px.size.width) / tw, (px.origin.y + (1.0f - ty) * px.size.height) / th,
            ch(c.r), ch(c.g), ch(c.b), a};
}

void TovProgressTimer::draw(Renderer& r, const Affine& toWorld) {
    // vertexAt and the two drawing paths use m_sprite without testing it, so this check has to
    // come first.
    if (!m_sprite || !m_sprite->texture() || m_percentage <= 0) return;
    if (m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    if (m_type == Type::Bar)
        drawBar(r, toWorld);
    else
        drawRadial(r, toWorld);
}

void TovProgressTimer::drawBar(Renderer& r, const Affine& toWorld) const {
    Rect b = barRect();
    if (b.size.width <= 0 || b.size.height <= 0) return;
    Vertex q[4] = {vertexAt(toWorld, b.minX(), b.minY()), vertexAt(toWorld, b.maxX(), b.minY()),
                   vertexAt(toWorld, b.minX(), b.maxY()), vertexAt(toWorld, b.maxX(), b.maxY())};
    r.drawQuad(m_sprite->texture(), m_sprite->blendFunc(), q);
}

void TovProgressTimer::drawRadial(Renderer& r, const Affine& toWorld) const {
    const Vec2 m = m_midpoint;
    const float sweep = kTwoPi * m_percentage / 100.0f;
    // Where the ray from the midpoint at angle a (clockwise from straight up) leaves the content.
    auto edge = [&](float a) {
        // Sine drives x and cosine drives y because the angle starts at straight up and runs
        // clockwise. The smallest t is the first side the ray meets; a side almost parallel to the
        // ray is left out, which avoids dividing by nearly zero.
        float dx = std::sin(a), dy = std::cos(a), t = 1e9f;
        if (dx > 1e-6f) t = std::min(t, (1.0f - m.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -m.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1.0f - m.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -m.y / dy);
        return Vec2{clamp01(m.x + t * dx), clamp01(m.y + t * dy)};
    };
    struct Corner {
        float angle;
        Vec2 p;
    };
    std::vector<Corner> corners;
    for (Vec2 c : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        float a = std::atan2(c.x - m.x, c.y - m.y);
        if (a < 0) a += kTwoPi;
        // A corner at angle 0 is already given by edge(0), and a corner lying on the midpoint also
        // yields 0, so both are left out.
        if (a > 0 && a < sweep) corners.push_back({a, c});
    }
    // The fan joins neighbouring points, so the corners have to follow the sweep; the loop above
    // lists them in a fixed order that need not match for every midpoint.
    std::sort(corners.begin(), corners.end(), [](const Corner& x, const Corner& y) { return x.angle < y.angle; });

    // With a centred midpoint and 25 percent the sweep is 90 degrees and the fan is the centre,
    // (0.5, 1), the corner (1, 1) and (1, 0.5): two triangles that cover the upper right quarter.
    std::vector<Vec2> fan{m, edge(0)};
    for (const Corner& c : corners) fan.push_back(c.p);
    fan.push_back(edge(sweep));
    std::vector<Vertex> v;
    for (Vec2 p : fan) v.push_back(vertexAt(toWorld, p.x, p.y));
    std::vector<uint16_t> idx;
    for (uint16_t i = 1; i + 1 < uint16_t(v.size()); ++i) idx.insert(idx.end(), {0, i, uint16_t(i + 1)});
    r.drawTriangles(m_sprite->texture(), m_sprite->blendFunc(), v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void TovProgressTimer::describe(NodeDescription& d) const {
    if (m_sprite) d.image = m_sprite->imageName();
}
