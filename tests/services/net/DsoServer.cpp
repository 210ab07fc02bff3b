#include "tests/services/net/DsoServer.h"

#include "tests/support/Loopback.h"

namespace services::testing {

std::string DsoServer::Request::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string("(none)") : it->second;
}

DsoServer::DsoServer() : server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    server_->Get("/", handler);
    server_->Post("/", handler);
    server_->set_keep_alive_max_count(1);
    // The client writes, and reads, a request only when the test runs a frame, and on a loaded
    // machine that can be seconds after it connected: the server waits as long as the test
    // rather than dropping the connection after its usual few seconds.
    server_->set_keep_alive_timeout(kPatienceSec);
    server_->set_read_timeout(kPatienceSec);
    server_->set_write_timeout(kPatienceSec);
    port_ = ::rt::test::listenOnLoopback(*server_, thread_);
}

DsoServer::~DsoServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    thread_.join();
}

void DsoServer::handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    const size_t index = requests_.size();
    requests_.push_back({req.method, req.target, req.body, {req.headers.begin(), req.headers.end()}});
    Answer answer = default_;
    if (holding_) {
        released_.wait(lock, [&] { return stopping_ || answers_.count(index) != 0; });
        if (answers_.count(index)) answer = answers_[index];
    }
    res.status = answer.status;
    res.set_content(answer.body, "application/json");
}

std::string DsoServer::base() const { return ::rt::test::loopbackBase(port_); }

void DsoServer::reply(std::string body, int status) {
    std::lock_guard lock(mutex_);
    default_ = {std::move(body), status};
}

void DsoServer::hold() {
    std::lock_guard lock(mutex_);
    holding_ = true;
}

void DsoServer::release(size_t index, std::string body, int status) {
    {
        std::lock_guard lock(mutex_);
        answers_[index] = {std::move(body), status};
    }
    released_.notify_all();
}

std::vector<DsoServer::Request> DsoServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t DsoServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

}  // namespace services::testing
