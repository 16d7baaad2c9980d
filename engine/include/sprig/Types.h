// Value types shared by the whole engine: points, sizes, rectangles, colours, 2-D transforms.
// Units are points; world space has its origin bottom-left with y up.
#pragma once
#include <cmath>
#include <cstdint>

namespace sprig {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so two positions reached by different
    // arithmetic can differ in the last bit and count as unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The origin is the corner with the smallest x and y, which holds only while width and height are
// not negative. With a negative width maxX() falls below minX() and containsPoint() is false for
// every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    // Edges count as inside, as touch hit tests expect.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Tests for a gap on either axis and negates it. Rects that only share an edge intersect, in
    // line with containsPoint(): (0, 0, 10, 10) and (10, 0, 5, 5) do, since 10 < 10 is false.
    bool intersectsRect(const Rect& r) const {
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Starts as all zeros, unlike the byte colours above, which start as white.
struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
};

// GL blend factors by their GL enum numbers (particle files store them that way).
struct BlendFunc {
    // These defaults are the same pair that premultiplied() returns.
    uint32_t src = 1;       // GL_ONE
    uint32_t dst = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr uint32_t ZERO = 0, ONE = 1, SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303,
                              DST_ALPHA = 0x0304, ONE_MINUS_DST_ALPHA = 0x0305, SRC_COLOR = 0x0300,
                              ONE_MINUS_SRC_COLOR = 0x0301, DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307;
    // For colours already multiplied by their alpha: the source is added as it is, and only the
    // destination is dimmed. Using straight() on such colours would apply alpha twice and darken
    // soft edges.
    static constexpr BlendFunc premultiplied() { return {ONE, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc straight() { return {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}; }
    // Leaves the destination at full strength, so overlapping sprites brighten each other.
    static constexpr BlendFunc additive() { return {SRC_ALPHA, ONE}; }
};

// 2-D affine transform: | a c tx |
//                       | b d ty |
struct Affine {
    // The defaults are the identity. Brace initialisers run down the columns of the matrix above,
    // so the second value is b, not c.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: translate(10, 0) * scale(2, 2) takes (1, 1) to (2, 2) and then to (12,
        // 2), while scale(2, 2) * translate(10, 0) takes it to (22, 2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse;
        // the identity is returned instead of dividing by zero.
        if (det == 0) return {};
        float id = 1.0f / det;
        // The last two terms undo the translation after the linear part is inverted. For scale 2
        // with tx 10, det is 4, the scale becomes 0.5 and tx becomes -5, so (12, 2) goes back to
        // (1, 1).
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    Rect applyRect(const Rect& r) const;
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation by deg degrees in a y-up space.
    static Affine rotate(float deg) {
        float r = deg * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        // The sign of sn makes the turn clockwise: at 90 degrees cs is about 0 and sn is 1, so (1,
        // 0) goes to (0, -1).
        return {cs, -sn, sn, cs, 0, 0};
    }
};

// Gives the axis-aligned box around the transformed rect, which after a rotation is larger than
// the shape itself. All four corners are needed because a rotation or a negative scale can make
// any of them the extreme one: scale(-1, 1) turns (0, 0, 10, 5) into (-10, 0, 10, 5).
inline Rect Affine::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::fmin(x0, q.x);
        x1 = std::fmax(x1, q.x);
        y0 = std::fmin(y0, q.y);
        y1 = std::fmax(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace sprig
