#pragma once
// Intrusive reference counting with an autorelease pool drained once per frame.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    uint32_t referenceCount() const { return refCount_; }

    // Number of live Ref objects in the process (leak checks in tests).
    static int64_t liveCount();

protected:
    Ref();

private:
    uint32_t refCount_ = 1;
};

// Objects handed to autorelease() are released when the pool is drained (at the end of each frame).
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* obj) { objects_.push_back(obj); }
    void drain();
    bool contains(const Ref* obj) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// Owning smart handle: retains on assignment, releases on reset or destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { if (p_) p_->release(); p_ = o.p_; o.p_ = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Hands a freshly made object to the pool and returns it (factories of types without init()).
template <class T>
T* autoreleased(T* obj) {
    obj->autorelease();
    return obj;
}

// Standard factory: constructs, runs init(args...), hands the object to the pool; null when init fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    obj->release();
    return nullptr;
}

// The same for an object built with constructor arguments: runs its init() and hands it to the
// pool; null (and released) when init fails.
template <class T>
T* initAutoreleased(T* obj) {
    if (obj->init()) {
        obj->autorelease();
        return obj;
    }
    obj->release();
    return nullptr;
}

}  // namespace eng
