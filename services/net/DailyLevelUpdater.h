#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/EventLoop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/storage/FileStore.h"
#include "services/net/DailyLevelFileLoader.h"
#include "services/net/DailyLevelUpdaterUI.h"

namespace rt {
class RandomSource;
class Stage;
}  // namespace rt

namespace services {

// Where a daily-level update stores its files and draws its random numbers.
struct DailyLevelUpdaterOptions {
    // The storage folder's files; AppFolders::current().storageFiles() when none.
    std::shared_ptr<rt::FileStore> storage;
    // The random source of the file addresses; the loop's when none.
    rt::RandomSource* random = nullptr;
};

// Brings the daily levels up to date before the combo picker starts: fetches the list of
// current files for a game from the game-data service ("/daily_level/" + game + "/"), compares
// each file's tag with the one stored beside the local copy, and downloads the changed files,
// all at once, into the storage folder while a download screen shows the progress and a skip
// button. However it ends (nothing new, all files done, an error, a skip) it cleans up and
// calls the completion exactly once; an error the completion raises is swallowed.
//
// A listed name is a path from outside: it is normalised with rt::SafePath, and a name that is
// empty, absolute, holds a ".." part or a control character, or leads out through a link, is
// refused ("[DailyUpdater] Refused file name") and skipped. Downloads never bring code: a
// module file can only name a code bundle compiled into the application.
class DailyLevelUpdater : public std::enable_shared_from_this<DailyLevelUpdater> {
public:
    // Entries beyond this many in one list are left out with a trace line.
    static constexpr size_t kMaxListEntries = 5000;
    // A tag file longer than this counts as no tag (the file is fetched again).
    static constexpr uint64_t kMaxTagBytes = 1024;

    using Options = DailyLevelUpdaterOptions;

    // Starts at once; the updater keeps itself alive until it has ended.
    static std::shared_ptr<DailyLevelUpdater> start(rt::Stage& stage, const std::string& gameName,
                                                    std::function<void()> onComplete, Options options = {});

    const std::string& baseURL() const { return baseURL_; }
    bool ended() const { return ended_; }
    const std::vector<std::shared_ptr<DailyLevelFileLoader>>& loading() const { return loading_; }
    DailyLevelUpdaterUI* ui() const { return ui_.get(); }

    // Runs the progress update once: the bar shows the mean progress of the loaders; when none
    // is still downloading the updater ends. Also run on every frame while files download.
    void updateProgress();

    DailyLevelUpdater(std::string gameName, std::function<void()> onComplete, Options options);

private:
    void begin(rt::Stage& stage);
    void listArrived(const std::string& text);
    void listFailed();
    void skip();
    void cleanUp();
    void finish(const std::string& line);

    std::string gameName_;
    std::string baseURL_;
    std::function<void()> onComplete_;
    Options options_;
    std::shared_ptr<rt::URLLoader> xmlLoader_;
    std::shared_ptr<DailyLevelUpdaterUI> ui_;
    std::vector<std::shared_ptr<DailyLevelFileLoader>> loading_;
    rt::Stage* stage_ = nullptr;
    rt::EventLoop::Id frameListener_ = 0;
    bool listening_ = false;
    bool ended_ = false;
    // The loop holds the updater until its completion has run.
    uint64_t holdId_ = 0;
};

}  // namespace services
