#include "XTLayer.h"

#include <cmath>

#include "TovArray.h"

using namespace sprig;

XTLayer::XTLayer()
    : m_swipeMinDistance(30.0f),
      m_swipeMaxTime(500.0f),
      m_longTapTime(2000.0f),
      m_doubleTapWindow(250.0f),
      m_beginPoint(0, 0),
      m_endPoint(0, 0),
      m_moved(false),
      m_startTime(0),
      m_tapCount(0),
      m_swipeDirection(XTTouchDirectionRight) {}

XTLayer::~XTLayer() = default;

int32_t XTLayer::millisecondNow() {
    // The reading wraps every 2^32 ms. Unsigned arithmetic makes the wrap defined; the result is
    // the same bit pattern a wrapping signed computation would give.
    TimeOfDay t = Platform::instance().timeOfDay();
    uint32_t ms = static_cast<uint32_t>(t.seconds) * 1000u + static_cast<uint32_t>(t.microseconds / 1000);
    return static_cast<int32_t>(ms);
}

TovArray* XTLayer::xtAllTouchextromSet(const TouchSet& set) {
    TovArray* all = TovArray::create();
    for (Touch* t : set) all->setObject(t);
    return all;
}

Vec2 XTLayer::touchLocation(const TouchSet& set) const {
    auto* first = static_cast<Touch*>(xtAllTouchextromSet(set)->fetchObject(0));
    // Touch locations are already world points (the view-to-world flip happens at input).
    return convertToNodeSpace(first->location());
}

void XTLayer::touchesBegan(const TouchSet& set, TouchEvent* event) {
    if (set.empty()) return;
    RefPtr<XTLayer> keep(this);  // a hook may remove this layer from its parent
    m_moved = false;
    m_startTime = millisecondNow();
    m_beginPoint = touchLocation(set);
    xtTouchesBegan(m_beginPoint);
    xtTouchesBegan(set, event);
}

void XTLayer::touchesMoved(const TouchSet& set, TouchEvent* event) {
    if (set.empty()) return;
    RefPtr<XTLayer> keep(this);
    m_moved = true;
    Vec2 p = touchLocation(set);
    xtTouchesMoved(p);
    xtTouchesMoved(set, event);
}

void XTLayer::touchesEnded(const TouchSet& set, TouchEvent* event) {
    if (set.empty()) return;
    RefPtr<XTLayer> keep(this);
    // Difference of two wrapping readings, taken modulo 2^32 so that a wrap in between is harmless.
    int32_t elapsed =
        static_cast<int32_t>(static_cast<uint32_t>(millisecondNow()) - static_cast<uint32_t>(m_startTime));
    m_endPoint = touchLocation(set);

    float dx = m_beginPoint.x - m_endPoint.x;
    float dy = m_beginPoint.y - m_endPoint.y;
    Size win = Director::instance().winSize();
    // A release in the same millisecond as its press would divide by zero; the clock cannot tell
    // it from one millisecond.
    double perMs = elapsed > 0 ? double(elapsed) : 1.0;

    // |d / extent * 100| > minimum, cross-multiplied in double so that exactly 30 % of the window
    // is not a swipe (single-precision rounding would make 96 of 320 points come out as 30.000002).
    auto farEnough = [this](float d, float extent) {
        return std::fabs(double(d)) * 100.0 > double(m_swipeMinDistance) * std::fabs(double(extent));
    };
    if (std::fabs(dx) > std::fabs(dy) && farEnough(dx, win.width) && float(elapsed) < m_swipeMaxTime) {
        m_swipeDirection = dx < 0 ? XTTouchDirectionRight : XTTouchDirectionLeft;
        float dist = std::fabs(dx);
        xtSwipeGesture(m_swipeDirection, dist, static_cast<float>(double(dist) / perMs));
    } else if (std::fabs(dx) < std::fabs(dy) && farEnough(dy, win.height) &&
               float(elapsed) < m_swipeMaxTime) {
        m_swipeDirection = dy < 0 ? XTTouchDirectionUp : XTTouchDirectionDown;
        float dist = std::fabs(dy);
        xtSwipeGesture(m_swipeDirection, dist, static_cast<float>(double(dist) / perMs));
    } else if (float(elapsed) >= m_longTapTime) {
        xtLongTapGesture(m_endPoint);
    } else {
        if (m_tapCount == 0) schedule(schedSel(&XTLayer::tapHandler), m_doubleTapWindow / 1000.0f, 1, 0);
        ++m_tapCount;
    }

    xtTouchesEnded(m_endPoint);
    xtTouchesEnded(set, event);
}

void XTLayer::tapHandler(float dt) {
    (void)dt;
    RefPtr<XTLayer> keep(this);
    unschedule(schedSel(&XTLayer::tapHandler));
    if (m_tapCount == 1) {
        m_tapCount = 0;
        if (!m_moved) xtTapGesture(m_endPoint);
    } else if (m_tapCount == 2) {
        m_tapCount = 0;
        xtDoubleTapGesture(m_endPoint);
    } else {
        m_tapCount = 0;
    }
}

void XTLayer::xtTouchesBegan(const TouchSet& set, TouchEvent* event) {
    (void)set;
    (void)event;
}
void XTLayer::xtTouchesMoved(const TouchSet& set, TouchEvent* event) {
    (void)set;
    (void)event;
}
void XTLayer::xtTouchesEnded(const TouchSet& set, TouchEvent* event) {
    (void)set;
    (void)event;
}
void XTLayer::xtTouchesBegan(Vec2 point) { (void)point; }
void XTLayer::xtTouchesMoved(Vec2 point) { (void)point; }
void XTLayer::xtTouchesEnded(Vec2 point) { (void)point; }
void XTLayer::xtTapGesture(Vec2 point) { (void)point; }
void XTLayer::xtDoubleTapGesture(Vec2 point) { (void)point; }
void XTLayer::xtLongTapGesture(Vec2 point) { (void)point; }
void XTLayer::xtSwipeGesture(XTTouchDirection direction, float distance, float speed) {
    (void)direction;
    (void)distance;
    (void)speed;
}
