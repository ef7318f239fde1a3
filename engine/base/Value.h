#pragma once
// A variant value: nothing, a bool, an integer, a double, a text or a string-keyed map of values.
// Copies are deep. Reading a value as another type gives that type's default (false, 0, "",
// an empty map), never a failure.
#include <map>
#include <memory>
#include <string>

namespace eng {

class Value;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Map };

    Value() = default;
    Value(bool v) : type_(Type::Bool), bool_(v) {}                    // NOLINT(google-explicit-constructor)
    Value(int v) : type_(Type::Integer), int_(v) {}                   // NOLINT(google-explicit-constructor)
    Value(double v) : type_(Type::Double), double_(v) {}              // NOLINT(google-explicit-constructor)
    Value(const char* v) : type_(Type::String), string_(v ? v : "") {}  // NOLINT(google-explicit-constructor)
    Value(std::string v) : type_(Type::String), string_(std::move(v)) {}  // NOLINT(google-explicit-constructor)
    Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}  // NOLINT

    Value(const Value& o) { *this = o; }
    Value(Value&& o) noexcept = default;
    Value& operator=(Value&& o) noexcept = default;
    Value& operator=(const Value& o) {
        if (this == &o) return *this;
        type_ = o.type_;
        bool_ = o.bool_;
        int_ = o.int_;
        double_ = o.double_;
        string_ = o.string_;
        map_ = o.map_ ? std::make_unique<ValueMap>(*o.map_) : nullptr;
        return *this;
    }

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    bool asBool() const { return type_ == Type::Bool ? bool_ : false; }
    int asInt() const { return type_ == Type::Integer ? int_ : 0; }
    double asDouble() const {
        return type_ == Type::Double ? double_ : (type_ == Type::Integer ? double(int_) : 0.0);
    }
    std::string asString() const { return type_ == Type::String ? string_ : std::string(); }
    // The map; an empty one for any other type. On a temporary (such as a holder's copy) the
    // map is returned by value, so `for (auto& e : holder->getRefValue().asValueMap())` is safe.
    const ValueMap& asValueMap() const& {
        static const ValueMap empty;
        return map_ ? *map_ : empty;
    }
    ValueMap asValueMap() && { return map_ ? std::move(*map_) : ValueMap(); }

    bool operator==(const Value& o) const {
        if (type_ != o.type_) return false;
        switch (type_) {
            case Type::Null: return true;
            case Type::Bool: return bool_ == o.bool_;
            case Type::Integer: return int_ == o.int_;
            case Type::Double: return double_ == o.double_;
            case Type::String: return string_ == o.string_;
            case Type::Map: return asValueMap() == o.asValueMap();
        }
        return false;
    }
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    int int_ = 0;
    double double_ = 0.0;
    std::string string_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace eng
