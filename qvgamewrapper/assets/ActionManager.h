#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvgamewrapper::assets {

// The process-wide registry of action verbs. Overlay documents describe what their buttons
// and menus do as action strings; this registry splits them into steps and calls the
// callbacks that parts of the host registered for each verb.
//
// An action string is steps separated by ";", each step a verb and its text arguments
// separated by ",". Every separator separates (there is no escaping) and empty pieces count:
// "" is one step with the empty verb, "a,b," gives verb "a" the arguments "b" and "".
// Verbs compare exactly.
class ActionManager {
public:
    using Arguments = std::vector<std::string>;
    using Callback = std::function<void(const Arguments& arguments)>;

    // Callbacks under this verb receive every unhandled step, whole, once one is registered.
    static constexpr const char* kDefaultVerb = "DEFAULT";

    // Appends the callback to the verb's list (registration order is calling order).
    static void registerAction(const std::string& verb, Callback callback);
    // Runs each step in order; a step's callbacks finish before the next step starts. A step
    // whose verb takes a fixed number of arguments (see argumentCount) and gives fewer is
    // skipped with a debug line; arguments past that number are not passed on. Callbacks may
    // register or clear meanwhile: a step calls the callbacks its verb had when it started.
    static void doAction(const std::string& action);
    // Empties the verb table; whether a default callback was ever registered is kept.
    static void clear();

    // The number of arguments a verb of the host takes, or none for a verb the host does not
    // define ("showMenu" followed by an overlay name takes the menu id).
    static std::optional<size_t> argumentCount(const std::string& verb);

    // Tests: empties the table and forgets the default callbacks ever registered.
    static void resetForTesting();

private:
    static void runStep(const std::string& step);
};

}  // namespace qvgamewrapper::assets
