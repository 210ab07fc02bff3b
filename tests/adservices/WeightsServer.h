#pragma once
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adservices::testing {

// A stand-in game-data service on 127.0.0.1 at a free port, on its own thread for the test's
// lifetime. It records every request's target (path and query as sent) and answers with the
// reply it is given, or, once told to hang, holds every request unanswered until it stops.
class WeightsServer {
public:
    WeightsServer();
    ~WeightsServer();

    // The base address of the service (no closing "/").
    std::string base() const;
    void reply(std::string body, int status = 200);
    void hang();
    std::vector<std::string> targets() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    bool hang_ = false;
    std::vector<std::string> targets_;
    std::string body_ = "{}";
    int status_ = 200;
};

}  // namespace adservices::testing
