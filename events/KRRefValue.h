#pragma once
// A reference-counted holder of one value: the payload that named game events carry
// (an integer, a text, or a variant value holding a key/value map).
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

template <class T>
class KRRefValue : public eng::Ref {
public:
    // An auto-released holder of `value`.
    static KRRefValue* create(const T& value) {
        auto* holder = new KRRefValue(value);
        holder->autorelease();
        return holder;
    }
    explicit KRRefValue(const T& value) : value_(value) {}

    T getRefValue() const { return value_; }
    void setRefValue(const T& value) { value_ = value; }

private:
    T value_;
};

using KRIntValue = KRRefValue<int>;
using KRStringValue = KRRefValue<std::string>;
using KRVariantValue = KRRefValue<eng::Value>;

extern template class KRRefValue<int>;
extern template class KRRefValue<std::string>;
extern template class KRRefValue<eng::Value>;
