// A progress timer: shows the part of a sprite that a percentage uncovers, as a bar or as a
// clockwise sweep from 12 o'clock. The engine has no such node, so the toolkit carries this one;
// it draws with its sprite's texture, rectangle, colour, opacity and blend.
#pragma once
#include "sprig/Node.h"
#include "sprig/Sprite.h"

class TovProgressTimer : public sprig::Node {
public:
    enum class Type { Radial, Bar };

    // Autoreleased.
    static TovProgressTimer* create(sprig::Sprite* sprite);
    bool initWithSprite(sprig::Sprite* sprite);

    // The timer retains its sprite and takes over its content size. The sprite is not a child.
    void setSprite(sprig::Sprite* sprite);
    sprig::Sprite* sprite() const { return m_sprite.get(); }
    void setType(Type t) { m_type = t; }
    Type type() const { return m_type; }
    // Clamped to 0..100.
    virtual void setPercentage(float percent);
    float percentage() const { return m_percentage; }
    // Bar: where the bar grows from; radial: the centre of the sweep. 0..1 of the content size.
    void setMidpoint(sprig::Vec2 m);
    sprig::Vec2 midpoint() const { return m_midpoint; }
    // Bar only: how much each axis follows the percentage (0 = always whole, 1 = follows it).
    void setBarChangeRate(sprig::Vec2 r) { m_barChangeRate = r; }
    sprig::Vec2 barChangeRate() const { return m_barChangeRate; }

    // The uncovered part of a bar, in 0..1 of the content size (y up).
    sprig::Rect barRect() const;

    void draw(sprig::Renderer& r, const sprig::Affine& toWorld) override;
    const char* typeName() const override { return "ProgressTimer"; }
    void describe(sprig::NodeDescription& d) const override;

    TovProgressTimer() { m_anchor = {0.5f, 0.5f}; }

private:
    // Vertex for a point in 0..1 of the content size.
    sprig::Vertex vertexAt(const sprig::Affine& toWorld, float nx, float ny) const;
    void drawBar(sprig::Renderer& r, const sprig::Affine& toWorld) const;
    void drawRadial(sprig::Renderer& r, const sprig::Affine& toWorld) const;

    sprig::RefPtr<sprig::Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    sprig::Vec2 m_midpoint{0.5f, 0.5f};
    sprig::Vec2 m_barChangeRate{1.0f, 1.0f};
};
