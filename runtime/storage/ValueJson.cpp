/*
 * Converts between a DynamicObject and JSON text. Writing recurses through objectToJson and
 * toJson, which call each other and build a JSON tree that is then dumped as text. Reading goes
 * without such a tree: the parser calls ValueBuilder for each event, and the builder keeps the
 * containers still open on a stack and puts each new value into the top one. Both directions count
 * levels alike and share kMaxDepth, so they must change together.
 */
#include "runtime/storage/ValueJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace rt {

using Json = nlohmann::ordered_json;

namespace {

constexpr int kMaxDepth = ValueJson::kMaxDepth;

// Collects the paths into one text such as "a.b, c[2]". With a null `skipped` the values are still
// written as null, just not named.
void note(std::string* skipped, const std::string& path) {
    if (!skipped) return;
    if (!skipped->empty()) *skipped += ", ";
    *skipped += path;
}

// `level` is the nesting level a list or object at this place would have, the stored object
// itself being level 1. Lists and objects past kMaxDepth are written as null and named, so
// that everything written reads back.
Json toJson(const Value& v, const std::string& path, std::string* skipped, int level);

Json objectToJson(const DynamicObject& o, const std::string& path, std::string* skipped, int level) {
    Json j = Json::object();
    // The key "b" inside "a" is named "a.b", while a key of the stored object, whose path is
    // empty, stands alone.
    for (const auto& key : o.keys()) j[key] = toJson(o.get(key), path.empty() ? key : path + "." + key, skipped, level + 1);
    return j;
}

Json toJson(const Value& v, const std::string& path, std::string* skipped, int level) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Boolean: return v.toBoolean();
        case Value::Kind::Integer: return v.toInt();
        case Value::Kind::Real: {
            double d = v.toNumber();
            // JSON has no form for these numbers. The break leads to the note after the switch, as
            // it does for the other values that cannot be stored.
            if (!std::isfinite(d)) break;
            return d;
        }
        case Value::Kind::Text: return *v.text();
        case Value::Kind::List: {
            // A list at level 64 is still written, one at level 65 becomes null. The same limit on
            // objects ends the recursion when an object contains itself.
            if (level > kMaxDepth) break;
            Json a = Json::array();
            const auto& list = *v.list();
            for (size_t i = 0; i < list.size(); ++i)
                a.push_back(toJson(list[i], path + "[" + std::to_string(i) + "]", skipped, level + 1));
            return a;
        }
        case Value::Kind::Object:
            if (level > kMaxDepth) break;
            if (auto o = std::dynamic_pointer_cast<DynamicObject>(v.object())) return objectToJson(*o, path, skipped, level);
            break;
        default: break;
    }
    note(skipped, path);
    return nullptr;
}

// Builds the stored object straight from the parser's events, so nesting past the limit
// stops the parse at once instead of building a tree first.
class ValueBuilder {
public:
    using number_integer_t = int64_t;
    using number_unsigned_t = uint64_t;
    using number_float_t = double;
    using string_t = std::string;
    using binary_t = Json::binary_t;

    bool null() { return add(Value::null()); }
    bool boolean(bool b) { return add(Value(b)); }
    // 2147483647 stays an integer, 2147483648 becomes a real. Past 2^53 a real can no longer hold
    // every whole number, so large ones may be rounded.
    bool number_integer(int64_t i) {
        if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
            return add(Value(static_cast<int32_t>(i)));
        return add(Value(static_cast<double>(i)));
    }
    bool number_unsigned(uint64_t u) {
        if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return add(Value(static_cast<int32_t>(u)));
        return add(Value(static_cast<double>(u)));
    }
    bool number_float(double d, const std::string&) { return add(Value(d)); }
    bool string(std::string& s) { return add(Value(std::move(s))); }
    bool binary(binary_t&) { return add(Value::null()); }
    // The key waits in the object's frame until its value arrives and add() uses it.
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool start_object(size_t) {
        auto o = std::make_shared<DynamicObject>();
        // open() has to come first: it pushes the frame that the next line fills.
        if (!open(Value(std::static_pointer_cast<Object>(o)))) return false;
        stack_.back().object = std::move(o);
        return true;
    }
    bool start_array(size_t) {
        // Checked here because open() accepts a container of either kind while the stack is empty.
        if (stack_.empty()) return refuse("not a JSON object");
        auto l = std::make_shared<ValueList>();
        if (!open(Value(l))) return false;
        stack_.back().list = std::move(l);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception&) {
        return refuse("not valid JSON (at byte " + std::to_string(position) + ")");
    }

    std::shared_ptr<DynamicObject> root;
    std::string problem;

private:
    // An open container: either `object` or `list` is set, and add() tells which by looking at
    // `list`. `key` matters for objects only.
    struct Frame {
        std::shared_ptr<DynamicObject> object;
        std::shared_ptr<ValueList> list;
        std::string key;
    };
    bool refuse(const std::string& why) {
        // The first reason is kept. The false returned here passes through the event handler and
        // stops the parser.
        if (problem.empty()) problem = why;
        return false;
    }
    bool add(Value v) {
        if (stack_.empty()) return refuse("not a JSON object");
        Frame& f = stack_.back();
        if (f.list)
            f.list->push_back(std::move(v));
        else
            f.object->set(f.key, v);
        return true;
    }
    bool open(Value container) {
        // The stack holds the levels already open, so with 64 of them the next container would be
        // level 65.
        if (stack_.size() >= static_cast<size_t>(kMaxDepth))
            return refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // The parent takes the container before its contents arrive, under the key waiting in the
        // parent's frame. Pushing the new frame first would make add() put the container into
        // itself.
        if (!stack_.empty() && !add(std::move(container))) return false;
        stack_.emplace_back();
        return true;
    }
    bool close() {
        // Only the outermost container sets root, and only once it ends, so text cut off halfway
        // leaves root null.
        if (stack_.size() == 1) root = stack_.back().object;
        stack_.pop_back();
        return true;
    }
    std::vector<Frame> stack_;
};

}  // namespace

std::string ValueJson::write(const DynamicObject& object, std::string* skipped) {
    // With `replace`, bytes that are not valid UTF-8 are written as the replacement character; the
    // default handler would throw instead.
    return objectToJson(object, "", skipped, 1).dump(1, '\t', false, Json::error_handler_t::replace);
}

std::optional<std::shared_ptr<DynamicObject>> ValueJson::read(const std::string& text, std::string* error) {
    // The parser takes a zero byte for the end of the text; JSON never holds one, so one
    // anywhere means bytes the parse would pass over unread.
    if (size_t zero = text.find('\0'); zero != std::string::npos) {
        if (error) *error = "not valid JSON (a zero byte at byte " + std::to_string(zero) + ")";
        return std::nullopt;
    }
    ValueBuilder builder;
    if (!Json::sax_parse(text, &builder) || !builder.root) {
        if (error) *error = builder.problem.empty() ? "not a JSON object" : builder.problem;
        return std::nullopt;
    }
    return builder.root;
}

}  // namespace rt
