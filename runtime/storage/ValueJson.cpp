#include "runtime/storage/ValueJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace rt {

using Json = nlohmann::ordered_json;

namespace {

constexpr int kMaxDepth = 64;

void note(std::string* skipped, const std::string& path) {
    if (!skipped) return;
    if (!skipped->empty()) *skipped += ", ";
    *skipped += path;
}

Json toJson(const Value& v, const std::string& path, std::string* skipped, int depth);

Json objectToJson(const DynamicObject& o, const std::string& path, std::string* skipped, int depth) {
    Json j = Json::object();
    for (const auto& key : o.keys()) j[key] = toJson(o.get(key), path.empty() ? key : path + "." + key, skipped, depth + 1);
    return j;
}

Json toJson(const Value& v, const std::string& path, std::string* skipped, int depth) {
    if (depth > kMaxDepth) {
        note(skipped, path);
        return nullptr;
    }
    switch (v.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Boolean: return v.toBoolean();
        case Value::Kind::Integer: return v.toInt();
        case Value::Kind::Real: {
            double d = v.toNumber();
            if (!std::isfinite(d)) break;
            return d;
        }
        case Value::Kind::Text: return *v.text();
        case Value::Kind::List: {
            Json a = Json::array();
            const auto& list = *v.list();
            for (size_t i = 0; i < list.size(); ++i)
                a.push_back(toJson(list[i], path + "[" + std::to_string(i) + "]", skipped, depth + 1));
            return a;
        }
        case Value::Kind::Object:
            if (auto o = std::dynamic_pointer_cast<DynamicObject>(v.object())) return objectToJson(*o, path, skipped, depth);
            break;
        default: break;
    }
    note(skipped, path);
    return nullptr;
}

Value fromJson(const Json& j, int depth) {
    if (depth > kMaxDepth) return Value::null();
    switch (j.type()) {
        case Json::value_t::boolean: return Value(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Value(static_cast<int32_t>(u));
                return Value(static_cast<double>(u));
            }
            auto i = j.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return Value(static_cast<int32_t>(i));
            return Value(static_cast<double>(i));
        }
        case Json::value_t::number_float: return Value(j.get<double>());
        case Json::value_t::string: return Value(j.get<std::string>());
        case Json::value_t::array: {
            ValueList list;
            for (const auto& e : j) list.push_back(fromJson(e, depth + 1));
            return Value(std::move(list));
        }
        case Json::value_t::object: {
            auto o = std::make_shared<DynamicObject>();
            for (auto it = j.begin(); it != j.end(); ++it) o->set(it.key(), fromJson(it.value(), depth + 1));
            return Value(std::static_pointer_cast<Object>(o));
        }
        default: return Value::null();
    }
}

}  // namespace

std::string ValueJson::write(const DynamicObject& object, std::string* skipped) {
    return objectToJson(object, "", skipped, 0).dump(1, '\t', false, Json::error_handler_t::replace);
}

std::optional<std::shared_ptr<DynamicObject>> ValueJson::read(const std::string& text, std::string* error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    return std::dynamic_pointer_cast<DynamicObject>(fromJson(j, 0).object());
}

}  // namespace rt
