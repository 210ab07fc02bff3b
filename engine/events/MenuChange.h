#pragma once
#include "engine/events/ArgumentEventFunction.h"

namespace lumora {

// "menuChange": a menu just became the current menu.
class MenuChange : public ArgumentEventFunction {
public:
    MenuChange();
};

}  // namespace lumora
