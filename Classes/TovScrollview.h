// The paged scroll panel: a strip of buttons dragged along one axis, snapping back at its ends and
// flicking a little on release, and the menu that holds its buttons.
#pragma once
#include <cstdarg>
#include <type_traits>
#include <vector>

#include "sprig/Sprig.h"

class TovArray;

enum SlideDirection : int {
    SlideVertical = 0,    // items in a column, dragged up and down
    SlideHorizontal = 1,  // items in a row, dragged left and right
};

// A menu that fires an item only when the finger did not travel sideways (15 points, measured in x
// whatever the strip's direction), and publishes where the firing touch ended in getposX/getposY
// before the item's callback runs. Engine menu priority (-128), swallowing.
class TovScrollingMenu : public sprig::Menu {
public:
    static constexpr float kMaxSideTravel = 15.0f;

    static TovScrollingMenu* create();
    // first and the items after it up to the first null: create(a, b, nullptr). Autoreleased.
    template <class... More>
    static TovScrollingMenu* create(sprig::MenuItem* first, More... more) {
        static_assert((std::is_convertible_v<More, sprig::MenuItem*> && ...),
                      "TovScrollingMenu::create takes menu items, closed by nullptr");
        sprig::MenuItem* const rest[] = {static_cast<sprig::MenuItem*>(more)..., nullptr};
        return fromList(first, rest);
    }
    // The same from a C variable-argument list whose arguments were passed as sprig::MenuItem*.
    static TovScrollingMenu* createWithItems(sprig::MenuItem* first, va_list args);
    // The menu items of the array (other objects are skipped). Autoreleased.
    static TovScrollingMenu* createWithArray(TovArray* array);
    static TovScrollingMenu* createWithArray(const std::vector<sprig::MenuItem*>& items);

    // Row or column through the menu's origin, children in child order, padding points apart.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    bool touchBegan(sprig::Touch* t, sprig::TouchEvent* e) override;
    void touchMoved(sprig::Touch* t, sprig::TouchEvent* e) override;
    void touchEnded(sprig::Touch* t, sprig::TouchEvent* e) override;
    void touchCancelled(sprig::Touch* t, sprig::TouchEvent* e) override;

private:
    static TovScrollingMenu* fromList(sprig::MenuItem* first, sprig::MenuItem* const* rest);
    bool shouldFire() const;

    sprig::Vec2 m_latestLocation;
    float m_beganX = 0;
    float m_movedX = 0;  // x of the latest move event (the began x until one arrives)
    float m_endedX = 0;
};

// The panel: a window-sized layer that sees every touch (priority -150, not swallowing) while it
// is in the running scene, and drags, snaps and flicks its menu of items.
class TovScroll : public sprig::Layer {
public:
    static constexpr int kTouchPriority = -150;

    // items: menu items of equal size (the last one gives the size); gap in points; position: the
    // strip's centre line (y for a row, x for a column), world points. Autoreleased, or null when
    // the layer cannot be initialised.
    static TovScroll* create(TovArray* items, int gap, sprig::Vec2 position, SlideDirection direction);
    static TovScroll* create(const std::vector<sprig::MenuItem*>& items, int gap, sprig::Vec2 position,
                             SlideDirection direction);
    using sprig::Layer::init;  // the plain layer set-up stays reachable beside the strip's own
    bool init(const std::vector<sprig::MenuItem*>& items, int gap, sprig::Vec2 position,
              SlideDirection direction);

    // Hides or shows the menu; the panel itself keeps receiving touches.
    void applyHidden(bool b);
    // true: the menu stops reacting to touches and drags are ignored.
    void touchOff(bool b);
    // true: drags and the end-of-touch snapping are ignored.
    void offScrolling(bool b);
    // Back to the start at once (row: left end at x = 0; column: top at the window's top).
    void resetPosition();
    // To the far end (row: flush right; column: flush with the bottom) in 0.1 s.
    void moveToNextPage();
    // To the start in 0.1 s.
    void moveToPreviousPage();
    int fetchCount() const { return static_cast<int>(m_count); }

    TovScrollingMenu* menu() const { return m_menu; }
    float halfExtent() const { return m_halfExtent; }
    float itemWidth() const { return m_itemWidth; }
    float itemHeight() const { return m_itemHeight; }

    bool touchBegan(sprig::Touch* t, sprig::TouchEvent* e) override;
    void touchMoved(sprig::Touch* t, sprig::TouchEvent* e) override;
    void touchEnded(sprig::Touch* t, sprig::TouchEvent* e) override;

    static constexpr float kPageSeconds = 0.1f;
    static constexpr float kResetSeconds = 0.001f;
    static constexpr float kFlickSeconds = 0.2f;
    static constexpr float kFlickFactor = 3.0f;
    static constexpr float kFlickMinStep = 10.0f;

private:
    void moveMenuTo(float seconds, sprig::Vec2 target);

    TovScrollingMenu* m_menu = nullptr;  // child of this panel
    sprig::Vec2 m_position;
    SlideDirection m_direction = SlideVertical;
    float m_itemWidth = 0;
    float m_itemHeight = 0;
    float m_gap = 0;
    float m_count = 0;
    float m_halfExtent = 0;
    sprig::Vec2 m_lastPoint;
    sprig::Vec2 m_step;
    bool m_inside = false;
    bool m_touchOff = false;
    bool m_scrollingOff = false;
};
