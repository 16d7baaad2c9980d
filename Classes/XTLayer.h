// The base of every scene layer in which the character is touched: turns the all-at-once touch
// stream into tap, double-tap, long-tap and swipe callbacks. Subclasses override the xt* hooks,
// never the engine's touch handlers, and enable touches themselves in their init step.
#pragma once
#include <cstdint>

#include "sprig/Sprig.h"

class TovArray;

class XTLayer : public sprig::Layer {
public:
    // Finger movement of a swipe, y growing upward.
    enum XTTouchDirection : int {
        XTTouchDirectionRight = 0,
        XTTouchDirectionLeft = 1,
        XTTouchDirectionDown = 2,
        XTTouchDirectionUp = 3,
    };

    XTLayer();
    ~XTLayer() override;

    // Engine handlers (all-at-once mode). Cancelled keeps the engine layer's behaviour: nothing.
    void touchesBegan(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void touchesMoved(const sprig::TouchSet& set, sprig::TouchEvent* event) override;
    void touchesEnded(const sprig::TouchSet& set, sprig::TouchEvent* event) override;

    // Hooks, called in this order for each event: the point form, then the set form. The set and
    // event are the engine's, passed through unchanged; points are in this layer's node space.
    virtual void xtTouchesBegan(const sprig::TouchSet& set, sprig::TouchEvent* event);
    virtual void xtTouchesMoved(const sprig::TouchSet& set, sprig::TouchEvent* event);
    virtual void xtTouchesEnded(const sprig::TouchSet& set, sprig::TouchEvent* event);
    virtual void xtTouchesBegan(sprig::Vec2 point);
    virtual void xtTouchesMoved(sprig::Vec2 point);
    virtual void xtTouchesEnded(sprig::Vec2 point);
    virtual void xtTapGesture(sprig::Vec2 point);
    virtual void xtDoubleTapGesture(sprig::Vec2 point);
    virtual void xtLongTapGesture(sprig::Vec2 point);
    // distance in points, speed in points per millisecond.
    virtual void xtSwipeGesture(XTTouchDirection direction, float distance, float speed);

    // Milliseconds of the engine's time of day, modulo 2^32 (only differences are meaningful).
    static int32_t millisecondNow();
    // A new autoreleased array of every touch of the set, in the set's order; element 0 is the
    // touch an event is about.
    static TovArray* xtAllTouchextromSet(const sprig::TouchSet& set);
    // Resolves a tap or double tap once the double-tap window has closed; dt is ignored.
    void tapHandler(float dt);

protected:
    // First touch of the set in this layer's node space.
    sprig::Vec2 touchLocation(const sprig::TouchSet& set) const;

    float m_swipeMinDistance;  // percent of the window's width or height; strictly more swipes
    float m_swipeMaxTime;      // ms; a swipe must take strictly less
    float m_longTapTime;       // ms; held this long or longer ends as a long tap
    float m_doubleTapWindow;   // ms after the first release in which releases are counted
    sprig::Vec2 m_beginPoint;
    sprig::Vec2 m_endPoint;  // also the point that tap, double tap and long tap report
    bool m_moved;
    int32_t m_startTime;
    int32_t m_tapCount;
    XTTouchDirection m_swipeDirection;
};
