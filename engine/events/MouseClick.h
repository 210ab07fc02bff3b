#pragma once
#include "engine/events/ArgumentEventFunction.h"

namespace lumora {

// "mouseClick": a menu item was clicked.
class MouseClick : public ArgumentEventFunction {
public:
    MouseClick();
};

}  // namespace lumora
