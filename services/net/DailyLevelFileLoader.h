#pragma once
#include <memory>
#include <string>

#include "runtime/net/URLLoader.h"
#include "runtime/storage/FileStore.h"

namespace services {

// One daily-level file: fetched as bytes, checked against its MD5 tag, then written into the
// storage folder and its tag file beside it ("<name>.md5", the tag's text, no line end). Each
// write replaces its file atomically and the tag is written only after the file, so a file
// that fails (a transport error, a checksum mismatch, a failed write) leaves the old file and
// its old tag as they were, and is fetched again at the next start.
class DailyLevelFileLoader {
public:
    // A whole file may take this long; large files need more than the runtime's usual minute.
    static constexpr double kFileTotalTimeoutMs = 10 * 60 * 1000;

    DailyLevelFileLoader(std::string name, std::string md5, int size, std::shared_ptr<rt::FileStore> storage);
    ~DailyLevelFileLoader();
    DailyLevelFileLoader(const DailyLevelFileLoader&) = delete;
    DailyLevelFileLoader& operator=(const DailyLevelFileLoader&) = delete;

    // Starts the request; ignored while downloading. `localFile` is relative to the storage
    // folder and already checked.
    void startDownload(const std::string& remotePath, const std::string& localFile);
    // Releases the request (no further events) without changing the flags.
    void cancel();

    bool downloading() const { return downloading_; }
    bool complete() const { return complete_; }
    double progress() const { return progress_; }

    // A progress report of the request: loaded / total, or loaded / size when the server sent
    // no length (unchanged when size is 0 as well). Not capped at 1.
    void reportProgress(double bytesLoaded, double bytesTotal);

    const std::string name;
    const std::string md5;
    const int size;
    std::string remotePath;
    std::string localFile;

private:
    void received(const rt::Bytes& bytes);
    // Writes the file and then its tag; false (with a trace) when either write failed, the old
    // file then back in place.
    bool store(const rt::Bytes& bytes);
    void end(bool written);

    std::shared_ptr<rt::FileStore> storage_;
    std::shared_ptr<rt::URLLoader> request_;
    bool downloading_ = false;
    bool complete_ = false;
    double progress_ = 0;
};

}  // namespace services
