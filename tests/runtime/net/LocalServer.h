#pragma once
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace rt::testing {

// Lets a test hand out the pieces of a slow reply one by one, so no test waits on timing.
class Gate {
public:
    void release(int pieces = 1);
    // Waits until `piece` has been released; false once the gate is shut.
    bool waitFor(int piece);
    void shut();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int released_ = 0;
    bool shut_ = false;
};

// An HTTP server on 127.0.0.1 at a free port, on its own thread for the test's lifetime.
//   /text          "hello world" as text/plain
//   /binary        the 256 byte values 0..255
//   /missing       404,  /broken 500
//   /echo          POST: "<method>|<content type>|<X-Test header>|<body>"
//   /slow          30 bytes with a length, sent 10 at a time as the gate releases them
//   /slow-chunked  the same without a length
//   /hang          accepts the request and never answers (until the server stops)
//   /redirect-ftp  a redirect to an ftp address
class LocalServer {
public:
    LocalServer();
    // The same over TLS with this certificate and key (files in PEM form).
    LocalServer(const std::string& certFile, const std::string& keyFile);
    ~LocalServer();
    std::string url(const std::string& path) const;
    Gate& gate() { return gate_; }

    // An address on 127.0.0.1 where nothing listens.
    static std::string refusedUrl();

private:
    void start();
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_ = "http";
    Gate gate_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace rt::testing
