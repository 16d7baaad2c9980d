// Drains the autorelease pool after every test, as the frame loop would after a frame, so that
// objects a test created and dropped count as freed (and the leak check sees only real leaks).
#include <gtest/gtest.h>

#include "sprig/Ref.h"

namespace {

class DrainPool : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { sprig::AutoreleasePool::instance().drain(); }
};

const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainPool);
    return true;
}();

}  // namespace
