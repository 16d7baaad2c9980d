// A failed engine check reaches the installed handler with where and why, and the process ends
// even when the handler returns.
#include "sprig/Assert.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "sprig/Node.h"

namespace {

// Prints the message, expression and line in the fixed order the regexes in kCases match, then
// returns normally. With this handler installed, only the check itself can end the process.
void reportToStderr(const sprig::AssertFailure& f) {
    std::fprintf(stderr, "custom handler: %s | %s | line %d\n", f.message, f.expression, f.line);
}

struct Case {
    const char* name;
    sprig::AssertHandler handler;  // null: the default one
    void (*fail)();
    const char* expected;  // a regex for stderr
};

const Case kCases[] = {
    {"default handler names the check", nullptr, [] { SPRIG_ASSERT(1 + 1 == 3, "arithmetic is broken"); },
     "sprig: assertion failed: arithmetic is broken \\(1 \\+ 1 == 3\\) at .*assert_test.cpp:[0-9]+"},
    {"a handler that returns still ends the process", &reportToStderr,
     [] { SPRIG_ASSERT(false, "unreachable"); }, "custom handler: unreachable \\| false \\| line [0-9]+"},
    {"engine checks go through it", &reportToStderr,
     [] {
         // The failing check sits in engine code here, so the expected text covers the message
         // alone and not the expression or line.
         sprig::Node parent;
         parent.addChild(nullptr);
     },
     "custom handler: addChild: child is null"},
};

TEST(Assert, FailedChecksReportAndEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The handler is installed inside the death statement, so it changes only the child
        // process and the parent's handler stays as it was.
        EXPECT_DEATH(
            {
                sprig::setAssertHandler(c.handler);
                c.fail();
            },
            c.expected);
    }
}

TEST(Assert, SettingAHandlerReturnsThePreviousOneAndNullRestoresTheDefault) {
    sprig::AssertHandler original = sprig::setAssertHandler(&reportToStderr);
    EXPECT_NE(original, nullptr);
    EXPECT_EQ(sprig::setAssertHandler(nullptr), &reportToStderr);
    // This call returns what the null call before it installed. Getting `original` back proves
    // that null stored the default handler and not a null pointer.
    EXPECT_EQ(sprig::setAssertHandler(original), original);
}

}  // namespace
