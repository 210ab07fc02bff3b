#pragma once
#include <string>

#include "engine/functions/TableFunction.h"

namespace lumora {

// "numberCompare": slots 0 and 2 read as reals, compared by the operator text of slot 1; the
// answer is also written as "true"/"false" into the caller node. Any comparison with a
// not-a-number side is false except "!=".
class NumberCompare : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
    // The comparison of two reals by an operator text; unknown operators give false.
    static bool compare(double left, const std::string& op, double right);
};

// "compareBooleans": the texts of slots 0 and 2 equal ("==") or different ("!="); text
// equality, not truth values.
class CompareBooleans : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "textComparison": the own texts of slots 0 and 1 are exactly equal.
class TextComparison : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
