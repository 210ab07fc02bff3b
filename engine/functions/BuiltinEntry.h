#pragma once

namespace lumora {

// Registration data of one built-in function: key, builder label, template and return type.
struct BuiltinEntry {
    const char* key;
    const char* label;
    const char* englishCode;
    const char* returnType;
};

}  // namespace lumora
