#pragma once
#include <httplib.h>

#include <condition_variable>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace services::testing {

// A stand-in device shared object server on 127.0.0.1 at a free port, on its own threads for the
// test's lifetime. It records every GET and POST to "/" and answers each with the reply it is
// given; while holding, each request waits until the test releases it with its own reply, so a
// test decides the order in which replies arrive.
class DsoServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::string body;
        std::multimap<std::string, std::string> headers;
        std::string header(const std::string& name) const;
    };

    DsoServer();
    ~DsoServer();

    std::string base() const;
    // The reply of every request not held.
    void reply(std::string body, int status = 200);
    // From now on requests wait for release().
    void hold();
    // Answers the request of that arrival index (0 for the first).
    void release(size_t index, std::string body, int status = 200);

    std::vector<Request> requests() const;
    size_t requestCount() const;

private:
    static constexpr time_t kPatienceSec = 60 * 60;

    struct Answer {
        std::string body;
        int status;
    };
    void handle(const httplib::Request& req, httplib::Response& res);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::vector<Request> requests_;
    std::map<size_t, Answer> answers_;
    Answer default_{R"({"subObjects":{}})", 200};
    bool holding_ = false;
    bool stopping_ = false;
};

}  // namespace services::testing
