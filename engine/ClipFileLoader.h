#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {
class DisplayObject;
}

namespace lumora {

// Turns the bytes of a clip file into its root display object, loaded into the game module's
// own definitions. Completion comes later (on a later frame); bytes that cannot be loaded never
// complete. `path` names the file in reports. The module installs the runtime's loader in the
// engine context.
class ClipFileLoader {
public:
    using Done = std::function<void(std::shared_ptr<rt::DisplayObject> root)>;
    virtual ~ClipFileLoader() = default;
    virtual void load(const std::string& path, std::shared_ptr<const rt::Bytes> bytes, Done done) = 0;
};

}  // namespace lumora
