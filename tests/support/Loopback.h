#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

// What the tests' stand-in servers on 127.0.0.1 have in common.
namespace rt::test {

// The base address (no closing "/") of 127.0.0.1 at `port`.
inline std::string loopbackBase(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// Binds `server` to a free port of 127.0.0.1, listens on `thread` and returns once it runs.
// Returns the port.
inline int listenOnLoopback(httplib::Server& server, std::thread& thread) {
    const int port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    return port;
}

// A base address on 127.0.0.1 where nothing listens: binds a free port and closes it again.
inline std::string refusedLoopbackBase() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return loopbackBase(ntohs(addr.sin_port));
}

}  // namespace rt::test
