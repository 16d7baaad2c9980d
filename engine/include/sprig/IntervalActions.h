// Interval actions: delay, move, scale, rotate, jump, fade, tint and frame animation. Durations are
// seconds, angles degrees clockwise, positions points in the parent's space.
//
// Creators return autoreleased actions, or null (with a log line) when a required inner action is
// missing. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "sprig/Action.h"
#include "sprig/Ref.h"
#include "sprig/Types.h"

namespace sprig {

class Node;
class Sprite;
class SpriteFrame;

// ============================================================================================
// Interval actions. "To" actions read the target's value when they start; "by" actions add to
// the value they started from.
// ============================================================================================

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta, m_start, m_end;  // m_end: where t = 1 lands, exactly
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

protected:
    Vec2 m_to;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_argX = 1, m_argY = 1;  // the scale to reach, or for ScaleBy the factors
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_angle = 0, m_start = 0;
};

// Turns the short way (the difference brought into (-180, 180]) and ends on exactly the angle
// asked for; it may renumber the start angle by whole turns, which looks the same.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // The turn that startWithTarget chose, for inspection.
    float turn() const { return m_diff; }

protected:
    float m_end = 0, m_start = 0, m_diff = 0;
};

// x = start + dx t; y = start + dy t + height 4 f (1 - f), f the fraction of t * jumps.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    bool init(float duration, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta, m_start, m_end;
    float m_height = 0;
    int m_jumps = 1;
};

// Works the delta out when it starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    bool init(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;

protected:
    Vec2 m_to;
};

// Opacity 0 -> 255 whatever the node showed before.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override;
};

// Opacity 255 -> 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override;
};

// From the opacity the node has when the action starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_to = 255, m_from = 255;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B m_to, m_from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

// Frame animation of a sprite: frame i of n shows from t = i / n, each for delayPerFrame
// seconds; the last frame stays when it ends. A null entry keeps the previous frame showing for
// its slot (a missing image costs its picture, not the timing). Frames are retained.
class Animate : public ActionInterval {
public:
    static Animate* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    size_t frameCount() const { return m_frames.size(); }
    // Index of the frame last shown since the start, -1 before the first.
    int shownFrame() const { return m_shown; }

protected:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    Sprite* m_sprite = nullptr;  // the target when it is a sprite
    int m_shown = -1;
};

}  // namespace sprig
