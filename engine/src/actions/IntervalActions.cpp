// Interval actions that change one property of their target over time.
#include "sprig/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "sprig/Log.h"
#include "sprig/Node.h"
#include "sprig/Scheduler.h"
#include "sprig/Sprite.h"

namespace sprig {

namespace {
// Eased progress may overshoot 0..1; converting an out-of-range float to an integer is undefined,
// so colour channels are clamped first.
uint8_t channel(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); }
}  // namespace

DelayTime* DelayTime::create(float d) { return createAutoreleased<DelayTime>(d); }

// --- move ------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float d, Vec2 delta) { return createAutoreleased<MoveBy>(d, delta); }
// Only the delta is known here; the start and end points wait for startWithTarget().
bool MoveBy::init(float d, Vec2 delta) {
    m_delta = delta;
    return initWithDuration(d);
}
// Reads the position when the action starts, not when it is created, so a second run moves on from
// wherever the node is by then. target must not be null.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->position();
    m_end = m_start + m_delta;
}
void MoveBy::update(float t) {
    // The stored end point is used at t == 1 because start + (end - start) can miss the end by a
    // rounding error, which would show in MoveTo. Eased values outside 0..1 simply carry on along
    // the line.
    if (m_target) m_target->setPosition(t == 1 ? m_end : m_start + m_delta * t);
}

MoveTo* MoveTo::create(float d, Vec2 p) { return createAutoreleased<MoveTo>(d, p); }
bool MoveTo::init(float d, Vec2 p) {
    m_to = p;
    // The delta is a placeholder, since it depends on a start position that is not known yet.
    return MoveBy::init(d, {});
}
// The base call has to come first because it records m_start; the delta and end it leaves behind
// are then replaced. From x = 10 to x = 30 the delta becomes 20, so t = 0.5 gives x = 20.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_to - m_start;
    m_end = m_to;
}

// --- scale -----------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float d, float s) { return createAutoreleased<ScaleTo>(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return createAutoreleased<ScaleTo>(d, sx, sy); }
// The arguments are kept apart from m_endX and m_endY so that ScaleBy can read the same two
// numbers as factors instead of final scales.
bool ScaleTo::init(float d, float sx, float sy) {
    m_argX = sx;
    m_argY = sy;
    return initWithDuration(d);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->scaleX();
    m_startY = target->scaleY();
    m_endX = m_argX;
    m_endY = m_argY;
}
void ScaleTo::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
        return;
    }
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float d, float s) { return createAutoreleased<ScaleBy>(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) { return createAutoreleased<ScaleBy>(d, sx, sy); }
// Turns the factors into end scales once the base has read the start scales; update() is then
// shared with ScaleTo. A start of 2 with factor 1.5 ends at 3 and passes 2.5 halfway. An axis that
// starts at 0 stays at 0.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_argX;
    m_endY = m_startY * m_argY;
}

// --- rotate ----------------------------------------------------------------------------------

RotateBy* RotateBy::create(float d, float deg) { return createAutoreleased<RotateBy>(d, deg); }
bool RotateBy::init(float d, float deg) {
    m_angle = deg;
    return initWithDuration(d);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->rotation();
}
// The angle is not wrapped, so 720 degrees really makes two turns.
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_angle * t);
}

RotateTo* RotateTo::create(float d, float deg) { return createAutoreleased<RotateTo>(d, deg); }
bool RotateTo::init(float d, float deg) {
    m_end = deg;
    return initWithDuration(d);
}
// Picks the shorter way round. From 350 to 10 the remainder is -340, which folds to +20; m_start
// becomes -10 and the node turns from -10 to 10 instead of unwinding 340 degrees.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    float diff = std::fmod(m_end - target->rotation(), 360.0f);  // (-360, 360)
    // Together the two folds leave a difference above -180 and up to 180, so an exact half turn
    // goes in the positive direction whichever sign it came with.
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    m_diff = diff;
    // Start from the angle that is the same turn as the current one and reaches m_end exactly.
    m_start = m_end - diff;
}
void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(t == 1 ? m_end : m_start + m_diff * t);
}

// --- jump ------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(d, delta, height, jumps);
}
bool JumpBy::init(float d, Vec2 delta, float height, int jumps) {
    m_delta = delta;
    m_height = height;
    // A negative count becomes 0, which leaves u and the lift at 0 and turns the jump into a
    // straight move.
    m_jumps = std::max(0, jumps);
    return initWithDuration(d);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->position();
    m_end = m_start + m_delta;
}
void JumpBy::update(float t) {
    if (!m_target) return;
    if (t == 1) {
        m_target->setPosition(m_end);
        return;
    }
    // The whole part of u counts finished jumps and f is the progress within the current one. The
    // parabola 4f(1 - f) is 0 at both ends and 1 in the middle: with 2 jumps, t = 0.25 gives f =
    // 0.5 and the full height, and t = 0.5 gives f = 0, a landing.
    double u = double(t) * m_jumps;
    double f = u - std::floor(u);
    float lift = float(m_height * 4 * f * (1 - f));
    m_target->setPosition({m_start.x + m_delta.x * t, m_start.y + m_delta.y * t + lift});
}

