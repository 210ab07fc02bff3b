#pragma once
#include "engine/functions/TableFunction.h"

namespace lumora {

// "convertRealToInt", "convertIntToReal" and "convertIntToString": the own text of slot 0 read
// as an integer, written in decimal (all three compute the same).
class ConvertToInt : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};
using ConvertRealToInt = ConvertToInt;
using ConvertIntToReal = ConvertToInt;
using ConvertIntToString = ConvertToInt;

// "convertNumberToString": the own text of slot 0 read as a number and written as number text.
class ConvertNumberToString : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

// "concatString": the own texts of slots 0 and 1 joined; an absent text joins as nothing.
class ConcatString : public TableFunction {
public:
    using TableFunction::TableFunction;
    bool execute(VariableBase* node, const Arguments& arguments) override;
};

}  // namespace lumora
