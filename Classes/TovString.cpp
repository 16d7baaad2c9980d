/*
 * Builds text objects in two ways: formatted and autoreleased, or copied and left to the caller to
 * release.
 */
#include "TovString.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

TovString* TovString::stringWithFormat(const char* format, ...) {
    auto* s = new TovString();
    if (format) {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        // This pass only measures and uses up args, so the second writes from the copy. A negative
        // (error) or zero length leaves the text empty.
        int n = std::vsnprintf(nullptr, 0, format, args);
        va_end(args);
        if (n > 0) {
            std::vector<char> buf(size_t(n) + 1);
            std::vsnprintf(buf.data(), buf.size(), format, again);
            s->m_text.assign(buf.data(), size_t(n));
        }
        va_end(again);
    }
    s->autorelease();
    return s;
}

TovString* TovString::string(const std::string& text) {
    auto* s = new TovString();
    s->m_text = text;
    return s;
}
