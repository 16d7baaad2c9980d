// Shows part of a sprite: a radial sweep from 12 o'clock or a bar, by a percentage.
#pragma once
#include "sprig/Node.h"
#include "sprig/Sprite.h"

namespace sprig {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    using Type = ProgressTimerType;

    // sprite may be null (draws nothing until one is set). Autoreleased.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    // The timer shows the sprite's texture rectangle, colour and opacity; the sprite's own
    // transform is not used. Content size follows the sprite.
    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return m_sprite.get(); }
    void setType(ProgressTimerType t) { m_type = t; }
    ProgressTimerType type() const { return m_type; }
    // 0..100, clamped; a non-finite value counts as 0. Virtual so that a timer can react to the
    // percentage it is given (a multi-state timer changes its sprite).
    virtual void setPercentage(float p);
    float percentage() const { return m_percentage; }
    // Radial: the centre of the sweep. Bar: the point the bar grows from. 0..1 of the content
    // size, clamped.
    void setMidpoint(Vec2 m);
    Vec2 midpoint() const { return m_midpoint; }
    // Bar only: how much each axis follows the percentage (0 = always full, 1 = fully).
    void setBarChangeRate(Vec2 r) { m_barChangeRate = r; }
    Vec2 barChangeRate() const { return m_barChangeRate; }
    // Radial: counter-clockwise. Bar: grows from the mirrored midpoint.
    void setReverseDirection(bool b) { m_reverse = b; }
    bool isReverseDirection() const { return m_reverse; }

    // Passed on to the sprite, whose colour and opacity are what shows.
    void setOpacity(uint8_t o) override;
    void setColor(Color3B c) override;

    // Bar only: the uncovered part, in 0..1 of the content size (y up), as draw() shows it.
    Rect barRect() const;

    void draw(Renderer& r, const Affine& toWorld) override;
    const char* typeName() const override { return "ProgressTimer"; }
    void describe(NodeDescription& d) const override;

    ProgressTimer() { m_anchor = {0.5f, 0.5f}; }

private:
    RefPtr<Sprite> m_sprite;
    ProgressTimerType m_type = ProgressTimerType::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
};

}  // namespace sprig
