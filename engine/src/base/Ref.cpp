/*
 * Counts references for the engine's objects and keeps a global tally of those alive. release
 * deletes the object when its count reaches zero, while autorelease leaves a release to the pool's
 * next drain.
 */
#include "sprig/Ref.h"

#include <atomic>

namespace sprig {

namespace {
std::atomic<int64_t> g_liveRefs{0};
}

Ref::Ref() { ++g_liveRefs; }
Ref::~Ref() { --g_liveRefs; }

void Ref::release() {
    SPRIG_ASSERT(m_refCount > 0, "release on a dead object");
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

int64_t Ref::liveCount() { return g_liveRefs.load(); }

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (destructors rarely do); keep going until empty.
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        // The swap leaves m_objects free to take new entries while the batch is being released.
        batch.swap(m_objects);
        for (Ref* r : batch) r->release();
    }
}

}  // namespace sprig
