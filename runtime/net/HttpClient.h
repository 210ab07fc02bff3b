#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/EventLoop.h"
#include "runtime/net/URLRequest.h"

namespace rt {

enum class HttpErrorKind {
    Io,        // no connection, time-out, broken transfer, error status
    Security,  // a refused scheme or a certificate that does not verify
};

// What a transfer reports, always from the event loop and always as the owner that started it.
// Order: open, progress..., status, then exactly one of complete or error. A cancelled
// transfer reports nothing more.
struct HttpHandlers {
    std::function<void()> open;
    // Bytes received so far, and the length the server announced (0 when it announced none).
    std::function<void(double loaded, double total)> progress;
    std::function<void(int status)> status;
    std::function<void(Bytes body)> complete;
    std::function<void(HttpErrorKind kind, std::string text)> error;
};

// HTTP and HTTPS transfers over libcurl's multi interface. A poller on the event loop drives
// every transfer a little each frame without ever waiting on the network. Only http and https
// addresses are fetched (redirects included). Transfers started by an owner that is killed are
// cancelled. Destroying the client ends every transfer still running with an I/O error (or
// the refusal it had yet to report), reported at once, so that nothing waits for a reply that
// can no longer come.
class HttpClient {
public:
    using RequestId = uint64_t;

    explicit HttpClient(EventLoop& loop);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client URLLoader uses by default; set by whoever makes the application's loop.
    static HttpClient* current();
    static void setCurrent(HttpClient* client);

    // Starts a transfer; its first report comes on the next frame at the earliest.
    RequestId start(const URLRequest& request, HttpHandlers handlers);
    // Stops a transfer; nothing more is reported for it. Unknown ids are ignored.
    void cancel(RequestId id);
    // Transfers started and not yet finished or cancelled.
    size_t activeCount() const;

    // Time-outs for requests that do not set their own.
    void setTimeouts(HttpTimeouts timeouts);
    HttpTimeouts timeouts() const;

    EventLoop& loop() const { return loop_; }

    // Expires when the client is destroyed (even while a report of its last poll is still
    // running), so holders of a plain pointer can tell.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    // Replies longer than this end in an I/O error rather than filling the memory.
    static constexpr size_t kMaxReplyBytes = size_t{256} << 20;

    // Whether the address's scheme is one the client fetches (http or https, any case).
    static bool allowedScheme(const std::string& url);

private:
    struct Impl;
    EventLoop& loop_;
    std::shared_ptr<Impl> impl_;
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
    EventLoop::Id poller_ = 0;
};

}  // namespace rt
