// Which finger a stroke belongs to. Children hold a tablet with both hands and touch with several
// fingers at once; a stroke that holds something (a kit tool, a grab, the face following the
// finger) belongs to the finger that began it. While it is held, every other finger's touches are
// left out of the stroke: they neither move what it holds nor end it. Only the stroke's own
// finger lifting, or the system cancelling that finger, ends it. With no stroke held every touch
// goes through as it comes, so one finger plays as it always did.
//
//   bool held = heldTool() != nullptr;           // what the layer's strokes can hold
//   if (!stroke.admitsBegan(set, held)) return;   // xtTouchesBegan: another finger's touch
//   ... the touch began ...
//   stroke.began(set, heldTool() != nullptr);    // this finger holds it now (or nothing is held)
//   Touch* t = stroke.moved(set, held);           // xtTouchesMoved: the stroke's touch, or null
//   if (!stroke.ends(set, held)) return;          // xtTouchesEnded: not this stroke's end
//
// Main thread only; the layer keeps one for its touch pipeline.
#pragma once
#include "sprig/Touch.h"

class StrokeFinger {
public:
    // A touch begins the pipeline's stroke unless another finger holds one (or its finger's last
    // stroke was spent and has not lifted yet).
    bool admitsBegan(const sprig::TouchSet& set, bool held) const;
    // After a touch has begun: its finger holds the stroke when something is held now.
    void began(const sprig::TouchSet& set, bool held);
    // The touch of a moved set the pipeline reads: the stroke's own while one is held, else the
    // first that is not spent. Null: the set has nothing for the pipeline.
    sprig::Touch* moved(const sprig::TouchSet& set, bool held) const;
    // An ended or cancelled touch: true when it is the held stroke's own end or a free touch's,
    // and the stroke is over then; false for another finger's while one is held (and for a spent
    // finger's lift, which only ends its being spent).
    bool ends(const sprig::TouchSet& set, bool held);
    // True when the touch of an ended or cancelled set is the held stroke's finger.
    bool isStrokeFinger(const sprig::TouchSet& set) const;
    // What the stroke held was put away by another finger (a kit press): the stroke is over, and
    // its finger's remaining touches are left out until it lifts.
    void spend();
    // The finger holding the stroke, -1 when none does.
    int finger() const { return m_finger; }

private:
    int m_finger = -1;
    int m_spent = -1;
};
