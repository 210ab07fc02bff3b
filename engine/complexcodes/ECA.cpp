#include "engine/complexcodes/ECA.h"

#include "engine/complexcodes/ComplexCodes.h"
#include "engine/functions/FunctionBase.h"
#include "engine/functions/ScriptEnvironment.h"

namespace lumora {

ECA::ECA(pugi::xml_node element, std::string code, VariableBase* parent)
    : VariableBase(element), parentECA(parent) {
    decifered = false;
    partComplexCode = std::move(code);
}

void ECA::setup() {
    if (ScriptEnvironment::useNewTriggers())
        ComplexCodes::newDecifer(this);
    else
        ComplexCodes::decifer(this, partComplexCode);
}

bool ECA::executeChosenFunction() { return chosenFunction && chosenFunction->execute(this, chosenVariables); }

}  // namespace lumora
