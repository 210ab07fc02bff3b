/*
 * These are the conversions, typed access, calls and equality of a Value, all working on the
 * variant v_. The kind is the variant's index, so the Kind enumerators and the variant's
 * alternatives must stay in the same order. Lists, objects and functions are held by shared
 * pointer, so copies of a Value refer to the same one.
 */
#include "runtime/dynamic/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/dynamic/Object.h"

namespace rt {

Value Value::function(std::string name, NativeFunction fn) {
    return Value(std::make_shared<FunctionValue>(FunctionValue{std::move(name), std::move(fn)}));
}

bool Value::toBoolean() const {
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return false;
        case Kind::Boolean: return std::get<bool>(v_);
        case Kind::Integer: return std::get<int32_t>(v_) != 0;
        case Kind::Real: {
            double d = std::get<double>(v_);
            // NaN is unequal to zero, so it needs its own test to count as false.
            return d != 0 && !std::isnan(d);
        }
        // Only emptiness counts: the texts "0" and "false" are both true.
        case Kind::Text: return !std::get<std::string>(v_).empty();
        default: return true;
    }
}

double Value::toNumber() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Boolean: return std::get<bool>(v_) ? 1 : 0;
        case Kind::Integer: return std::get<int32_t>(v_);
        case Kind::Real: return std::get<double>(v_);
        case Kind::Text: {
            const std::string& s = std::get<std::string>(v_);
            size_t b = s.find_first_not_of(" \t\r\n");
            // Empty or blank text is zero, not NaN.
            if (b == std::string::npos) return 0;
            size_t e = s.find_last_not_of(" \t\r\n");
            std::string t = s.substr(b, e - b + 1);
            double d = 0;
            auto r = std::from_chars(t.data(), t.data() + t.size(), d);
            // The whole trimmed text must be a number: " 42 " gives 42, while "42px" stops at the
            // p and gives NaN.
            if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return NAN;
            return d;
        }
        // Undefined ends here too, unlike null, which gives 0.
        default: return NAN;
    }
}

int32_t Value::toInt() const {
    double d = toNumber();
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    // Wraps modulo 2^32 first, because casting a double outside the target's range is undefined.
    // 3000000000 becomes -1294967296; -1.5 is cut to -1, shifted to 4294967295 and ends as -1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    uint32_t u = static_cast<uint32_t>(m);
    return static_cast<int32_t>(u);
}

std::string Value::toText() const {
    switch (kind()) {
        case Kind::Undefined: return "undefined";
        case Kind::Null: return "null";
        case Kind::Boolean: return std::get<bool>(v_) ? "true" : "false";
        case Kind::Integer: return std::to_string(std::get<int32_t>(v_));
        case Kind::Real: {
            double d = std::get<double>(v_);
            if (std::isnan(d)) return "NaN";
            if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
            // Catches negative zero as well, which to_chars would write as "-0".
            if (d == 0) return "0";
            char buf[64];
            // Writes the shortest digits that read back as the same double, so 0.1 stays "0.1".
            auto r = std::to_chars(buf, buf + sizeof buf, d);
            return std::string(buf, r.ptr);
        }
        case Kind::Text: return std::get<std::string>(v_);
        case Kind::List: {
            std::string out;
            const auto& l = *std::get<std::shared_ptr<ValueList>>(v_);
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) out += ",";
                // Undefined and null items leave their place empty: 1, null, 3 gives "1,,3".
                // Nested lists run into the outer one.
                if (!l[i].isNone()) out += l[i].toText();
            }
            return out;
        }
        case Kind::Object: return "[object Object]";
        case Kind::Function: return "function Function() {}";
        case Kind::Picture: return "[object BitmapData]";
        case Kind::Bytes: return "[object ByteArray]";
    }
    return {};
}

std::shared_ptr<ValueList> Value::list() const {
    auto p = std::get_if<std::shared_ptr<ValueList>>(&v_);
    return p ? *p : nullptr;
}
std::shared_ptr<Object> Value::object() const {
    auto p = std::get_if<std::shared_ptr<Object>>(&v_);
    return p ? *p : nullptr;
}
std::shared_ptr<FunctionValue> Value::functionValue() const {
    auto p = std::get_if<std::shared_ptr<FunctionValue>>(&v_);
    return p ? *p : nullptr;
}
std::shared_ptr<BitmapData> Value::picture() const {
    auto p = std::get_if<std::shared_ptr<BitmapData>>(&v_);
    return p ? *p : nullptr;
}
std::shared_ptr<Bytes> Value::bytes() const {
    auto p = std::get_if<std::shared_ptr<Bytes>>(&v_);
    return p ? *p : nullptr;
}

Value Value::operator()(const ValueList& args) const {
    auto f = functionValue();
    if (!f || !f->fn) return Value();
    // Called directly and not through callNative, so an exception leaves with its own type.
    return f->fn(args);
}

bool Value::operator==(const Value& other) const {
    // Integer 1 equals real 1.0, and NaN equals nothing, itself included.
    if (isNumber() && other.isNumber()) return toNumber() == other.toNumber();
    if (kind() == Kind::List && other.kind() == Kind::List) {
        auto a = list(), b = other.list();
        // The pointer test comes first, so a list equals itself even when it contains NaN.
        return a == b || (a && b && *a == *b);
    }
    // Values of different kinds are unequal here, so the text "1" does not equal 1; objects and
    // functions are equal only when they are the same instance.
    return v_ == other.v_;
}

}  // namespace rt
