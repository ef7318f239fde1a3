#pragma once
// Owns one JNI local reference and deletes it when it goes out of scope, so that native code
// called from a long-lived Java thread does not fill that thread's local reference table.
#include <jni.h>

namespace eng {

template <class T>
class JniLocalRef {
public:
    JniLocalRef() = default;
    JniLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~JniLocalRef() { reset(); }
    JniLocalRef(const JniLocalRef&) = delete;
    JniLocalRef& operator=(const JniLocalRef&) = delete;
    JniLocalRef(JniLocalRef&& other) noexcept : env_(other.env_), ref_(other.ref_) { other.ref_ = nullptr; }
    JniLocalRef& operator=(JniLocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = other.ref_;
            other.ref_ = nullptr;
        }
        return *this;
    }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // Deletes the reference held now and takes `ref` (of the same env) instead.
    void reset(T ref = nullptr) {
        if (ref_ && env_) env_->DeleteLocalRef(ref_);
        ref_ = ref;
    }
    // Gives the reference up without deleting it.
    T release() {
        T ref = ref_;
        ref_ = nullptr;
        return ref;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

}  // namespace eng
