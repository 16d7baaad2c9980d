// Member-function callbacks ("selectors"). A selector of a derived class is stored as a pointer
// to member of Ref and called on the object it was registered with, whose dynamic type has it.
#pragma once

namespace sprig {

class Ref;
class Node;

using SelSchedule = void (Ref::*)(float);
using SelCallFunc = void (Ref::*)();
using SelCallFuncN = void (Ref::*)(Node*);
using SelCallFuncND = void (Ref::*)(Node*, void*);
using SelCallFuncO = void (Ref::*)(Ref*);
using SelMenuHandler = void (Ref::*)(Ref*);

template <class T>
SelSchedule schedSel(void (T::*f)(float)) {
    return static_cast<SelSchedule>(f);
}
template <class T>
SelCallFunc callSel(void (T::*f)()) {
    return static_cast<SelCallFunc>(f);
}
template <class T>
SelCallFuncN callSelN(void (T::*f)(Node*)) {
    return static_cast<SelCallFuncN>(f);
}
template <class T>
SelCallFuncND callSelND(void (T::*f)(Node*, void*)) {
    return static_cast<SelCallFuncND>(f);
}
template <class T>
SelCallFuncO callSelO(void (T::*f)(Ref*)) {
    return static_cast<SelCallFuncO>(f);
}
template <class T>
SelMenuHandler menuSel(void (T::*f)(Ref*)) {
    return static_cast<SelMenuHandler>(f);
}

}  // namespace sprig
