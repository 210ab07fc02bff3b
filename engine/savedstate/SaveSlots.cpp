/*
 * Maps slot numbers to named local storage objects and reports writes that fail. States and
 * strings have different prefixes, so state 3 and string 3 are separate objects.
 */
#include "engine/savedstate/SaveSlots.h"

#include "engine/Convert.h"
#include "engine/functions/ScriptEnvironment.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/storage/SharedObjectStore.h"

namespace lumora {

int32_t SaveSlots::slotOf(const std::string& text) { return Convert::toInt(text); }

std::string SaveSlots::stateName(int32_t slot) { return kStatePrefix + std::to_string(slot); }

std::string SaveSlots::stringName(int32_t slot) { return kStringPrefix + std::to_string(slot); }

std::shared_ptr<rt::SharedObject> SaveSlots::open(const std::string& name) { return rt::SharedObject::getLocal(name); }

// Asks the store by name without opening the object, so the test itself goes nowhere near
// getLocal.
bool SaveSlots::exists(const std::string& name) { return rt::SharedObjectStore::current().exists(name); }

void SaveSlots::flush(rt::SharedObject& object, const std::string& what) {
    // Any status other than Flushed counts as a failure and is reported with the object's name and
    // last error. Nothing is returned, so the calling save carries on.
    if (object.flush() == rt::FlushStatus::Flushed) return;
    // The failed flush itself is already on the error output; the engine reports which save it was.
    ScriptEnvironment::trackError(what + " could not be written to \"" + object.name() + "\": " + object.lastError());
}

}  // namespace lumora
