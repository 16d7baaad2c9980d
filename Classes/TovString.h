// A text held as an engine object, so it can live in a TovArray (frame names, asset names).
#pragma once
#include <string>

#include "sprig/Ref.h"

class TovString : public sprig::Ref {
public:
    // printf-style text. Autoreleased.
    static TovString* stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // Owned by the caller: reference count 1, not autoreleased.
    static TovString* string(const std::string& text);

    // Valid until the text is next replaced or the object dies.
    const char* fetchstring() const { return m_text.c_str(); }
    void applystring(const std::string& text) { m_text = text; }

private:
    TovString() = default;
    std::string m_text;
};
