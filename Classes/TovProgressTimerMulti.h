// A progress timer that changes its picture with the percentage: each state shows its own
// sprite over a range of percentages.
#pragma once
#include <map>
#include <string>

#include "sprig/ProgressTimer.h"
#include "sprig/Sprite.h"

// One state: the sprite shown while the percentage lies in [from, to] (both inclusive).
struct ProgressStates {
    sprig::RefPtr<sprig::Sprite> sprite;
    float from = 0;
    float to = 0;
};

class TovProgressTimerMulti : public sprig::ProgressTimer {
public:
    // Autoreleased; shows nothing until the first state is added.
    static TovProgressTimerMulti* create();

    // Stores the state under the next key (0, 1, 2, ...). The first state also becomes current,
    // shown through a sprite of its own image that is separate from the state's sprite (so
    // opacity applies once the percentage has left the first range). opacity is taken modulo 256.
    void addState(float from, float to, const std::string& image, int opacity);
    void addState(float from, float to, const std::string& image) { addState(from, to, image, 255); }

    // When percent leaves the current range, the last state in key order that contains it becomes
    // current and its sprite is shown; a percentage that no state holds keeps the current one.
    void setPercentage(float percent) override;

    int currentState() const { return m_currentState; }
    float currentFrom() const { return m_from; }
    float currentTo() const { return m_to; }
    const std::map<int, ProgressStates>& states() const { return m_states; }

private:
    int m_currentState = -1;
    float m_from = -1, m_to = -1;
    std::map<int, ProgressStates> m_states;
};

class TovProgressBar {
public:
    // A bar of image at position for percentages in [from, to], at percent, turned 90 degrees and
    // growing from its far end. Owned by the caller (reference count 1, not autoreleased), not
    // added to any parent.
    static TovProgressTimerMulti* addProgressBar(const std::string& image, float from, float to,
                                                 float percent, sprig::Vec2 position);
};
