#pragma once
#include <optional>
#include <string>

#include "runtime/dynamic/DynamicObject.h"

namespace rt {

// Stored data as JSON text. What can be stored: undefined and null (both written as null and
// read back as null, so an absent text stays distinct from the empty text), booleans, 32-bit
// integers, reals (kept as reals: 3.0 reads back as a real), texts, lists and DynamicObjects,
// nested to any depth. Not-a-number and the infinities, functions, pictures, bytes and other
// objects cannot be stored: they are written as null and named in *skipped.
class ValueJson {
public:
    static std::string write(const DynamicObject& object, std::string* skipped = nullptr);
    // The object in the text, or none when the text is not a JSON object (message in *error).
    static std::optional<std::shared_ptr<DynamicObject>> read(const std::string& text, std::string* error = nullptr);
};

}  // namespace rt
