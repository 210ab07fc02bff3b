/*
 * Maps the operation chosen at construction to one wrapper call, made through ApiCall so that a
 * script error becomes a traced false. Operations differ in whether they wait for the bridge to be
 * ready and in whether the outcome of the call reaches the trigger.
 */
#include "plugins/QVGameAPIPlugin/BridgeAction.h"

#include "engine/functions/Slots.h"
#include "plugins/QVGameAPIPlugin/ApiCall.h"
#include "plugins/QVGameAPIPlugin/Setup.h"
#include "qvgameapi/QVGameAPI.h"

namespace lumora::bridge {

using qvgameapi::QVGameAPI;

namespace {

// Where the wrapper lays its banner for a scripted "show ad".
constexpr double kScriptedAdX = 140;
constexpr double kScriptedAdY = 125;

}  // namespace

// The bridge is kept by reference and asked for its state at each run, so it must outlive the
// action.
BridgeAction::BridgeAction(Setup& bridge, Operation operation, const std::string& key, std::string label,
                           std::string englishCode)
    : bridge_(bridge), operation_(operation), key_(key) {
    builderType = "ACTION";
    returnType = "ACTION";
    builderLabel = std::move(label);
    if (!englishCode.empty()) newBuilderEnglishCode = std::move(englishCode);
    // The bracket stays open: a key "sorrelbyQVGameAPI-showAd" gives
    // "action[sorrelbyQVGameAPI-showAd".
    complexFunctionPre = "action[" + key;
}

bool BridgeAction::execute(VariableBase*, const Arguments& arguments) { return run(arguments); }

bool BridgeAction::run(const Arguments& arguments) {
    const bool ready = bridge_.apiReady();
    auto call = [this](const std::function<void()>& fn) { return ApiCall::run(key_, fn); };
    switch (operation_) {
        case Operation::ExitGame:
            // Before the handshake there is no wrapper to quit to; the action still succeeds.
            if (ready) call([] { QVGameAPI::requestQuit(); });
            return true;
        case Operation::MoreGames:
            // The result of the call is dropped, so this gives true even when the wrapper was not
            // ready or raised an error.
            if (ready) call([] { QVGameAPI::showMoreGames(); });
            return true;
        case Operation::MorePocketChangeGames:
            // Readiness is not tested here; an error the wrapper raises is caught by ApiCall and
            // gives false.
            return call([] { QVGameAPI::showMorePocketChangeGames(); });
        case Operation::ShowShopScreen:
            return call([] { QVGameAPI::showShopScreen(); });
        case Operation::ShowAd:
            // The && keeps the wrapper from being called before it is ready, and gives false in
            // that case.
            return ready && call([] { QVGameAPI::showAd(kScriptedAdX, kScriptedAdY); });
        case Operation::HideAd:
            return ready && call([] { QVGameAPI::removeAd(); });
        case Operation::NextAd:
            return ready && call([] { QVGameAPI::showNextAd(); });
        case Operation::OpenApp: {
            if (!Slots::filled(arguments, 1) || !ready) return false;
            const std::string packageId = Slots::targetText(arguments, 0);
            // Holding packageId by reference is enough, because ApiCall::run finishes with the
            // function before it returns.
            return call([&] { QVGameAPI::openAppPurchasePage(packageId); });
        }
        case Operation::GameStateChange: {
            if (!Slots::filled(arguments, 1) || !ready) return false;
            const std::string state = Slots::targetText(arguments, 0);
            return call([&] { QVGameAPI::reportGameState(state); });
        }
        case Operation::Show3rdPartyAd:
            return call([] { QVGameAPI::show3rdPartyAd(); });
    }
    return false;
}

}  // namespace lumora::bridge
