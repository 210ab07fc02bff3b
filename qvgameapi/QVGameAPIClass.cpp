/*
 * Builds the class object whose fields and functions the wrapper looks up by name, and defines it
 * in the module's domain. Fields read and write the load's state under the caller's own owner,
 * while the three functions go through asModule, which switches to the module's owner first. The
 * closures that use the state hold it weakly, so the class does not keep a dropped load's state
 * alive.
 */
#include "qvgameapi/QVGameAPIClass.h"

#include "qvgameapi/ConfigAPI.h"
#include "qvgameapi/QVGameAPI.h"
#include "qvgameapi/QVGameAPIClassState.h"
#include "qvgameapi/QVGameAPIErrors.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/modules/ApplicationDomain.h"
#include "runtime/modules/ModuleScope.h"

namespace qvgameapi {

using rt::Value;
using rt::ValueList;

namespace {

// Runs a member the wrapper calls as the game module's own code, so that whatever the game
// registers or starts from inside it belongs to the module.
// `fn` gets the owner of the caller (the wrapper), for work the game hands back to it.
template <class Fn>
Value asModule(const std::weak_ptr<QVGameAPIClassState>& weak, Fn fn) {
    auto state = weak.lock();
    if (!state) return {};
    // Read this before OwnerScope takes effect; afterwards current() would name the module, and
    // the callback stored by __containerReady would run as the game.
    rt::OwnerId caller = rt::Owners::current();
    rt::OwnerScope as(state->owner());
    return fn(*state, caller);
}

// A class field kept in the load's state; a released state reads as undefined and refuses
// writes.
template <class Get, class Set>
void field(rt::ClassObject& cls, const char* name, std::weak_ptr<QVGameAPIClassState> weak, Get get, Set set) {
    cls.property(
        name,
        [weak, get] {
            auto s = weak.lock();
            return s ? get(*s) : Value();
        },
        [weak, set](const Value& v) {
            auto s = weak.lock();
            if (!s) return false;
            set(*s, v);
            return true;
        });
}

// A missing argument reads as an empty value: with one argument, index 1 gives Value() instead of
// reading past the end.
Value arg(const ValueList& args, size_t i) { return i < args.size() ? args[i] : Value(); }

}  // namespace

std::shared_ptr<rt::ClassObject> makeQVGameAPIClass(const std::shared_ptr<QVGameAPIClassState>& state) {
    std::weak_ptr<QVGameAPIClassState> weak = state;
    auto cls = std::make_shared<rt::ClassObject>(
        QVGameAPI::FULL_NAME, [](const ValueList&) -> rt::Instance { throw rt::ScriptError(errors::USE_CREATE); });

    using State = QVGameAPIClassState;
    // None and an absent platform map to each other: writing none clears the field, and the
    // cleared field reads as an empty value.
    field(*cls, "platform", weak, [](State& s) { return s.platform ? Value(*s.platform) : Value(); },
          [](State& s, const Value& v) { s.platform = v.isNone() ? std::nullopt : std::optional(v.toText()); });
    field(*cls, "playerName", weak, [](State& s) { return Value(s.playerName); },
          [](State& s, const Value& v) { s.playerName = v.toText(); });
    // The setter does not go through asModule, so current() is still the writer; apiCall later
    // runs wrapper members as that owner.
    field(*cls, "wrapperAPI", weak, [](State& s) { return s.wrapperAPI(); },
          [](State& s, const Value& v) { s.setWrapperAPI(v, rt::Owners::current()); });
    field(*cls, "gameHandlesBackButton", weak, [](State& s) { return Value(s.gameHandlesBackButton); },
          [](State& s, const Value& v) { s.gameHandlesBackButton = v.toBoolean(); });
    // No setter is given here, and config is null until create, which reads as an empty value.
    cls->property("config", [weak] {
        auto s = weak.lock();
        if (!s || !s->config()) return Value();
        return Value(std::static_pointer_cast<rt::Object>(s->config()));
    });
    cls->constant("VERSION", Value(QVGameAPI::VERSION));

    cls->method("__containerReady", [weak](const ValueList& args) {
        // Capturing args by reference works because asModule runs the lambda before it returns.
        return asModule(weak, [&](QVGameAPIClassState& s, rt::OwnerId caller) {
            s.containerReady(arg(args, 0), caller);
            return Value();
        });
    });
    cls->method("__onContainerMessage", [weak](const ValueList& args) {
        return asModule(weak, [&](QVGameAPIClassState& s, rt::OwnerId) {
            s.onContainerMessage(arg(args, 0).toText(), arg(args, 1));
            return Value();
        });
    });
    cls->method("__dispose", [weak](const ValueList&) {
        return asModule(weak, [](QVGameAPIClassState& s, rt::OwnerId) {
            s.dispose();
            return Value();
        });
    });
    return cls;
}

bool registerQVGameAPIClass(rt::ModuleScope& scope) {
    // The call of of() also records the load's owner, which asModule needs once the wrapper calls
    // in.
    return scope.domain()->define(makeQVGameAPIClass(QVGameAPIClassState::of(scope)));
}

}  // namespace qvgameapi
