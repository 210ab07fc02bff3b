#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Owner.h"
#include "runtime/dynamic/ClassObject.h"
#include "runtime/dynamic/MemberTable.h"

namespace rt {
class ApplicationDomain;
}

namespace testhost {

// One command as the host received it.
struct HostCommand {
    std::string command;
    std::string gameId;
    rt::ValueList args;
    rt::OwnerId owner;  // the owner the host's code ran as
};

// One call of a host member by name.
struct HostCall {
    std::string member;
    rt::ValueList args;
    rt::OwnerId owner;
};

// A wrapper stand-in that binds a loaded game module's API class by its full name and then
// behaves as the real wrapper does on its side of the container protocol: it writes the
// class fields, calls __containerReady with its command callback, writes the platform again
// and sends "qvSetPlatform"; it answers commands (pause and resume echoes, more games, quit
// with "qvwGameQuitting" and __dispose), serves its public members by name and sends
// messages. Everything it sees is written to an ordered transcript:
//   "command:<name>", "message:<name>", "call:<member>", "shutdown".
// Errors the game raises pass through to the caller, so tests see them.
class TestHost {
public:
    explicit TestHost(std::string platform = "desktop");
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Configuration variables ("showQuitButtons", ...), read at binding and by getConfigVariable.
    void setConfigVariable(const std::string& name, const std::string& value) { configVars_[name] = value; }
    // Package ids the device reports as installed.
    void setInstalledPackages(std::vector<std::string> ids) { installed_ = std::move(ids); }
    // The host object the game reaches by name; tests may add or replace members.
    rt::MemberTable& wrapperObject() { return *wrapper_; }
    std::shared_ptr<rt::MemberTable> wrapperObjectPtr() const { return wrapper_; }
    // Runs after the host disposed the game on quit (a test may stop the module here).
    void onShutdown(std::function<void()> fn) { onShutdown_ = std::move(fn); }
    // Makes binding skip writing wrapperAPI (as against a game built before that field).
    void setSkipWrapperField(bool skip) { skipWrapperField_ = skip; }

    // Binds the class "com.quorvane.qvgameapi.QVGameAPI" of the domain; false, with a log
    // line, when the domain has no such class.
    bool bind(const rt::ApplicationDomain& domain);
    bool bound() const { return apiClass_ != nullptr; }
    const std::shared_ptr<rt::ClassObject>& apiClass() const { return apiClass_; }
    // Calls __containerReady again with the host's callback.
    void tellGameAPIReady();

    // One message to the bound game (with the list holding 0); nothing while none is bound.
    void notifyGame(const std::string& message);
    // The device back key; true when the host consumed it.
    bool pressBackKey();
    void openMoreGames();
    void closeMoreGames();
    bool moreGamesOpen() const { return moreGamesOpen_; }
    // "qvwGameQuitting", __dispose, the shutdown hook, and the game is forgotten.
    void shutdownGame();

    const std::vector<HostCommand>& commands() const { return commands_; }
    std::vector<std::string> commandNames() const;
    const std::vector<HostCall>& calls() const { return calls_; }
    const std::vector<std::string>& transcript() const { return transcript_; }
    void clearTranscript() { transcript_.clear(); }
    // Adds a line of the test's own (a game listener noting an event) to the transcript.
    void note(std::string line) { transcript_.push_back(std::move(line)); }
    const std::vector<std::string>& gameStates() const { return gameStates_; }
    const std::vector<std::string>& logLines() const { return log_; }
    const std::vector<std::string>& adLocations() const { return adLocations_; }
    // Top left of the house-advert banner, when one is shown.
    std::optional<std::pair<int, int>> banner() const { return banner_; }

private:
    void onGameApiEvent(const std::string& command, const std::string& gameId, rt::ValueList args);
    void addMembers();
    void member(const std::string& name, std::function<rt::Value(const rt::ValueList&)> fn);

    std::string platform_;
    std::shared_ptr<rt::MemberTable> wrapper_ = std::make_shared<rt::MemberTable>();
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    rt::Value callback_;
    std::shared_ptr<rt::ClassObject> apiClass_;
    std::map<std::string, std::string> configVars_;
    std::vector<std::string> installed_;
    std::function<void()> onShutdown_;
    bool skipWrapperField_ = false;
    bool moreGamesOpen_ = false;
    std::vector<HostCommand> commands_;
    std::vector<HostCall> calls_;
    std::vector<std::string> transcript_;
    std::vector<std::string> gameStates_;
    std::vector<std::string> log_;
    std::vector<std::string> adLocations_;
    std::optional<std::pair<int, int>> banner_;
};

}  // namespace testhost
