// The C library's heap as the GL backends set it up: a frame's small blocks stay on the heap for
// the next frame, while a picture-sized block that the free heap cannot hold gets a mapping of its
// own, which goes back to the system the moment it is freed (else freed pictures stay resident
// until the next scene change). A test's heap is small, so every large block here is mapped. And
// threads share a few arenas rather than reserving address space each.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "system/SystemServices.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sprig {
namespace {

#if defined(__GLIBC__)
// Through a volatile pointer, so that the compiler keeps every allocation the test makes.
void* (*volatile g_alloc)(size_t) = std::malloc;
void (*volatile g_free)(void*) = std::free;

[[maybe_unused]] size_t mappedBytes() { return mallinfo2().hblkhd; }
#endif

// A sanitizer's allocator stands in for the C library's heap, and its settings do not apply.
#if defined(__SANITIZE_ADDRESS__)
#define MT_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MT_SANITIZED_HEAP 1
#endif
#endif

TEST(PlatformHeap, PictureSizedBlocksAreMappedAndGoBackWhenFreed) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap settings are the GNU C library's";
#elif defined(MT_SANITIZED_HEAP)
    GTEST_SKIP() << "the sanitizer's allocator replaces the C library's heap";
#else
    keepHeapForGlDriver();
    struct Case {
        const char* name;
        size_t bytes;
        bool ownMapping;
    };
    const Case cases[] = {
        {"a frame's bin data (64 KB and its header)", 65552, false},
        {"just under the limit", kHeapBlockLimit - 64, false},
        {"twice the limit", 2 * kHeapBlockLimit, true},
        {"a 256 x 256 picture", 256 * 256 * 4, true},
        {"a 768 x 1024 picture", 768 * 1024 * 4, true},
        {"a 2048 x 2048 atlas page", 2048 * 2048 * 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = mappedBytes();
        void* p = g_alloc(c.bytes);
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, c.bytes);
        const size_t held = mappedBytes();
        g_free(p);
        const size_t after = mappedBytes();
        if (c.ownMapping) {
            EXPECT_GE(held, before + c.bytes);
            EXPECT_EQ(after, before);  // unmapped: no longer resident
        } else {
            EXPECT_EQ(held, before);
            EXPECT_EQ(after, before);
        }
    }
#endif
}

// However many threads allocate at once (the GL driver starts a raster thread a core), they share
// a few arenas, each of which reserves 64 MB of address space.
TEST(PlatformHeap, ManyThreadsShareAFewArenas) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap settings are the GNU C library's";
#else
    keepHeapForGlDriver();
    constexpr int kThreads = 32;
    std::atomic<int> holding{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            void* p = g_alloc(1024);  // each thread holds a block while all the others do
            ++holding;
            while (holding.load() < kThreads) std::this_thread::yield();
            g_free(p);
        });
    for (auto& t : threads) t.join();
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    ASSERT_NE(report, nullptr);
    malloc_info(0, report);
    std::fclose(report);
    int arenas = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++arenas;
    std::free(text);
    EXPECT_GE(arenas, 1);
    EXPECT_LE(arenas, kHeapArenas);
#endif
}

}  // namespace
}  // namespace sprig
