/*
 * Implements the retaining list; each way of filling it goes through setObject, which drops nulls,
 * so no stored element is null.
 */
#include "TovArray.h"

using namespace sprig;

TovArray* TovArray::create() {
    auto* a = new TovArray();
    a->autorelease();
    return a;
}

TovArray* TovArray::fromList(Ref* first, Ref* const* rest) {
    if (!first) return nullptr;
    TovArray* a = create();
    a->setObject(first);
    for (; rest && *rest; ++rest) a->setObject(*rest);
    return a;
}

// Reads up to the closing null, which must be present; the caller still has to call va_end.
TovArray* TovArray::setObjectsWithList(Ref* first, va_list args) {
    if (!first) return nullptr;
    TovArray* a = create();
    a->setObject(first);
    while (Ref* r = va_arg(args, Ref*)) a->setObject(r);
    return a;
}

void TovArray::setObject(Ref* object) {
    if (object) m_objects.emplace_back(object);
}

Ref* TovArray::fetchObject(int index) const {
    if (index < 0 || size_t(index) >= m_objects.size()) return nullptr;
    return m_objects[size_t(index)].get();
}
