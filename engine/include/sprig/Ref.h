// Intrusive reference counting with a per-frame autorelease pool.
// Creators return autoreleased objects; the director drains the pool once per frame, after drawing.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "sprig/Assert.h"

namespace sprig {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() {
        SPRIG_ASSERT(m_refCount > 0, "retain on a dead object");
        ++m_refCount;
    }
    void release();
    // Hands one reference to the current autorelease pool; returns this for chaining.
    Ref* autorelease();
    uint32_t referenceCount() const { return m_refCount; }

    // Live Ref objects in the process; the soak and leak checks sample it.
    static int64_t liveCount();

protected:
    Ref();

private:
    uint32_t m_refCount = 1;
};

// Releases everything added since the last drain. One pool, main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* r) { m_objects.push_back(r); }
    void drain();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

// RAII holder for one strong reference; the engine keeps every reference through it.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}  // NOLINT
    ~RefPtr() {
        if (m_p) m_p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    operator T*() const { return m_p; }  // NOLINT
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(m_p, o.m_p); }

private:
    T* m_p = nullptr;
};

// Allocates T, runs its init(args...) and autoreleases it; null when init fails.
template <class T, class... A>
T* createAutoreleased(A&&... args) {
    T* p = new T();
    if (p->init(std::forward<A>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace sprig
