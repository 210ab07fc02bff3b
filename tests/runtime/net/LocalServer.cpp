/*
 * Runs an HTTP or HTTPS server on the loopback address, with slow replies that the test thread
 * meters out. Both constructors end in start(), which sets up the routes, binds a port and returns
 * once the listening thread is running. Handlers run on the server's threads and block in the Gate
 * until the test releases pieces or the gate is shut. Shutdown therefore has to open the gate
 * before it stops the server and joins the thread.
 */
#include "tests/runtime/net/LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rt::testing {

void Gate::release(int pieces) {
    std::lock_guard lock(mutex_);
    // The count only grows, so a release made before anyone waits is not lost: release(2) lets
    // pieces 0 and 1 go, and a further release() piece 2.
    released_ += pieces;
    changed_.notify_all();
}

bool Gate::waitFor(int piece) {
    std::unique_lock lock(mutex_);
    // Pieces count from 0, so piece 0 needs a count of 1. The condition is checked again after
    // each wake-up, as one notification wakes waiters for different pieces.
    changed_.wait(lock, [&] { return shut_ || released_ > piece; });
    // A shut gate wins even when the piece had been released.
    return !shut_;
}

void Gate::shut() {
    std::lock_guard lock(mutex_);
    shut_ = true;
    changed_.notify_all();
}

namespace {
// Serves 30 bytes in pieces of 10, each once the gate lets it go.
bool slowPiece(Gate& gate, size_t offset, httplib::DataSink& sink) {
    // The offset is the number of bytes already sent: 20 gives piece 2, which is ten times the
    // letter c.
    const int piece = static_cast<int>(offset / 10);
    if (piece >= 3) {
        // A chunked reply has no length, so this call is what ends it.
        sink.done();
        return true;
    }
    // Returning false makes httplib give up the reply halfway.
    if (!gate.waitFor(piece)) return false;
    const std::string data(10, static_cast<char>('a' + piece));
    return sink.write(data.data(), data.size());
}
}  // namespace

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) { start(); }

LocalServer::LocalServer(const std::string& certFile, const std::string& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), scheme_("https") {
    start();
}

void LocalServer::start() {
    httplib::Server& server = *server_;
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello world", "text/plain"); });
    server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
        std::string bytes;
        for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
        res.set_content(bytes, "application/octet-stream");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Test") + "|" +
                            req.body,
                        "text/plain");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // httplib calls the provider after the handler has returned, so it may capture this but no
        // locals of the handler. The length must match the three pieces of slowPiece.
        res.set_content_provider(30, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
            return slowPiece(gate_, offset, sink);
        });
    });
    server.Get("/slow-chunked", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
            return slowPiece(gate_, offset, sink);
        });
    });
    server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        // Far more than the three pieces of a slow reply, so in practice the wait ends when the
        // gate is shut.
        gate_.waitFor(1'000'000);
        res.status = 503;
    });
    server.Get("/redirect-ftp", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1/file");
    });
    // One request per connection, so no idle connection keeps a server thread waiting for a next
    // one.
    server.set_keep_alive_max_count(1);
    // Bound before the thread starts, so port_ is set before url() can be called.
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already running.
    while (!server.is_running()) std::this_thread::yield();
}

LocalServer::~LocalServer() {
    // A handler still waiting at the gate would otherwise keep the listening thread from
    // finishing, and join() would hang.
    gate_.shut();
    server_->stop();
    thread_.join();
}

std::string LocalServer::url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LocalServer::refusedUrl() {
    // Binds a free port and closes it again: nothing listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads the choice back into addr.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/text";
}

}  // namespace rt::testing
