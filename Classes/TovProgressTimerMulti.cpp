/*
 * Keeps a set of percentage ranges, each with its own sprite, and swaps the sprite shown when the
 * percentage leaves the current range. m_from and m_to hold a copy of the current state's range,
 * so the states are searched only when that range is left.
 */
#include "TovProgressTimerMulti.h"

#include "TovConvert.h"

using namespace sprig;

TovProgressTimerMulti* TovProgressTimerMulti::create() {
    auto* t = new TovProgressTimerMulti();
    t->autorelease();
    return t;
}

void TovProgressTimerMulti::addState(float from, float to, const std::string& image, int opacity) {
    ProgressStates state;
    state.sprite = Sprite::create(image);
    state.sprite->setOpacity(tovByteFromInt(opacity));
    state.from = from;
    state.to = to;
    if (m_currentState == -1) {
        m_currentState = 0;
        m_from = from;
        m_to = to;
        initWithSprite(Sprite::create(image));
    }
    int key = int(m_states.size());
    m_states[key] = std::move(state);
}

void TovProgressTimerMulti::setPercentage(float percent) {
    // Both ends belong to a range, so a shared end keeps the current state: with 0..50 and
    // 50..100, exactly 50 stays with whichever of the two is showing.
    if (percent < m_from || percent > m_to) {
        // The search runs on after a match, so where ranges overlap the highest key is applied
        // last and wins.
        for (const auto& [key, state] : m_states) {
            if (state.from <= percent && percent <= state.to) {
                m_currentState = key;
                m_from = state.from;
                m_to = state.to;
                setSprite(state.sprite.get());
            }
        }
    }
    ProgressTimer::setPercentage(percent);
}

TovProgressTimerMulti* TovProgressBar::addProgressBar(const std::string& image, float from, float to,
                                                      float percent, Vec2 position) {
    auto* bar = new TovProgressTimerMulti();
    bar->setPosition(position);
    bar->addState(from, to, image, 255);
    bar->setType(TovProgressTimerMulti::Type::Bar);
    bar->setRotation(90);
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({1, 1});
    bar->setPercentage(percent);
    return bar;
}
