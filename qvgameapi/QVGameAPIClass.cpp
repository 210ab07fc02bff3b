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
    rt::OwnerId caller = rt::Owners::current();
    rt::OwnerScope as(state->owner());
    return fn(*state, caller);
}

Value arg(const ValueList& args, size_t i) { return i < args.size() ? args[i] : Value(); }

}  // namespace

std::shared_ptr<rt::ClassObject> makeQVGameAPIClass(const std::shared_ptr<QVGameAPIClassState>& state) {
    std::weak_ptr<QVGameAPIClassState> weak = state;
    auto cls = std::make_shared<rt::ClassObject>(
        QVGameAPI::FULL_NAME, [](const ValueList&) -> rt::Instance { throw rt::ScriptError(errors::USE_CREATE); });

    cls->property(
        "platform",
        [weak] {
            auto s = weak.lock();
            return s && s->platform ? Value(*s->platform) : Value();
        },
        [weak](const Value& v) {
            auto s = weak.lock();
            if (!s) return false;
            s->platform = v.isNone() ? std::nullopt : std::optional<std::string>(v.toText());
            return true;
        });
    cls->property(
        "playerName", [weak] { auto s = weak.lock(); return s ? Value(s->playerName) : Value(); },
        [weak](const Value& v) {
            auto s = weak.lock();
            if (!s) return false;
            s->playerName = v.toText();
            return true;
        });
    cls->property(
        "wrapperAPI", [weak] { auto s = weak.lock(); return s ? s->wrapperAPI() : Value(); },
        [weak](const Value& v) {
            auto s = weak.lock();
            if (!s) return false;
            s->setWrapperAPI(v, rt::Owners::current());
            return true;
        });
    cls->property(
        "gameHandlesBackButton", [weak] { auto s = weak.lock(); return Value(s && s->gameHandlesBackButton); },
        [weak](const Value& v) {
            auto s = weak.lock();
            if (!s) return false;
            s->gameHandlesBackButton = v.toBoolean();
            return true;
        });
    cls->property("config", [weak] {
        auto s = weak.lock();
        if (!s || !s->config()) return Value();
        return Value(std::static_pointer_cast<rt::Object>(s->config()));
    });
    cls->constant("VERSION", Value(QVGameAPI::VERSION));

    cls->method("__containerReady", [weak](const ValueList& args) {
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
    return scope.domain()->define(makeQVGameAPIClass(QVGameAPIClassState::of(scope)));
}

}  // namespace qvgameapi
