#include "tests/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rt::test {

ScriptedServer::ScriptedServer() : server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    thread_.join();
}

void ScriptedServer::handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    requests_.push_back({req.method, req.path, req.target, {req.params.begin(), req.params.end()}, req.body});
    released_.wait(lock, [&] { return stopping_ || !held_[req.path]; });
    if (stopping_) {
        res.status = 503;
        return;
    }
    auto it = replies_.find(req.path);
    if (it == replies_.end()) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    const Reply reply = it->second;
    res.status = reply.status;
    if (reply.withLength) {
        res.set_content(reply.body, "application/octet-stream");
        return;
    }
    auto body = std::make_shared<std::string>(reply.body);
    res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
        if (offset < body->size()) sink.write(body->data() + offset, body->size() - offset);
        sink.done();
        return true;
    });
}

std::string ScriptedServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void ScriptedServer::reply(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void ScriptedServer::hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_[path] = true;
}

void ScriptedServer::release(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        held_[path] = false;
    }
    released_.notify_all();
}

std::vector<ScriptedServer::Request> ScriptedServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ScriptedServer::Request> ScriptedServer::requestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<Request> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

size_t ScriptedServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::string ScriptedServer::refusedBase() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

}  // namespace rt::test
