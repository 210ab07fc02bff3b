/*
 * Runs the given function only while the game module is running and turns an rt::ScriptError into
 * a trace line and false; exceptions of other types pass through to the caller.
 */
#include "plugins/QVGameAPIPlugin/ApiCall.h"

#include "plugins/QVGameAPIPlugin/Setup.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/Value.h"

namespace lumora::bridge {

bool ApiCall::run(const std::string& what, const std::function<void()>& fn) {
    if (!Setup::gameRunning()) return false;
    try {
        fn();
        return true;
    } catch (const rt::ScriptError& e) {
        rt::Trace::trace(what + ": " + e.what());
        return false;
    }
}

}  // namespace lumora::bridge
