#pragma once
#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services::testing {

// A stand-in game-data service on 127.0.0.1 at a free port, on its own thread for the test's
// lifetime. It records every request under /api/ and answers each with the reply it is given.
class GameDataServer {
public:
    struct Request {
        std::string target;                         // path and query as sent
        std::multimap<std::string, std::string> params;  // the query, decoded
    };

    GameDataServer();
    ~GameDataServer();

    // The base address of the service (no closing "/").
    std::string base() const;
    void reply(std::string body, int status = 200);
    std::vector<Request> requests() const;
    size_t requestCount() const;

    // A base address on 127.0.0.1 where nothing listens.
    static std::string refusedBase();

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::string body_ = "{}";
    int status_ = 200;
};

}  // namespace services::testing
