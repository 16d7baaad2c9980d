// An ordered list of engine objects; it retains what it holds.
#pragma once
#include <cstdarg>
#include <type_traits>
#include <vector>

#include "sprig/Ref.h"

class TovArray : public sprig::Ref {
public:
    // An empty array. Autoreleased.
    static TovArray* create();

    // first and the objects after it up to the first null: setObjects(a, b, c, nullptr).
    // Null when first is null. Autoreleased. The list is checked at compile time, so every
    // argument must be an object pointer or nullptr.
    template <class... More>
    static TovArray* setObjects(sprig::Ref* first, More... more) {
        static_assert((std::is_convertible_v<More, sprig::Ref*> && ...),
                      "TovArray::setObjects takes object pointers, closed by nullptr");
        sprig::Ref* const rest[] = {static_cast<sprig::Ref*>(more)..., nullptr};
        return fromList(first, rest);
    }
    // The same from a C variable-argument list whose arguments were passed as sprig::Ref*.
    static TovArray* setObjectsWithList(sprig::Ref* first, va_list args);
    // first, then rest up to its first null.
    static TovArray* fromList(sprig::Ref* first, sprig::Ref* const* rest);

    // Appends object and retains it; a null object is not stored.
    void setObject(sprig::Ref* object);
    int fetchObjectCount() const { return int(m_objects.size()); }
    // The element at index (0-based); null outside 0..count-1.
    sprig::Ref* fetchObject(int index) const;

    const std::vector<sprig::RefPtr<sprig::Ref>>& objects() const { return m_objects; }

private:
    TovArray() = default;
    std::vector<sprig::RefPtr<sprig::Ref>> m_objects;
};
