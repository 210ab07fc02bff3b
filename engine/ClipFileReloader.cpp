/*
 * Parsing happens in a task posted to the event loop, so `done` runs after load() has returned;
 * the task shares ownership of the bytes but holds the list of loaded files only weakly.
 */
#include "engine/ClipFileReloader.h"

#include "runtime/clips/ClipFile.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Trace.h"

namespace lumora {

void ClipFileReloader::load(const std::string& path, std::shared_ptr<const rt::Bytes> bytes, Done done) {
    rt::EventLoop* loop = rt::EventLoop::current();
    if (!loop || !bytes) return;
    std::weak_ptr<std::vector<std::shared_ptr<rt::ClipFile>>> files = files_;
    loop->post([files, path, bytes, done = std::move(done)] {
        auto kept = files.lock();
        if (!kept) return;  // the engine is gone
        std::string error;
        std::shared_ptr<rt::ClipFile> file = rt::ClipFile::load(*bytes, &error);
        if (!file) {
            rt::Trace::error(path + ": " + error);
            return;
        }
        // Stored before `done` runs, so the file already has its lasting owner when the callback
        // receives the root.
        kept->push_back(file);
        done(file->root());
    });
}

}  // namespace lumora
