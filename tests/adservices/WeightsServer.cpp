/*
 * Runs an HTTP server on its own thread; its handler shares the reply, the flags and the recorded
 * targets with the test's thread under one mutex. The constructor returns only once the server is
 * running, so base() can be used at once.
 */
#include "tests/adservices/WeightsServer.h"

namespace adservices::testing {

WeightsServer::WeightsServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        targets_.push_back(req.target);
        if (hang_) {
            // Waiting releases the mutex, so targets() still works during a hang, and the
            // predicate covers a stop that came first.
            stopping_.wait(lock, [this] { return stopped_; });
            return;
        }
        res.status = status_;
        res.set_content(body_, "application/json");
    });
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

WeightsServer::~WeightsServer() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    // Held handlers must wake before the join, because the listening thread ends only after its
    // workers finish.
    stopping_.notify_all();
    server_->stop();
    thread_.join();
}

std::string WeightsServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void WeightsServer::reply(std::string body, int status) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    status_ = status;
}

void WeightsServer::hang() {
    std::lock_guard lock(mutex_);
    hang_ = true;
}

std::vector<std::string> WeightsServer::targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

}  // namespace adservices::testing
