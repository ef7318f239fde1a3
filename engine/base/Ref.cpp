/*
 * Objects start with one reference and delete themselves when the last is released. The pool gives
 * back one reference per entry, so an object added twice is released twice.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace eng {

namespace {
std::atomic<int64_t> g_live{0};
}

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

int64_t Ref::liveCount() { return g_live.load(); }

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others: loop until empty.
    while (!objects_.empty()) {
        // The batch is swapped out first because destructors may add to objects_, which must not
        // grow while it is being walked.
        draining_.swap(objects_);
        for (Ref* obj : draining_) obj->release();
        draining_.clear();
    }
}

bool AutoreleasePool::contains(const Ref* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

}  // namespace eng
