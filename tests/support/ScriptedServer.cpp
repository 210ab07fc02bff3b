/*
 * Answers HTTP requests on a thread of its own from replies that the test sets while the server
 * runs. Requests enter through handle(), which records them, waits while their path is held and
 * only then looks up the reply, while the test changes the same maps through reply(), hold() and
 * release(). One mutex guards the maps, the request list and the stop flag, and released_ wakes
 * waiting handlers after a change.
 */
#include "tests/support/ScriptedServer.h"

#include "tests/support/Loopback.h"

namespace rt::test {

ScriptedServer::ScriptedServer() : server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // One request per connection, so no idle connection keeps a server thread busy.
    server_->set_keep_alive_max_count(1);
    port_ = rt::test::listenOnLoopback(*server_, thread_);
}

ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Waiting handlers must wake before stop() and join(), or a request on a held path would keep
    // the server's thread from ending.
    released_.notify_all();
    server_->stop();
    thread_.join();
}

void ScriptedServer::handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    // Recorded before the wait, so a test can see that a held request has arrived.
    requests_.push_back({req.method, req.path, req.target, {req.params.begin(), req.params.end()}, req.body});
    // Waiting gives up the mutex, so the test and other requests can go on.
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
    // The provider runs after handle() has returned, so it shares ownership of its own copy of the
    // body.
    auto body = std::make_shared<std::string>(reply.body);
    res.set_chunked_content_provider("application/octet-stream", [body](size_t offset, httplib::DataSink& sink) {
        if (offset < body->size()) sink.write(body->data() + offset, body->size() - offset);
        sink.done();
        return true;
    });
}

std::string ScriptedServer::base() const { return rt::test::loopbackBase(port_); }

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

std::string ScriptedServer::refusedBase() { return rt::test::refusedLoopbackBase(); }

}  // namespace rt::test
