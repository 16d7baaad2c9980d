// The handler behind SPRIG_ASSERT. One handler for the process, set on the main thread at start-up.
#include "sprig/Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace sprig {

namespace {

void defaultHandler(const AssertFailure& f) {
    std::fprintf(stderr, "sprig: assertion failed: %s (%s) at %s:%d\n", f.message, f.expression, f.file,
                 f.line);
}

std::atomic<AssertHandler> g_handler{&defaultHandler};

}  // namespace

AssertHandler setAssertHandler(AssertHandler handler) {
    return g_handler.exchange(handler ? handler : &defaultHandler);
}

void assertFailed(const char* file, int line, const char* expression, const char* message) {
    // A failure inside the handler itself must not recurse through it.
    static std::atomic<bool> reporting{false};
    if (!reporting.exchange(true))
        g_handler.load()(AssertFailure{file, line, expression, message ? message : ""});
    std::fflush(stderr);
    std::abort();
}

}  // namespace sprig
