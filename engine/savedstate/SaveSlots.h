#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class SharedObject;
}

namespace lumora {

// The named local storage objects of the numbered save slots, and the one flush a save makes.
class SaveSlots {
public:
    static constexpr const char* kStatePrefix = "com.sorrelby.tessaloom.saveState-";
    static constexpr const char* kStringPrefix = "com.sorrelby.tessaloom.saveString-";

    // The slot a script text names: the text read as an integer (2.9 is 2, "" and abc are 0).
    static int32_t slotOf(const std::string& text);
    static std::string stateName(int32_t slot);
    static std::string stringName(int32_t slot);
    static std::shared_ptr<rt::SharedObject> open(const std::string& name);
    static bool exists(const std::string& name);
    // Writes the object to the device; a failure goes to the engine's error sink and the trace,
    // since the script that saved has no way to learn of it.
    static void flush(rt::SharedObject& object, const std::string& what);
};

}  // namespace lumora
