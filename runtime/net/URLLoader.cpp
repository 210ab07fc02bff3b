#include "runtime/net/URLLoader.h"

namespace rt {

URLLoader::URLLoader() : client_(HttpClient::current()) {
    if (client_) clientAlive_ = client_->lifetime();
}
URLLoader::URLLoader(HttpClient& client) : client_(&client), clientAlive_(client.lifetime()) {}

URLLoader::~URLLoader() { close(); }

void URLLoader::close() {
    ++generation_;
    if (requestId_ != 0 && client_ && !clientAlive_.expired()) client_->cancel(requestId_);
    requestId_ = 0;
}

void URLLoader::fail(const char* type, const std::string& text) {
    requestId_ = 0;
    ErrorEvent event(type, text);
    dispatchEvent(event);
}

void URLLoader::load(const URLRequest& request) {
    close();
    bytesLoaded_ = 0;
    bytesTotal_ = 0;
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
        requestId_ = 0;
        bytesLoaded_ = static_cast<double>(body.size());
        if (bytesTotal_ == 0) bytesTotal_ = bytesLoaded_;
        if (dataFormat == DataFormat::Binary)
            data_ = Value(std::make_shared<Bytes>(std::move(body)));
        else
            data_ = Value(std::string(body.begin(), body.end()));
        Event event(Event::COMPLETE);
        dispatchEvent(event);
    };
    h.error = [this, generation](HttpErrorKind kind, std::string text) {
        if (generation != generation_) return;
        fail(kind == HttpErrorKind::Security ? ErrorEvent::SECURITY_ERROR : ErrorEvent::IO_ERROR, text);
    };
    requestId_ = client_->start(request, std::move(h));
}

}  // namespace rt
