// Checks of the engine's own invariants (a caller's programming error, never bad input).
//
// SPRIG_ASSERT(cond, message) is checked in every build. When cond is false the handler is called
// with where and why, then the process ends: whatever the handler does (log to the platform's
// console, flag a failing test, write a crash note), code after a failed check never runs on a
// broken invariant. Bad input is not checked this way: it gets a logged error and a way on.
#pragma once

namespace sprig {

struct AssertFailure {
    const char* file;
    int line;
    const char* expression;  // the condition as written
    const char* message;     // what the caller got wrong
};

using AssertHandler = void (*)(const AssertFailure& failure);

// Installs the handler and returns the previous one; null restores the default, which writes
// "sprig: assertion failed: MESSAGE (EXPRESSION) at FILE:LINE" to stderr.
AssertHandler setAssertHandler(AssertHandler handler);

// Reports through the handler, then aborts. Called by SPRIG_ASSERT.
[[noreturn]] void assertFailed(const char* file, int line, const char* expression, const char* message);

}  // namespace sprig

#define SPRIG_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::sprig::assertFailed(__FILE__, __LINE__, #cond, message))
