#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvgameapi/QVGameAPI.h"
#include "qvgameapi/QVGameAPIInstance.h"
#include "qvgameapi/QVGameEvent.h"
#include "runtime/core/Trace.h"
#include "tests/support/testhost/TestGameModule.h"
#include "tests/support/testhost/TestHost.h"

namespace qvgameapi::testing {

inline const char* const kAllEventTypes[] = {
    QVGameEvent::CONTAINER_READY,     QVGameEvent::GAME_PAUSING,
    QVGameEvent::GAME_RESUMED,        QVGameEvent::GAME_QUITTING,
    QVGameEvent::MORE_GAMES_SHOWING,  QVGameEvent::MORE_GAMES_DISMISSED,
    QVGameEvent::SETTING_PLATFORM,    QVGameEvent::USER_PRESSED_BACK_BUTTON,
    QVGameEvent::PROFILE_CHANGED,     QVGameEvent::SCORE_SUBMIT_SUCCESS,
    QVGameEvent::SCORE_SUBMIT_FAILED,
};

// A game module with the API class, a host, and helpers to run game code as the module.
class ApiFixture : public ::testing::Test {
protected:
    // Runs fn as the game module's code.
    template <class Fn>
    decltype(auto) game(Fn&& fn) {
        return module.run(std::forward<Fn>(fn));
    }

    // Creates the API as the game would and notes every event it hears in the host's
    // transcript as "event:<type>".
    void createApi(const std::string& gameId = "com.quorvane.test") {
        game([&] {
            QVGameAPI::create(nullptr, gameId);
            for (const char* type : kAllEventTypes)
                QVGameAPI::addEventListener(type,
                                            makeListener([this](QVGameEvent& e) { host.note("event:" + e.type()); }));
        });
    }
    void gameReady() {
        game([] { QVGameAPI::gameReady(); });
    }

    rt::TraceCapture trace;
    testhost::TestGameModule module;
    testhost::TestHost host;
};

using Lines = std::vector<std::string>;

// Arguments written with their kinds, so that a real sent as text (or an integer as a real)
// shows: 'text', i:5, r:1.5, true, null.
inline std::string describe(const rt::ValueList& args) {
    std::string out;
    for (const auto& v : args) {
        if (!out.empty()) out += ",";
        switch (v.kind()) {
            case rt::Value::Kind::Boolean:
                out += v.toText();
                break;
            case rt::Value::Kind::Integer:
                out += "i:" + v.toText();
                break;
            case rt::Value::Kind::Real:
                out += "r:" + v.toText();
                break;
            case rt::Value::Kind::Text:
                out += "'" + v.toText() + "'";
                break;
            case rt::Value::Kind::Null:
                out += "null";
                break;
            default:
                out += "?" + v.toText();
        }
    }
    return out;
}

}  // namespace qvgameapi::testing
