/*
 * Draws part of a sprite to show progress, either as a bar or as a pie slice swept around a
 * midpoint. Shapes are worked out in the unit square, then mapped to world positions and texture
 * coordinates through the sprite's own quad. The sprite is not added as a child, so the setters
 * hand opacity and colour on to it.
 */
#include "sprig/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace sprig {

namespace {
constexpr float kTwoPi = 6.28318530717959f;
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* t = new ProgressTimer();
    t->initWithSprite(sprite);
    t->autorelease();
    return t;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    setContentSize(sprite ? sprite->contentSize() : Size{});
}

void ProgressTimer::setPercentage(float p) {
    // NaN would pass through clamp, so it becomes 0, and so does infinity; 150 becomes 100.
    m_percentage = std::isfinite(p) ? std::clamp(p, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 m) {
    m_midpoint = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressTimer::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (m_sprite) m_sprite->setOpacity(o);
}

void ProgressTimer::setColor(Color3B c) {
    Node::setColor(c);
    if (m_sprite) m_sprite->setColor(c);
}

void ProgressTimer::describe(NodeDescription& d) const {
    if (m_sprite) d.image = m_sprite->imageName();
}

Rect ProgressTimer::barRect() const {
    const float alpha = m_percentage / 100;
    Vec2 mid = m_reverse ? Vec2{1 - m_midpoint.x, 1 - m_midpoint.y} : m_midpoint;
    // Half the extent on each axis: the full side where the rate is 0, alpha of it where 1.
    Vec2 half{((1 - m_barChangeRate.x) + alpha * m_barChangeRate.x) * 0.5f,
              ((1 - m_barChangeRate.y) + alpha * m_barChangeRate.y) * 0.5f};
    // At 25 percent with midpoint 0, 0.5 and rate 1, 0 the x range is -0.125 to 0.125 and slides
    // to 0 to 0.25, filling from the left. Reversed, the midpoint is 1, 0.5, and 0.875 to 1.125
    // slides to 0.75 to 1.
    float lo[2] = {mid.x - half.x, mid.y - half.y}, hi[2] = {mid.x + half.x, mid.y + half.y};
    for (int k = 0; k < 2; ++k) {  // slide the bar back inside the sprite, keeping its length
        if (lo[k] < 0) hi[k] -= lo[k], lo[k] = 0;
        if (hi[k] > 1) lo[k] -= hi[k] - 1, hi[k] = 1;
        lo[k] = std::max(lo[k], 0.0f);
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

void ProgressTimer::draw(Renderer& r, const Affine& toWorld) {
    if (!m_sprite || !m_sprite->texture() || m_percentage <= 0) return;
    const Size size = m_sprite->contentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // The sprite's corners in its own space carry its texture coordinates, flips and colour; every
    // point of the shape interpolates them.
    Vertex corner[4];
    m_sprite->fillQuad(Affine{}, corner);
    auto at = [&](Vec2 f) {
        auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
        // The corners run 0,0 then 1,0 then 0,1 then 1,1, so x blends within each pair and y
        // between the pairs.
        float u = lerp(lerp(corner[0].u, corner[1].u, f.x), lerp(corner[2].u, corner[3].u, f.x), f.y);
        float v = lerp(lerp(corner[0].v, corner[1].v, f.x), lerp(corner[2].v, corner[3].v, f.x), f.y);
        Vec2 p = toWorld.apply({f.x * size.width, f.y * size.height});
        return Vertex{p.x, p.y, u, v, corner[0].r, corner[0].g, corner[0].b, corner[0].a};
    };

    const float alpha = m_percentage / 100;
    // The pie needs at most 7 vertices (midpoint, top, four corners, end) and 15 indices, so both
    // arrays have room.
    Vertex v[8];
    uint16_t idx[18];
    int nv = 0, ni = 0;
    if (m_type == ProgressTimerType::Bar) {
        const Rect b = barRect();
        const float lo[2] = {b.minX(), b.minY()}, hi[2] = {b.maxX(), b.maxY()};
        v[0] = at({lo[0], lo[1]});
        v[1] = at({hi[0], lo[1]});
        v[2] = at({lo[0], hi[1]});
        v[3] = at({hi[0], hi[1]});
        nv = 4;
        const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
        std::copy(quad, quad + 6, idx);
        ni = 6;
    } else {
        const Vec2 m = m_midpoint;
        const float dirSign = m_reverse ? -1.0f : 1.0f;
        // Angle of a point seen from the midpoint, clockwise (counter-clockwise when reversed)
        // from 12 o'clock, in [0, 2π).
        auto angleOf = [&](Vec2 p) {
            float a = std::atan2(dirSign * (p.x - m.x), p.y - m.y);
            return a < 0 ? a + kTwoPi : a;
        };
        const float sweep = std::min(alpha, 1.0f) * kTwoPi;
        v[nv++] = at(m);
        v[nv++] = at({m.x, 1});
        Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
        std::sort(corners, corners + 4, [&](Vec2 a, Vec2 b) { return angleOf(a) < angleOf(b); });
        for (Vec2 c : corners) {
            float a = angleOf(c);
            // A corner at angle 0 lies on the starting edge, which v[1] already covers. From a
            // central midpoint the corners sit at 45, 135, 225 and 315 degrees, so 50 percent
            // takes the first two and ends at 0.5, 0.
            if (a > 0 && a < sweep) v[nv++] = at(c);
        }
        // Where the sweep's edge leaves the unit square.
        Vec2 d{dirSign * std::sin(sweep), std::cos(sweep)};
        float t = 1e9f;
        // The nearest side along the ray wins. Components near zero are skipped to avoid dividing
        // by them: at 25 percent from the centre d.y is about 0, so d.x alone gives t = 0.5 and
        // the end 1, 0.5.
        if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
        Vec2 end{std::clamp(m.x + d.x * t, 0.0f, 1.0f), std::clamp(m.y + d.y * t, 0.0f, 1.0f)};
        v[nv++] = at(end);
        // A fan around the midpoint: nv vertices give nv - 2 triangles.
        for (int i = 1; i + 1 < nv; ++i) {
            idx[ni++] = 0;
            idx[ni++] = uint16_t(i);
            idx[ni++] = uint16_t(i + 1);
        }
    }
    r.drawTriangles(m_sprite->texture(), m_sprite->blendFunc(), v, nv, idx, ni);
}

}  // namespace sprig
