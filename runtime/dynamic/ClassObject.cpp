/*
 * Represents a named class whose instances come from a factory function, until retire() drops its
 * members and factory.
 */
#include "runtime/dynamic/ClassObject.h"

#include "runtime/dynamic/ErrorIds.h"

namespace rt {

ClassObject::ClassObject(std::string fullName, Factory factory)
    : fullName_(std::move(fullName)), factory_(std::move(factory)) {}

std::string ClassObject::shortName() const {
    // "a.b.C" gives "C"; a name without a dot is returned whole.
    size_t dot = fullName_.rfind('.');
    return dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
}

void ClassObject::retire() {
    removeAllMembers();
    // From here on construct() throws NotConstructible.
    factory_ = nullptr;
    retired_ = true;
}

Instance ClassObject::construct(const ValueList& args) const {
    if (!factory_) throw ScriptError(fullName_ + " cannot be instantiated", ErrorId::NotConstructible);
    try {
        return factory_(args);
    } catch (const ScriptError&) {
        // Script errors keep their own id and text; other standard exceptions are rewrapped below
        // with the class name in front.
        throw;
    } catch (const std::exception& e) {
        throw ScriptError(fullName_ + ": " + e.what(), ErrorId::NativeFailure);
    }
}

}  // namespace rt
