/*
 * Records GET requests under /api/ and answers them with the body and status last given to
 * reply(). The handler runs on the server's side while the test thread sets replies and reads the
 * record, so one mutex guards the requests, the body and the status.
 */
#include "tests/services/apis/GameDataServer.h"

#include "tests/support/Loopback.h"

namespace services::testing {

GameDataServer::GameDataServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/api/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        requests_.push_back({req.target, {req.params.begin(), req.params.end()}});
        res.status = status_;
        res.set_content(body_, "application/json");
    });
    // Ends a connection after one request, so an idle kept-alive connection does not linger when
    // the server stops.
    server_->set_keep_alive_max_count(1);
    port_ = ::rt::test::listenOnLoopback(*server_, thread_);
}

GameDataServer::~GameDataServer() {
    // stop() has to come before join(), which waits for the listening thread to end.
    server_->stop();
    thread_.join();
}

std::string GameDataServer::base() const { return ::rt::test::loopbackBase(port_); }

void GameDataServer::reply(std::string body, int status) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    status_ = status;
}

std::vector<GameDataServer::Request> GameDataServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while further requests arrive.
    return requests_;
}

size_t GameDataServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::string GameDataServer::refusedBase() { return ::rt::test::refusedLoopbackBase(); }

}  // namespace services::testing
