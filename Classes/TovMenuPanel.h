// The toolkit's non-swallowing menu of image buttons: like MenuPanel, a tap on one of its buttons
// fires it and still reaches the scene's own touch handlers. Priority 0.
#pragma once
#include <cstdarg>
#include <type_traits>

#include "TovButton.h"
#include "TovButtonImage.h"

class TovArray;

class TovMenuPanel : public TovButton {
public:
    static constexpr int kTouchPriority = 0;

    // An empty panel. Autoreleased, like every creator below.
    static TovMenuPanel* create();
    // first and the items after it up to the first null: create(a, b, nullptr).
    template <class... More>
    static TovMenuPanel* create(TovButtonImage* first, More... more) {
        static_assert((std::is_convertible_v<More, TovButtonImage*> && ...),
                      "TovMenuPanel::create takes TovButtonImage items, closed by nullptr");
        TovButtonImage* const rest[] = {static_cast<TovButtonImage*>(more)..., nullptr};
        return fromList(first, rest);
    }
    // The same from a C variable-argument list whose arguments were passed as TovButtonImage*.
    static TovMenuPanel* createWithItems(TovButtonImage* first, va_list args);
    // The menu items of the array (other objects are skipped).
    static TovMenuPanel* createWithArray(TovArray* array);

    // A panel of the items, placed at (x, y) and added to parent.
    template <class... More>
    static TovMenuPanel* btnAdd(sprig::Node* parent, float x, float y, TovButtonImage* first, More... more) {
        TovMenuPanel* m = create(first, more...);
        m->setPosition(x, y);
        if (parent) parent->addChild(m);
        return m;
    }

    void registerWithTouchDispatcher() override;

private:
    static TovMenuPanel* fromList(TovButtonImage* first, TovButtonImage* const* rest);
};
