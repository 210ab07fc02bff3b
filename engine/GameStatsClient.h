#pragma once
#include <map>
#include <memory>
#include <string>

namespace lumora {

// The game-stats service client the start-up reports one played game to. Its keys and address
// are settings of the build; when any is empty no client is made and no call is sent.
class GameStatsClient {
public:
    struct Settings {
        std::string publicKey;
        std::string privateKey;
        std::string baseAddress;
        bool complete() const { return !publicKey.empty() && !privateKey.empty() && !baseAddress.empty(); }
    };
    // A record's fields by name, values as text ("true" for flags).
    using Record = std::map<std::string, std::string>;

    virtual ~GameStatsClient() = default;
    virtual void initialise(const Settings& settings) = 0;
    // Saves a score record into the table. The outcome is not reported: a failure changes nothing.
    virtual void saveScore(const std::string& table, const Record& record) = 0;

    // The settings this build was made with.
    static Settings buildSettings();
};

}  // namespace lumora
