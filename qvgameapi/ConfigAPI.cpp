/*
 * Publishes three bool members under their own names, so that access by name reads and writes the
 * fields directly.
 */
#include "qvgameapi/ConfigAPI.h"

namespace qvgameapi {

ConfigAPI::ConfigAPI() {
    // The accessors capture this object's address and must not be used after it is gone.
    auto flag = [this](const char* name, bool ConfigAPI::*member) {
        property(
            name, [this, member] { return rt::Value(this->*member); },
            [this, member](const rt::Value& v) {
                this->*member = v.toBoolean();
                return true;
            });
    };
    flag("showQuitButtons", &ConfigAPI::showQuitButtons);
    flag("showMoreGamesButtons", &ConfigAPI::showMoreGamesButtons);
    flag("showLeaderboardButtons", &ConfigAPI::showLeaderboardButtons);
}

}  // namespace qvgameapi
