#pragma once
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt::test {

// A stand-in web service on 127.0.0.1 at a free port, on its own thread for the test's
// lifetime. Each path answers GET and POST with the reply it was given (404 for a path with
// none); a held path keeps its requests waiting until it is released or the server stops.
// Every request is recorded.
class ScriptedServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string target;  // path and query as sent
        std::multimap<std::string, std::string> params;  // query or form, decoded
        std::string body;    // raw
    };
    struct Reply {
        std::string body;
        int status = 200;
        bool withLength = true;  // false: sent in chunks, without a Content-Length
    };

    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // The base address (no closing "/").
    std::string base() const;
    void reply(const std::string& path, Reply reply);
    void reply(const std::string& path, std::string body, int status = 200) { reply(path, Reply{std::move(body), status}); }
    void hold(const std::string& path);
    void release(const std::string& path);

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string& path) const;
    size_t requestCount() const;

    // A base address on 127.0.0.1 where nothing listens.
    static std::string refusedBase();

private:
    void handle(const httplib::Request& req, httplib::Response& res);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, bool> held_;
    std::vector<Request> requests_;
};

}  // namespace rt::test