JumpTo* JumpTo::create(float d, Vec2 p, float height, int jumps) {
    return createAutoreleased<JumpTo>(d, p, height, jumps);
}
bool JumpTo::init(float d, Vec2 p, float height, int jumps) {
    m_to = p;
    return JumpBy::init(d, {}, height, jumps);
}
// As in MoveTo, the base records the start first and the real delta follows from it. Height and
// jump count do not depend on the start.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_to - m_start;
    m_end = m_to;
}

// --- opacity and colour ----------------------------------------------------------------------

FadeIn* FadeIn::create(float d) { return createAutoreleased<FadeIn>(d); }
// Runs from 0 whatever the node's opacity was, so a node that is already visible drops to
// transparent at the first update. Halfway, 127.5 rounds to 128.
void FadeIn::update(float t) {
    if (m_target) m_target->setOpacity(channel(255 * t));
}

FadeOut* FadeOut::create(float d) { return createAutoreleased<FadeOut>(d); }
// Runs from 255 down to 0, so a half-transparent node jumps to opaque first; FadeTo is the one
// that starts from the current opacity.
void FadeOut::update(float t) {
    if (m_target) m_target->setOpacity(channel(255 * (1 - t)));
}

FadeTo* FadeTo::create(float d, uint8_t opacity) { return createAutoreleased<FadeTo>(d, opacity); }
bool FadeTo::init(float d, uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(d);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->opacity();
}
// Blends from the opacity read at the start: from 200 to 100, t = 0.25 gives 175.
void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(channel(m_from + (float(m_to) - m_from) * t));
}

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return createAutoreleased<TintTo>(d, Color3B{r, g, b});
}
bool TintTo::init(float d, Color3B to) {
    m_to = to;
    return initWithDuration(d);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->color();
}
void TintTo::update(float t) {
    if (!m_target) return;
    // The difference is taken in float, so a falling channel gets a negative step instead of
    // wrapping.
    auto mix = [t](uint8_t a, uint8_t b) { return channel(a + (float(b) - a) * t); };
    m_target->setColor({mix(m_from.r, m_to.r), mix(m_from.g, m_to.g), mix(m_from.b, m_to.b)});
}

TintBy* TintBy::create(float d, int16_t dr, int16_t dg, int16_t db) {
    return createAutoreleased<TintBy>(d, dr, dg, db);
}
bool TintBy::init(float d, int16_t dr, int16_t dg, int16_t db) {
    m_dr = dr;
    m_dg = dg;
    m_db = db;
    return initWithDuration(d);
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->color();
}
// Each update works from the colour saved at the start, so the clamping does not build up. A
// channel at 200 with an offset of +100 reaches 255 at t = 0.55 and stays there.
void TintBy::update(float t) {
    if (!m_target) return;
    m_target->setColor(
        {channel(m_from.r + m_dr * t), channel(m_from.g + m_dg * t), channel(m_from.b + m_db * t)});
}

// --- frame animation -------------------------------------------------------------------------

Animate* Animate::create(const std::vector<SpriteFrame*>& frames, float delay) {
    return createAutoreleased<Animate>(frames, delay);
}
// The duration is the delay times the number of frames: 4 frames of 0.25 s last 1 s. A negative
// delay counts as 0, and an empty list gives a duration of 0.
bool Animate::init(const std::vector<SpriteFrame*>& frames, float delay) {
    m_frames.assign(frames.begin(), frames.end());
    return initWithDuration(std::max(0.0f, delay) * float(frames.size()));
}
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    if (!m_sprite && target) {
        static bool reported = false;
        if (!reported) logLine("ACTION: Animate runs on sprites only; ignored on a %s", target->typeName());
        reported = true;
    }
    // No index equals -1, so the first update after a start sets a frame even when it is frame 0
    // again.
    m_shown = -1;
}
void Animate::update(float t) {
    if (!m_sprite || !m_target || m_frames.empty()) return;
    const int n = int(m_frames.size());
    // The last frame holds from t = 1 on, also when easing overshoots.
    int index = n - 1;
    if (t < 1) {
        // A frame boundary within the scheduler's margin counts as reached, like every deadline.
        double slack = m_duration > 0 ? std::min(0.5, double(Scheduler::kEpsilon) * n / m_duration) : 0;
        // With 4 frames, t = 0.5 gives 2, so frame 2 is up as its time begins. The slack is the
        // margin measured in frames, capped at half a frame so that very short frames are not
        // skipped by it.
        double f = std::floor(double(t) * n + slack);
        // The limits are tested on the double, before the conversion, so a value outside the range
        // of int is never cast.
        index = f <= 0 ? 0 : f >= n - 1 ? n - 1 : int(f);
    }
    // Sets the sprite's frame on a change of index only. A frame set from elsewhere therefore
    // stays until the next boundary.
    if (index == m_shown) return;
    m_shown = index;
    // A null entry leaves the previous picture up for its share of the time.
    if (SpriteFrame* frame = m_frames[size_t(index)].get()) m_sprite->setDisplayFrame(frame);
}

}  // namespace sprig
