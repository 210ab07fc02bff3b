#pragma once
#include <string>

#include "engine/functions/Functions.h"

namespace lumora {

class FunctionBase;

// Registration data of one built-in function: key, builder label, template, return type and
// how its function object is made.
struct BuiltinEntry {
    using Maker = FunctionBase* (*)(const std::string& kind, const BuiltinEntry& entry);
    const char* key;
    const char* label;
    const char* englishCode;
    const char* returnType;
    Maker make;
};

// Makes the function object of class T (a TableFunction) for an entry and keeps it.
template <class T>
FunctionBase* makeBuiltin(const std::string& kind, const BuiltinEntry& entry) {
    return Functions::create<T>(kind, entry.key, entry.label, entry.englishCode, entry.returnType);
}

}  // namespace lumora
