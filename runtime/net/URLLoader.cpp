/*
 * Loads an address into data_ and announces the steps as events, from a file for local addresses
 * and through HttpClient for others. Both routes end in completeWith() or fail(). generation_ ties
 * them together: close() raises it, load() begins with close(), and work still pending compares
 * the number it captured and stops if it differs. This matters because a listener may close the
 * loader or start another load during an event.
 */
#include "runtime/net/URLLoader.h"

#include <filesystem>
#include <system_error>

#include "runtime/core/Trace.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/storage/FileStore.h"

namespace rt {

URLLoader::URLLoader() : client_(HttpClient::current()) {
    // The client is kept as a plain pointer, so its lifetime token is kept with it and tested
    // before the pointer is used.
    if (client_) clientAlive_ = client_->lifetime();
}
URLLoader::URLLoader(HttpClient& client) : client_(&client), clientAlive_(client.lifetime()) {}

URLLoader::~URLLoader() { close(); }

// Raising the generation disowns queued file reads and late reports; cancelling stops the network
// transfer itself. The request is cancelled only while the client still exists.
void URLLoader::close() {
    ++generation_;
    if (requestId_ != 0 && client_ && !clientAlive_.expired()) client_->cancel(requestId_);
    requestId_ = 0;
    readPending_ = false;
}

bool URLLoader::isLocalAddress(const std::string& url) {
    return url.rfind("file://", 0) == 0 || url.find("://") == std::string::npos;
}

void URLLoader::fail(const char* type, const std::string& text) {
    // The state is cleared before the event goes out: a listener may call load() from it, and
    // clearing afterwards would wipe the new request's id.
    requestId_ = 0;
    readPending_ = false;
    ErrorEvent event(type, text);
    dispatchEvent(event);
}

void URLLoader::completeWith(Bytes body) {
    requestId_ = 0;
    readPending_ = false;
    bytesLoaded_ = static_cast<double>(body.size());
    // The total is 0 when the server announced no length; a body of 1500 bytes then makes both
    // figures 1500.
    if (bytesTotal_ == 0) bytesTotal_ = bytesLoaded_;
    if (dataFormat == DataFormat::Binary)
        data_ = Value(std::make_shared<Bytes>(std::move(body)));
    else
        data_ = Value(std::string(body.begin(), body.end()));
    Event event(Event::COMPLETE);
    dispatchEvent(event);
}

void URLLoader::loadFile(const std::string& url) {
    readPending_ = true;
    // The client's own loop is preferred while that client lives; otherwise the current loop is
    // used.
    EventLoop* loop = client_ && !clientAlive_.expired() ? &client_->loop() : EventLoop::current();
    if (!loop) {
        Trace::debug("URLLoader: no event loop; \"" + url + "\" is read at once");
        readFile(url);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    const uint64_t generation = generation_;
    loop->post([this, alive, generation, url] {
        // `alive` must be tested first, because reading generation_ touches this object, which may
        // be gone. If a load captured 5 and a second load raised the number to 6, the first one's
        // read stops here.
        if (alive.expired() || generation != generation_) return;
        readFile(url);
    });
}

void URLLoader::readFile(const std::string& url) {
    auto path = AppFolders::current().resolveUrl(url);
    if (!path) {
        fail(ErrorEvent::SECURITY_ERROR, "Security error: \"" + url + "\" lies outside the application's folders");
        return;
    }
    std::error_code ec;
    // The size is looked up before reading, so an overlong file is never brought into memory.
    // Anything that is not a regular file counts as 0 and is left to FileStore::readFile, which
    // supplies the reason if it fails.
    const uintmax_t size = std::filesystem::is_regular_file(*path, ec) ? std::filesystem::file_size(*path, ec) : 0;
    std::string error;
    std::optional<Bytes> bytes;
    if (!ec && size > kMaxFileBytes)
        error = path->string() + " is longer than " + std::to_string(kMaxFileBytes) + " bytes";
    else
        bytes = FileStore::readFile(*path, &error);
    if (!bytes) {
        fail(ErrorEvent::IO_ERROR, "Error: cannot load \"" + url + "\": " + error);
        return;
    }
    // A listener may start another load or close this one; each step checks it still runs.
    const uint64_t generation = generation_;
    Event open(Event::OPEN);
    dispatchEvent(open);
    if (generation != generation_) return;
    // The file is read whole, so the single progress event already shows loaded equal to total.
    bytesTotal_ = static_cast<double>(bytes->size());
    bytesLoaded_ = bytesTotal_;
    ProgressEvent progress(bytesLoaded_, bytesTotal_);
    dispatchEvent(progress);
    if (generation != generation_) return;
    completeWith(std::move(*bytes));
}

void URLLoader::load(const URLRequest& request) {
    // Ends the previous load first. The generation captured further down must be the one that
    // follows this call.
    close();
    bytesLoaded_ = 0;
    bytesTotal_ = 0;
    if (isLocalAddress(request.url)) {
        loadFile(request.url);
        return;
    }
    const uint64_t generation = generation_;
    if (!client_ || clientAlive_.expired()) {
        // Without a client there is no loop to report on later either; report at once.
        fail(ErrorEvent::IO_ERROR, "No network client for " + request.url);
        return;
    }
    // Handlers capture `this`: close() in the destructor cancels the transfer first, and the
    // generation check drops reports of a load that was replaced from inside a listener.
    HttpHandlers h;
    h.open = [this, generation] {
        if (generation != generation_) return;
        Event event(Event::OPEN);
        dispatchEvent(event);
    };
    h.progress = [this, generation](double loaded, double total) {
        if (generation != generation_) return;
        bytesLoaded_ = loaded;
        bytesTotal_ = total;
        ProgressEvent event(loaded, total);
        dispatchEvent(event);
    };
    h.status = [this, generation](int status) {
        if (generation != generation_) return;
        HTTPStatusEvent event(status);
        dispatchEvent(event);
    };
    h.complete = [this, generation](Bytes body) {
        if (generation != generation_) return;
        completeWith(std::move(body));
    };
    // Only the kind decides the event type; an HTTP error status arrives as Io and so becomes
    // IO_ERROR.
    h.error = [this, generation](HttpErrorKind kind, std::string text) {
        if (generation != generation_) return;
        fail(kind == HttpErrorKind::Security ? ErrorEvent::SECURITY_ERROR : ErrorEvent::IO_ERROR, text);
    };
    // Reports come from a later poll and not from inside start(), so requestId_ is set before any
    // handler runs.
    requestId_ = client_->start(request, std::move(h));
}

}  // namespace rt
