/*
 * Runs action strings against one process-wide table of verbs and callbacks. A string is cut into
 * steps, each step into a verb and its arguments, and the verb's callbacks are called in the order
 * they were registered. A step whose verb has no entry goes whole to the default callbacks, if
 * there are any. The table is a plain static without a lock, so calls must come from one thread.
 */
#include "qvgamewrapper/assets/ActionManager.h"

#include <map>
#include <string_view>
#include <utility>

#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/TextParts.h"
#include "runtime/core/Trace.h"

namespace qvgamewrapper::assets {
namespace {

struct Registry {
    std::map<std::string, std::vector<ActionManager::Callback>> verbs;
    // Set once a default callback is registered and kept by clear(), so it can be true while the
    // table holds no default list.
    bool hasDefault = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

constexpr std::string_view kShowMenuPrefix = "showMenu";

}  // namespace

void ActionManager::registerAction(const std::string& verb, Callback callback) {
    Registry& r = registry();
    r.verbs[verb].push_back(std::move(callback));
    if (verb == kDefaultVerb) r.hasDefault = true;
}

void ActionManager::clear() { registry().verbs.clear(); }

void ActionManager::resetForTesting() {
    registry().verbs.clear();
    registry().hasDefault = false;
}

std::optional<size_t> ActionManager::argumentCount(const std::string& verb) {
    static const std::map<std::string, size_t, std::less<>> counts = {
        {"setVar", 2},
        {"openApp", 1},
        {"closeOverlay", 1},
        {"close", 1},
        {"rewardedVideoSuccess", 0},
        {"rewardedVideoFail", 0},
        {"showQuickLaunchSettings", 0},
    };
    if (auto it = counts.find(verb); it != counts.end()) return it->second;
    // Compares only the first eight characters, so "showMenuMain" and "showMenu" itself match,
    // while a shorter verb such as "show" does not.
    if (verb.compare(0, kShowMenuPrefix.size(), kShowMenuPrefix) == 0) return 1;
    return std::nullopt;
}

void ActionManager::doAction(const std::string& action) {
    if (action.find(';') == std::string::npos) return runStep(action);
    for (const std::string& step : splitTextCopies(action, ';')) runStep(step);
}

void ActionManager::runStep(const std::string& step) {
    Arguments arguments = splitTextCopies(step, ',');
    // The split gives at least one piece, even for an empty step, so front() is valid. The verb is
    // copied before its place is erased.
    const std::string verb = arguments.front();
    arguments.erase(arguments.begin());

    Registry& r = registry();
    auto it = r.verbs.find(verb);
    if (it == r.verbs.end()) {
        rt::Trace::trace("Unhandled action: " + verb);
        if (!r.hasDefault) return;
        rt::Trace::trace("Passing to the default handler: " + step);
        auto defaults = r.verbs.find(kDefaultVerb);
        if (defaults == r.verbs.end()) return;
        // A copy: a callback may register or clear while the list runs.
        const std::vector<Callback> callbacks = defaults->second;
        for (const Callback& callback : callbacks) callback({step});
        return;
    }
    if (auto count = argumentCount(verb)) {
        if (arguments.size() < *count) {
            QVGameWrapper::textDebug("Action skipped: \"" + step + "\" gives " + std::to_string(arguments.size()) +
                                     " of the " + std::to_string(*count) + " arguments \"" + verb + "\" takes");
            return;
        }
        // Surplus arguments are cut off here: "close,a,b" reaches its callbacks with "a" alone. A
        // verb without a fixed count skips this block and passes on what it was given.
        arguments.resize(*count);
    }
    // Copied for the same reason as the default list: a callback that changes the table could
    // invalidate the iterator.
    const std::vector<Callback> callbacks = it->second;
    for (const Callback& callback : callbacks) callback(arguments);
}

}  // namespace qvgamewrapper::assets
