#pragma once
#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvgamewrapper::testing {

// A stand-in for the publisher's web site on 127.0.0.1 at a free port, on its own thread for
// the test's lifetime: the house-advert selector under "/selector/ads/", the game-data
// service's "/api/logStat" and advert pictures under "/pics/". It records every request in
// the order it arrived.
class AdServer {
public:
    struct Request {
        std::string path;
        std::string query;                               // as sent, undecoded
        std::multimap<std::string, std::string> params;  // decoded
    };
    struct Reply {
        std::string body;
        int status = 200;
    };

    AdServer();
    ~AdServer();

    // The base address (no closing "/").
    std::string base() const;
    // The selector's answers, one per request; the last one repeats.
    void selectorReplies(std::vector<Reply> replies);
    // The bytes served for "/pics/<name>".
    void picture(const std::string& name, std::vector<uint8_t> bytes);
    // While held, picture requests wait unanswered (they are recorded on arrival).
    void holdPictures(bool hold);

    std::vector<Request> requests() const;
    // The requests whose path begins with the prefix.
    std::vector<Request> requestsUnder(const std::string& prefix) const;
    // Each logged statistic as "stat" or "stat:data", in order.
    std::vector<std::string> stats() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    std::vector<Request> requests_;
    std::vector<Reply> selector_ = {{"<adverts/>", 200}};
    size_t selectorServed_ = 0;
    std::map<std::string, std::vector<uint8_t>> pictures_;
};

}  // namespace qvgamewrapper::testing
