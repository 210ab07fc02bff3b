#include "tests/services/apis/GameDataServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace services::testing {

GameDataServer::GameDataServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(R"(/api/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        requests_.push_back({req.target, {req.params.begin(), req.params.end()}});
        res.status = status_;
        res.set_content(body_, "application/json");
    });
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

GameDataServer::~GameDataServer() {
    server_->stop();
    thread_.join();
}

std::string GameDataServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void GameDataServer::reply(std::string body, int status) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    status_ = status;
}

std::vector<GameDataServer::Request> GameDataServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t GameDataServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::string GameDataServer::refusedBase() {
    // Binds a free port and closes it again: nothing listens there afterwards.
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

}  // namespace services::testing
