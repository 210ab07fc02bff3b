/*
 * Downloads one file into memory, checks its MD5 and replaces the local copy together with its
 * tag. startDownload() sets up the request, whose events lead to reportProgress(), to received()
 * or to a logged error. Both a finished and a failed request pass through end(), which settles the
 * flags. No callback announces the end: the owner polls downloading(), complete() and progress().
 */
#include "services/net/DailyLevelFileLoader.h"

#include <algorithm>
#include <cctype>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/Md5.h"

namespace services {

namespace {
void trace(const std::string& text) { rt::Trace::trace("[DailyUpdater] " + text); }

// The cast to unsigned char is needed because tolower() is undefined for negative values, which a
// plain char may hold.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

DailyLevelFileLoader::DailyLevelFileLoader(std::string name, std::string md5, int size,
                                           std::shared_ptr<rt::FileStore> storage)
    : name(std::move(name)), md5(std::move(md5)), size(size), storage_(std::move(storage)) {}

// The request's listeners capture a bare this, so the request must be closed before the members
// go.
DailyLevelFileLoader::~DailyLevelFileLoader() { cancel(); }

void DailyLevelFileLoader::startDownload(const std::string& remote, const std::string& local) {
    if (downloading_) return;
    remotePath = remote;
    localFile = local;
    downloading_ = true;
    complete_ = false;
    request_ = std::make_shared<rt::URLLoader>();
    request_->dataFormat = rt::URLLoader::DataFormat::Binary;
    request_->addEventListener(rt::ProgressEvent::PROGRESS, [this](rt::Event& e) {
        if (auto* p = e.as<rt::ProgressEvent>()) reportProgress(p->bytesLoaded, p->bytesTotal);
    });
    request_->addEventListener(rt::Event::COMPLETE, [this](rt::Event&) {
        auto bytes = request_->data().bytes();
        // A reply without bytes becomes an empty file, which must still pass the checksum like
        // other content.
        received(bytes ? *bytes : rt::Bytes{});
    });
    for (const char* type : {rt::ErrorEvent::IO_ERROR, rt::ErrorEvent::SECURITY_ERROR})
        request_->addEventListener(type, [this](rt::Event& e) {
            auto* err = e.as<rt::ErrorEvent>();
            trace("Load error " + name + (err ? ": " + err->text : std::string()));
            end(false);
        });
    rt::URLRequest request(remotePath);
    rt::HttpTimeouts timeouts;
    timeouts.totalMs = kFileTotalTimeoutMs;
    request.timeouts = timeouts;
    request_->load(request);
}

void DailyLevelFileLoader::cancel() {
    if (!request_) return;
    // Moving the pointer out first makes a repeated cancel() a no-op, and the local copy keeps the
    // request alive through close().
    auto request = std::move(request_);
    request->close();
    // The request may be dispatching the event that led here; it goes on a later frame.
    if (rt::EventLoop* loop = rt::EventLoop::current()) loop->post([request] {});
}

// 300 bytes of 1200 give 0.25. If the total is unknown and the listed size is 600, the same 300
// bytes give 0.5.
void DailyLevelFileLoader::reportProgress(double bytesLoaded, double bytesTotal) {
    if (bytesTotal > 0)
        progress_ = bytesLoaded / bytesTotal;
    else if (size > 0)
        progress_ = bytesLoaded / size;
}

void DailyLevelFileLoader::received(const rt::Bytes& bytes) {
    // The check comes before storage is touched, so a damaged download cannot replace a good file.
    // Only the listed tag is lowered, which relies on md5Hex() giving lower-case digits.
    if (rt::md5Hex(bytes) != lowered(md5)) {
        trace("Checksum mismatch " + name);
        rt::Trace::error("the daily-level file " + name + " does not match its checksum; the old copy stays");
        end(false);
        return;
    }
    end(store(bytes));
}

bool DailyLevelFileLoader::store(const rt::Bytes& bytes) {
    const std::string tagFile = localFile + ".md5";
    const bool hadFile = storage_->exists(localFile);
    // The old content has to be read before the write below replaces it, since it is the only
    // source for putting the file back.
    std::optional<rt::Bytes> old = hadFile ? storage_->readBytes(localFile) : std::nullopt;
    if (!storage_->writeBytes(localFile, bytes)) {
        trace("Write error " + name + ": " + storage_->lastError());
        rt::Trace::error("the daily-level file " + localFile + " could not be written: " + storage_->lastError());
        return false;
    }
    // The tag is stored as listed, not lowered, because DailyLevelUpdater compares it with the
    // list character by character.
    if (storage_->writeText(tagFile, md5)) return true;
    trace("Write error " + name + ".md5: " + storage_->lastError());
    rt::Trace::error("the daily-level file " + tagFile + " could not be written: " + storage_->lastError());
    // The new file without its tag would be used with the old tag beside it: put the old one back.
    const bool restored = old ? storage_->writeBytes(localFile, *old) : (!hadFile && storage_->remove(localFile));
    if (!restored) {
        trace("Could not restore " + name + ": " + storage_->lastError());
        rt::Trace::error("the daily-level file " + localFile + " could not be put back: " + storage_->lastError());
    }
    return false;
}

// Progress becomes 1 after a failure too, so a failed file does not hold back the mean shown by
// the updater; complete_ alone tells whether the file was stored.
void DailyLevelFileLoader::end(bool written) {
    progress_ = 1;
    downloading_ = false;
    complete_ = written;
    cancel();
}

}  // namespace services
