/*
 * Builds the game-data requests from one process-wide State. init must fill that state first,
 * because every request goes through send, which throws until then. logStat and subscribe only add
 * their own fields before handing over to send. In combo mode, comboGameLoaded and unloadComboGame
 * switch the reported game id and report each switch through logStat, so whether they change the
 * id before or after that call decides which game the statistic is counted under.
 */
#include "services/apis/QVGameDataAPI.h"

#include <cmath>
#include <memory>
#include <vector>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/dynamic/Value.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "services/net/APICall.h"

namespace services {

namespace {
struct State {
    std::string gameId;
    std::string deviceId;
    std::string context;
    bool comboGame = false;
    bool initialized = false;
    std::string mainGameId;
    bool subGameLoaded = false;
    double subGameLoadedAtMs = 0;
};

State& state() {
    static State s;
    return s;
}

double nowMs() {
    // Without a current event loop the time is 0.
    rt::EventLoop* loop = rt::EventLoop::current();
    return loop ? loop->nowMs() : 0;
}

void send(const std::string& call, std::vector<APIField> fields, QVGameDataAPI::Handler onSuccess,
          QVGameDataAPI::Handler onError) {
    const State& s = state();
    // Checked before a request is built, so nothing is sent. The combo calls cannot end here
    // before init, since comboGame is still false and they return first.
    if (!s.initialized) throw rt::ScriptError(QVGameDataAPI::NOT_INITIALIZED);
    // The common fields go in front of the call's own: logStat(8) sends game_id, device, context,
    // stat.
    fields.insert(fields.begin(), {{"game_id", s.gameId}, {"device", s.deviceId, true}, {"context", s.context}});
    auto request = std::make_shared<APICall>();
    // The caller's callbacks replace the request's own, absent ones included: a call without
    // callbacks ignores its outcome.
    request->onSuccess = std::move(onSuccess);
    request->onError = std::move(onError);
    request->send(qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kGameData), call, fields);
}
}  // namespace

void QVGameDataAPI::init(const std::string& gameId, const std::string& deviceId, const std::string& context,
                         bool comboGame) {
    State& s = state();
    s.gameId = gameId;
    s.deviceId = deviceId;
    s.context = context;
    s.comboGame = comboGame;
    // Kept apart from gameId, which a loaded sub-game overwrites, so that unloadComboGame can
    // restore it.
    s.mainGameId = gameId;
    s.initialized = true;
}

void QVGameDataAPI::logStat(int32_t stat, const std::string& data, Handler onSuccess, Handler onError) {
    std::vector<APIField> fields{{"stat", std::to_string(stat)}};
    if (!data.empty()) fields.push_back({"data", data});
    send("logStat", std::move(fields), std::move(onSuccess), std::move(onError));
}

void QVGameDataAPI::subscribe(const std::string& email, const std::string& name, Handler onSuccess, Handler onError) {
    std::vector<APIField> fields{{"email", email}};
    if (!name.empty()) fields.push_back({"name", name});
    send("subscribe", std::move(fields), std::move(onSuccess), std::move(onError));
}

void QVGameDataAPI::comboGameLoaded(const std::string& gameId) {
    State& s = state();
    if (!s.comboGame) return;
    if (s.subGameLoaded)
        rt::Trace::trace("[QVGameDataAPI] Bad game switch, no unload called for previous combo game.");
    // Must run before gameId changes: the load is reported under the previous id, with the new id
    // only as data.
    logStat(STAT_COMBOGAME_LOAD, gameId);
    s.gameId = gameId;
    s.subGameLoadedAtMs = nowMs();
    s.subGameLoaded = true;
}

void QVGameDataAPI::unloadComboGame() {
    State& s = state();
    if (!s.comboGame || !s.subGameLoaded) return;
    // Copied because the next line overwrites gameId, while the statistic still needs the
    // sub-game's id.
    const std::string subGame = s.gameId;
    s.gameId = s.mainGameId;
    s.subGameLoaded = false;
    // Part seconds are dropped: loaded at 1000 ms and unloaded at 63500 ms gives 62, sent as the
    // sub-game's id, a comma and 62.
    const double seconds = std::floor((nowMs() - s.subGameLoadedAtMs) / 1000);
    logStat(STAT_COMBOGAME_UNLOAD, subGame + "," + rt::Value(seconds).toText());
}

const std::string& QVGameDataAPI::gameId() { return state().gameId; }
const std::string& QVGameDataAPI::deviceId() { return state().deviceId; }
const std::string& QVGameDataAPI::context() { return state().context; }
bool QVGameDataAPI::comboGame() { return state().comboGame; }

void QVGameDataAPI::reset() { state() = State{}; }

}  // namespace services
