#pragma once
#include <cstdint>

namespace lumora {
class VariableBase;
}

namespace lumora::dressup {

class MainGameDisplay;

// How the dress-up functions read their arguments.
class DollArgument {
public:
    // A doll argument of the category actions: a non-empty text is a doll id looked up in the
    // registry; an empty text means the node itself, which must be a main doll display.
    static MainGameDisplay* doll(VariableBase* argument);
    // A doll argument of the save functions: always the text read as a doll id.
    static MainGameDisplay* dollById(VariableBase* argument);
    // The argument's text read as an integer; a missing argument reads 0.
    static int32_t integer(VariableBase* argument);
};

}  // namespace lumora::dressup
