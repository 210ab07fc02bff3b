#pragma once
#include <optional>
#include <string>

#include "runtime/dynamic/DynamicObject.h"

namespace rt {

// Stored data as JSON text. What can be stored: undefined and null (both written as null and
// read back as null, so an absent text stays distinct from the empty text), booleans, 32-bit
// integers, reals (kept as reals: 3.0 reads back as a real), texts, lists and DynamicObjects,
// nested up to kMaxDepth levels (the stored object is the first). Not-a-number and the
// infinities, functions, pictures, bytes, other objects and lists or objects nested deeper
// cannot be stored: they are written as null and named in *skipped.
class ValueJson {
public:
    static constexpr int kMaxDepth = 64;

    static std::string write(const DynamicObject& object, std::string* skipped = nullptr);
    // The object in the text, or none when the text is not one JSON object: invalid JSON,
    // another kind of value, anything but white space after it (a zero byte included) or
    // nesting deeper than kMaxDepth. The reason is in *error.
    static std::optional<std::shared_ptr<DynamicObject>> read(const std::string& text, std::string* error = nullptr);
};

}  // namespace rt
