// The menu the scenes put their buttons in: an engine menu that does not swallow touches, so a tap
// on one of its buttons still reaches the scene's own touch handlers. Priority 0.
#pragma once
#include <cstdarg>
#include <type_traits>
#include <vector>

#include "sprig/Menu.h"

class MenuPanel : public sprig::Menu {
public:
    static constexpr int kTouchPriority = 0;

    // An empty panel. Autoreleased, like every creator below.
    static MenuPanel* create();
    // first and the items after it up to the first null: create(a, b, nullptr).
    template <class... More>
    static MenuPanel* create(sprig::MenuItem* first, More... more) {
        static_assert((std::is_convertible_v<More, sprig::MenuItem*> && ...),
                      "MenuPanel::create takes menu items, closed by nullptr");
        sprig::MenuItem* const rest[] = {static_cast<sprig::MenuItem*>(more)..., nullptr};
        return fromList(first, rest);
    }
    // The same from a C variable-argument list whose arguments were passed as sprig::MenuItem*.
    static MenuPanel* createWithItems(sprig::MenuItem* first, va_list args);
    static MenuPanel* createWithArray(const std::vector<sprig::MenuItem*>& items);

    bool initWithArray(const std::vector<sprig::MenuItem*>& items);
    void registerWithTouchDispatcher() override;

private:
    static MenuPanel* fromList(sprig::MenuItem* first, sprig::MenuItem* const* rest);
};
