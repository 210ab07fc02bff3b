#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/extensions/ExtensionRegistry.h"
#include "runtime/extensions/FakeExtension.h"
#include "runtime/net/HttpClient.h"
#include "runtime/storage/AppFolders.h"
#include "runtime/system/SystemPorts.h"

namespace services::testing {

// A fresh storage folder per test, made the application's, removed afterwards.
class TempStorage {
public:
    TempStorage() : previous_(rt::AppFolders::current()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wob-services-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        rt::AppFolders::setCurrent(previous_.withStorage(path_));
    }
    ~TempStorage() {
        rt::AppFolders::setCurrent(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempStorage(const TempStorage&) = delete;
    TempStorage& operator=(const TempStorage&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    rt::AppFolders previous_;
    std::filesystem::path path_;
};

// A manual clock and the loop over it, made the current loop; no extension installed and the
// system ports at their stand-ins, before and after.
class QuietRuntime {
public:
    QuietRuntime() : loop(clock) {
        rt::EventLoop::setCurrent(&loop);
        rt::ExtensionRegistry::instance().clear();
        rt::SystemPorts::reset();
    }
    ~QuietRuntime() {
        rt::ExtensionRegistry::instance().clear();
        rt::SystemPorts::reset();
        rt::EventLoop::setCurrent(nullptr);
    }
    QuietRuntime(const QuietRuntime&) = delete;
    QuietRuntime& operator=(const QuietRuntime&) = delete;

    // A fake extension under `id` that opens only contexts of `contextType`.
    std::shared_ptr<rt::FakeExtension> install(const std::string& id, const std::string& contextType) {
        auto fake = rt::FakeExtension::create();
        fake->acceptOnly({contextType});
        fake->install(id);
        return fake;
    }

    rt::ManualClock clock;
    rt::EventLoop loop;
};

// A quiet runtime whose loop has the current network client, with time-outs that end a broken
// case within seconds.
class NetworkRuntime : public QuietRuntime {
public:
    NetworkRuntime() : client(loop) {
        client.setTimeouts({2000, 5000});
        rt::HttpClient::setCurrent(&client);
    }
    ~NetworkRuntime() { rt::HttpClient::setCurrent(nullptr); }

    rt::HttpClient client;
};

}  // namespace services::testing
