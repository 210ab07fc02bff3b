#pragma once
#include <optional>
#include <string>

namespace lumora {

class VariableBase;

// A node's text as the scripts see it: a text, or absent (no text at all), which is not the
// empty text. Absent texts come from reads of saved or stored data that was never written.
// A node counts as absent while it is marked so and its text is still empty, so code that
// writes a text into `currentValue` directly makes it present again.
class NodeText {
public:
    static bool isAbsent(const VariableBase* node);
    // The text, or none when absent (or when there is no node).
    static std::optional<std::string> read(const VariableBase* node);
    // Writes a text and makes it present.
    static void set(VariableBase* node, std::string text);
    // Writes the given text, or makes the node's text absent for none.
    static void setOrAbsent(VariableBase* node, const std::optional<std::string>& text);
    static void setAbsent(VariableBase* node);
    // Exact text equality; an absent text equals only another absent text.
    static bool same(const VariableBase* a, const VariableBase* b);
};

}  // namespace lumora
