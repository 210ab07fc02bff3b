/*
 * Runs one update of a game's level files, from fetching the list to calling the completion.
 * start() takes a hold on the event loop and calls begin(), which puts up the screen and requests
 * the XML list. listArrived() makes a loader for each accepted entry whose stored tag differs, and
 * updateProgress() then polls those loaders on every frame. An empty list, a failure, a skip and
 * the last finished download all meet in finish(). Its ended_ flag lets the first of them win and
 * turns later calls into no-ops.
 */
#include "services/net/DailyLevelUpdater.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <utility>

#include <pugixml.hpp>

#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Random.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/net/Query.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/SafePath.h"

namespace services {

namespace {
void trace(const std::string& text) { rt::Trace::trace("[DailyUpdater] " + text); }

// A decimal byte count; 0 for anything else.
int sizeOf(const char* text) {
    char* end = nullptr;
    // strtol() sets errno on overflow but does not clear it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // "1200" gives 1200, while "", "12kb", "-5" and "3000000000" give 0. A 0 makes the file loader
    // ignore the size when it works out progress.
    if (end == text || *end != '\0' || errno == ERANGE || value < 0 || value > INT32_MAX) return 0;
    return static_cast<int>(value);
}

// Each segment of a normalised name percent-encoded, "/" kept.
std::string addressOf(const std::string& name) {
    // "packs/a b.xml" is encoded as "packs" and "a b.xml" with the slash put back between them, so
    // the server still sees the folders.
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        out += rt::percentEncode(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}
}  // namespace

DailyLevelUpdater::DailyLevelUpdater(std::string gameName, std::function<void()> onComplete, Options options)
    : gameName_(std::move(gameName)), onComplete_(std::move(onComplete)), options_(std::move(options)) {
    if (!options_.storage)
        options_.storage = std::make_shared<rt::FileStore>(rt::AppFolders::current().storageFiles());
}

std::shared_ptr<DailyLevelUpdater> DailyLevelUpdater::start(rt::Stage& stage, const std::string& gameName,
                                                            std::function<void()> onComplete, Options options) {
    auto updater = std::make_shared<DailyLevelUpdater>(gameName, std::move(onComplete), std::move(options));
    // The hold must be in place before begin(), since the list listeners capture a bare this and
    // the caller may ignore the returned pointer.
    if (rt::EventLoop* loop = rt::EventLoop::current()) updater->holdId_ = loop->hold(updater);
    updater->begin(stage);
    return updater;
}

void DailyLevelUpdater::begin(rt::Stage& stage) {
    stage_ = &stage;
    const std::string service =
        qvgamewrapper::ServiceAddresses::get(qvgamewrapper::ServiceAddresses::kGameData);
    baseURL_ = service + "/daily_level/" + rt::percentEncode(gameName_) + "/";

    // The screen goes up before the address is checked, so the path without an address ends
    // through the same clean-up as the others.
    ui_ = DailyLevelUpdaterUI::create();
    ui_->addEventListener(DailyLevelUpdaterUI::EVENT_SKIP, [this](rt::Event&) { skip(); });
    stage.addChild(ui_);

    // Without a service address the list would be a bare path, which names a packaged file.
    if (service.empty()) {
        trace("No address for the list");
        // Posting lets start() return the updater before the completion runs. Without a loop the
        // completion runs inside start().
        if (rt::EventLoop* loop = rt::EventLoop::current())
            loop->post([self = shared_from_this()] { self->listFailed(); });
        else
            listFailed();
        return;
    }
    xmlLoader_ = std::make_shared<rt::URLLoader>();
    xmlLoader_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) {
        const rt::Value& data = xmlLoader_->data();
        listArrived(data.text() ? *data.text() : std::string());
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        xmlLoader_->addEventListener(type, [this](rt::Event&) { listFailed(); });
    xmlLoader_->load(rt::URLRequest(baseURL_));
}

void DailyLevelUpdater::listArrived(const std::string& text) {
    // The updater may have ended before the reply is handled; going on would start downloads after
    // the completion had run.
    if (ended_) return;
    // Something thrown while entries are handled, for example by a file-system call, ends the
    // update as a list failure. Downloads already started are then cancelled by cleanUp().
    try {
        pugi::xml_document doc;
        // An empty reply fails here too, because pugixml reports a document without a root element
        // as an error.
        if (const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size()); !parsed) {
            rt::Trace::error("the daily-level list " + baseURL_ + " is not well-formed XML: " + parsed.description());
            listFailed();
            return;
        }
        rt::RandomSource& random =
            options_.random ? *options_.random : rt::EventLoop::current()->random();
        size_t entries = 0;
        size_t refused = 0;
        // The root element's own name is not checked; only its direct "file" children are read.
        for (pugi::xml_node file : doc.document_element().children("file")) {
            // Entry 5000 is still handled and entry 5001 stops the loop. Refused and unchanged
            // entries count towards the limit as well.
            if (++entries > kMaxListEntries) {
                trace("List longer than " + std::to_string(kMaxListEntries) + " entries; the rest are left out");
                rt::Trace::error("the daily-level list " + baseURL_ + " has more than " +
                                 std::to_string(kMaxListEntries) + " files; the rest are left out");
                break;
            }
            const std::string listed = file.attribute("name").value();
            const std::string md5 = file.attribute("md5").value();
            std::optional<std::string> name = rt::SafePath::normalise(listed);
            // Normalising works on the text of the name, and resolve() then has to accept it for
            // this storage folder. The name must pass both before a path is built from it.
            std::optional<std::filesystem::path> path = name ? options_.storage->resolve(*name) : std::nullopt;
            if (!path) {
                trace("Refused file name " + listed);
                ++refused;
                continue;
            }
            // The tag lies beside the checked path, in the same folder.
            path->concat(".md5");
            const auto tag = rt::FileStore::readFile(*path, nullptr, kMaxTagBytes);
            // A missing tag file counts as the empty text.
            const std::string stored = tag ? std::string(tag->begin(), tag->end()) : std::string();
            // The match is exact, including letter case. An entry without an md5 attribute equals
            // a missing tag, so it is not fetched.
            if (stored == md5) continue;
            auto loader = std::make_shared<DailyLevelFileLoader>(*name, md5, sizeOf(file.attribute("size").value()),
                                                                 options_.storage);
            loading_.push_back(loader);
            // The random number makes the address differ between runs, so a cache keyed by address
            // does not answer with an older copy. The normalised name, not the listed one, is used
            // for both the address and the local file.
            loader->startDownload(baseURL_ + addressOf(*name) + "?" + rt::Value(random.next()).toText(), *name);
        }
        if (refused > 0)
            rt::Trace::error("the daily-level list " + baseURL_ + " names " + std::to_string(refused) +
                             " file(s) that may not be stored; they are skipped");
        if (loading_.empty()) {
            finish("No updates");
            return;
        }
        trace("Need to update " + std::to_string(loading_.size()) + " files");
        // This first pass shows the bar at once and may already end the update if no loader is
        // downloading any more. Hence the test of ended_ below: a listener added after cleanUp()
        // would not be removed.
        updateProgress();
        if (!ended_) {
            frameListener_ = rt::EventLoop::current()->addFrameListener([this] { updateProgress(); });
            listening_ = true;
        }
    } catch (const std::exception& e) {
        trace(std::string("List error: ") + e.what());
        listFailed();
    }
}

void DailyLevelUpdater::listFailed() { finish("XML Load error"); }

void DailyLevelUpdater::skip() { finish("Skipped"); }

// Loaders at 1, 0.5 and 0 give a bar at 0.5. Files weigh the same whatever their size.
void DailyLevelUpdater::updateProgress() {
    // The test for an empty list also keeps the division below from dividing by zero.
    if (ended_ || loading_.empty()) return;
    double sum = 0;
    bool downloading = false;
    for (const auto& loader : loading_) {
        sum += loader->progress();
        downloading |= loader->downloading();
    }
    if (ui_) ui_->setProgress(sum / static_cast<double>(loading_.size()));
    // Failed files are no longer downloading either, so this line is also logged when some of them
    // were not stored.
    if (!downloading) finish("Load complete");
}

void DailyLevelUpdater::cleanUp() {
    if (xmlLoader_) {
        auto request = std::move(xmlLoader_);
        request->close();
        // It may be dispatching the event that ended the updater; it goes on a later frame.
        if (rt::EventLoop* loop = rt::EventLoop::current()) loop->post([request] {});
    }
    // Requests are closed before the loaders are dropped, so even a loader that someone else still
    // holds gets no further events.
    for (const auto& loader : loading_) loader->cancel();
    loading_.clear();
    // Moving the pointer out makes ui() give null from here on, while the local copy keeps the
    // screen alive until destroy() returns.
    if (auto ui = std::move(ui_)) ui->destroy();
    if (listening_) {
        if (rt::EventLoop* loop = rt::EventLoop::current()) loop->removeFrameListener(frameListener_);
        listening_ = false;
    }
    stage_ = nullptr;
}

void DailyLevelUpdater::finish(const std::string& line) {
    if (ended_) return;
    // Set before anything else runs, so that an event raised by the clean-up or the completion
    // cannot end the updater twice.
    ended_ = true;
    trace(line);
    // The screen and the requests are gone before the completion runs, so whatever it starts finds
    // the stage free of them.
    cleanUp();
    // Moving the completion out also releases what it captured when this function returns, even if
    // someone keeps the updater.
    auto onComplete = std::move(onComplete_);
    try {
        if (onComplete) onComplete();
    } catch (...) {
        // The completion's own failure stays with it: the download has ended either way.
    }
    // The hold goes last and on a later turn, because this may run inside an event or frame
    // listener that still uses the updater.
    const uint64_t id = std::exchange(holdId_, 0);
    if (rt::EventLoop* loop = rt::EventLoop::current()) loop->releaseLater(id);
}

}  // namespace services
