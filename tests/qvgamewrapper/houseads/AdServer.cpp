/*
 * Runs a real HTTP listener on its own thread and answers from state that the test sets
 * beforehand. The constructor registers one handler per route, binds a port and waits until the
 * listener runs. Handlers and the test's calls share the request log, scripted replies, pictures
 * and hold flag under one mutex, and the readers hand back copies. Destruction must free held
 * pictures before it stops the listener and joins the thread.
 */
#include "tests/qvgamewrapper/houseads/AdServer.h"

namespace qvgamewrapper::testing {
namespace {

// Cuts the raw target after its first "?", so "/selector/ads/?g=a%20b" gives "g=a%20b" with the
// escapes intact.
std::string queryOf(const std::string& target) {
    const size_t at = target.find('?');
    return at == std::string::npos ? std::string() : target.substr(at + 1);
}

}  // namespace

AdServer::AdServer() : server_(std::make_unique<httplib::Server>()) {
    auto record = [this](const httplib::Request& req) {
        requests_.push_back({req.path, queryOf(req.target), {req.params.begin(), req.params.end()}});
    };
    server_->Get("/selector/ads/", [this, record](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        record(req);
        // The index stops at the last reply: with two replies, requests 0, 1, 2 get entries 0, 1,
        // 1.
        const Reply& reply = selector_[std::min(selectorServed_, selector_.size() - 1)];
        ++selectorServed_;
        res.status = reply.status;
        res.set_content(reply.body, "text/xml");
    });
    server_->Get("/api/logStat", [this, record](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        record(req);
        res.set_content("{}", "application/json");
    });
    server_->Get(R"(/pics/(.+))", [this, record](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        record(req);
        // Waiting gives up the mutex, so requests() and holdPictures() still work while a picture
        // is held.
        released_.wait(lock, [this] { return !hold_; });
        auto found = pictures_.find(req.matches[1].str());
        if (found == pictures_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(std::string(found->second.begin(), found->second.end()), "image/png");
    });
    server_->set_keep_alive_max_count(1);
    // Binding before the thread starts means port_ is final before anything reads it.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

AdServer::~AdServer() {
    // A handler still waiting here would keep the listener from finishing, and join() would hang.
    holdPictures(false);
    server_->stop();
    thread_.join();
}

std::string AdServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void AdServer::selectorReplies(std::vector<Reply> replies) {
    std::lock_guard lock(mutex_);
    selector_ = std::move(replies);
}

void AdServer::picture(const std::string& name, std::vector<uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    pictures_[name] = std::move(bytes);
}

void AdServer::holdPictures(bool hold) {
    {
        std::lock_guard lock(mutex_);
        hold_ = hold;
    }
    released_.notify_all();
}

std::vector<AdServer::Request> AdServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<AdServer::Request> AdServer::requestsUnder(const std::string& prefix) const {
    std::vector<Request> found;
    // requests() returns a copy, so moving entries out leaves the server's log whole.
    for (Request& request : requests())
        if (request.path.rfind(prefix, 0) == 0) found.push_back(std::move(request));
    return found;
}

std::vector<std::string> AdServer::stats() const {
    std::vector<std::string> found;
    for (const Request& request : requestsUnder("/api/logStat")) {
        auto stat = request.params.find("stat");
        auto data = request.params.find("data");
        // A request without a "stat" parameter shows as "?"; stat 9 with data "a" gives "9:a".
        std::string line = stat == request.params.end() ? "?" : stat->second;
        if (data != request.params.end()) line += ":" + data->second;
        found.push_back(line);
    }
    return found;
}

}  // namespace qvgamewrapper::testing
