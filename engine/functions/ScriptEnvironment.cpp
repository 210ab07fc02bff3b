/*
 * Thin static access to two stores: settings and definition come from GameSettings, the random
 * source and host override from the current ScriptContext, so those two go away with their
 * context.
 */
#include "engine/functions/ScriptEnvironment.h"

#include "engine/GameSettings.h"
#include "engine/functions/ScriptContext.h"
#include "runtime/core/Random.h"

#ifndef WOB_OTHER_DEVICES_HOST
#define WOB_OTHER_DEVICES_HOST ""
#endif

namespace lumora {

void ScriptEnvironment::trackError(const std::string& text) { GameSettings::trackError(text); }

bool ScriptEnvironment::useNewTriggers() { return GameSettings::get().useNewTriggers; }

pugi::xml_node ScriptEnvironment::triggersElement() {
    auto& doc = GameSettings::get().xml;
    // With no document loaded this returns an empty node, on which pugixml look-ups give empty
    // nodes again.
    if (!doc) return {};
    return doc->document_element().child("triggers");
}

rt::RandomSource& ScriptEnvironment::random() {
    // Taken by reference, so the default made below stays in the context and later calls continue
    // its sequence.
    auto& source = ScriptContext::current().random;
    if (!source) source = std::make_shared<rt::DefaultRandom>();
    return *source;
}

void ScriptEnvironment::setRandom(std::shared_ptr<rt::RandomSource> source) {
    ScriptContext::current().random = std::move(source);
}

std::string ScriptEnvironment::otherDevicesHost() {
    // A host set to the empty text still counts as set and hides the build setting.
    const auto& host = ScriptContext::current().otherDevicesHost;
    return host ? *host : std::string(WOB_OTHER_DEVICES_HOST);
}

void ScriptEnvironment::setOtherDevicesHost(std::string host) {
    ScriptContext::current().otherDevicesHost = std::move(host);
}

}  // namespace lumora
