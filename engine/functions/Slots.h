#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

class VariableBase;

// The ways a function reads its argument slots: the raw node, the node it stands for
// (getVariableBase), its own text, and that text read as a real or an integer. A slot past the
// end of the list or holding no node reads as none, the empty text, 0.
class Slots {
public:
    using Arguments = std::vector<VariableBase*>;

    // Whether the list has at least `count` slots and the first `count` all hold a node.
    static bool filled(const Arguments& arguments, size_t count);
    static VariableBase* node(const Arguments& arguments, size_t slot);
    static VariableBase* target(const Arguments& arguments, size_t slot);
    static std::string text(const Arguments& arguments, size_t slot);
    // The text of the node the slot stands for.
    static std::string targetText(const Arguments& arguments, size_t slot);
    static double real(const Arguments& arguments, size_t slot);
    static int32_t integer(const Arguments& arguments, size_t slot);
};

}  // namespace lumora
