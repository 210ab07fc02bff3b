#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "runtime/core/CodedError.h"

namespace rt {

class Object;
class BitmapData;
class Value;

using ValueList = std::vector<Value>;
using Bytes = std::vector<uint8_t>;
using NativeFunction = std::function<Value(const ValueList&)>;

// An error raised by code called by name: a message and a numeric error id.
class ScriptError : public CodedError {
public:
    ScriptError(const std::string& message, int errorId = 0) : CodedError(message, errorId) {}
};

// A callable value.
struct FunctionValue {
    std::string name;
    NativeFunction fn;
};

// A dynamic value, the currency of calls by name between the game module and its host.
class Value {
public:
    enum class Kind { Undefined, Null, Boolean, Integer, Real, Text, List, Object, Function, Picture, Bytes };
    struct Null {};

    Value() = default;
    Value(Null) : v_(NullTag{}) {}
    Value(bool b) : v_(b) {}
    Value(int32_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(ValueList list) : v_(std::make_shared<ValueList>(std::move(list))) {}
    Value(std::shared_ptr<ValueList> list) : v_(std::move(list)) {}
    Value(std::shared_ptr<Object> obj) : v_(std::move(obj)) {}
    Value(std::shared_ptr<FunctionValue> fn) : v_(std::move(fn)) {}
    Value(std::shared_ptr<BitmapData> pic) : v_(std::move(pic)) {}
    Value(std::shared_ptr<Bytes> bytes) : v_(std::move(bytes)) {}

    static Value null() { return Value(Null{}); }
    static Value function(std::string name, NativeFunction fn);

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    // Undefined or null: "no result".
    bool isNone() const { return isUndefined() || isNull(); }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }
    bool isText() const { return kind() == Kind::Text; }
    bool isList() const { return kind() == Kind::List; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isFunction() const { return kind() == Kind::Function; }

    // Loose conversions: a value of another kind converts the way a script runtime would
    // (numbers from texts, "true" for non-empty texts, ...).
    bool toBoolean() const;
    double toNumber() const;
    int32_t toInt() const;
    std::string toText() const;

    // Strict access; none when the value is of another kind.
    const std::string* text() const { return std::get_if<std::string>(&v_); }
    std::shared_ptr<ValueList> list() const;
    std::shared_ptr<Object> object() const;
    std::shared_ptr<FunctionValue> functionValue() const;
    std::shared_ptr<BitmapData> picture() const;
    std::shared_ptr<Bytes> bytes() const;

    // Calls a function value; a value that is not a function gives undefined.
    Value operator()(const ValueList& args) const;

    bool operator==(const Value& other) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    std::variant<std::monostate, NullTag, bool, int32_t, double, std::string, std::shared_ptr<ValueList>,
                 std::shared_ptr<Object>, std::shared_ptr<FunctionValue>, std::shared_ptr<BitmapData>,
                 std::shared_ptr<Bytes>>
        v_;
};

}  // namespace rt
