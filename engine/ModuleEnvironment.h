#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/dynamic/Value.h"

namespace rt {
class DisplayObject;
}

namespace lumora {

// What the game module's start-up needs from the load that runs it: its packaged files, its load
// progress, the address of the file that loaded it and the classes it defines by name. The game
// module implements it over the runtime's module load; tests give their own.
class ModuleEnvironment {
public:
    // The entry holding the embedded game definition.
    static constexpr const char* kDefinitionPath = "definition.xml";

    virtual ~ModuleEnvironment() = default;
    // Reads a packaged file when called: its bytes, or null. Stays valid after the environment.
    using FileReader = std::function<std::shared_ptr<const rt::Bytes>()>;

    // The bytes of a packaged file, or null.
    virtual std::shared_ptr<const rt::Bytes> file(const std::string& path) const = 0;
    // Whether the module lists the file, without reading it.
    virtual bool has(const std::string& path) const { return file(path) != nullptr; }
    // A reader of the file for later; by default it gives the bytes read now.
    virtual FileReader reader(const std::string& path) const {
        auto bytes = file(path);
        return [bytes] { return bytes; };
    }
    virtual double bytesLoaded() const = 0;
    virtual double bytesTotal() const = 0;
    // The address of the file that loaded the module (inside the host, the host's own file).
    virtual std::string loaderURL() const = 0;
    // A new instance of the module's class of that name as a display object, or null.
    virtual std::shared_ptr<rt::DisplayObject> createInstance(const std::string& className) = 0;
};

}  // namespace lumora
