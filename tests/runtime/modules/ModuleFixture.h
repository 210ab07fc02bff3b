#pragma once
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/dynamic/Value.h"
#include "runtime/storage/AppFolders.h"

namespace rt::test {

using Entries = std::map<std::string, std::string>;

inline std::string manifest(const std::string& rootClass, const std::string& bundle, const std::string& size = "1024\" height=\"600") {
    return "<module width=\"" + size + "\" frameRate=\"24\" rootClass=\"" + rootClass + "\" bundle=\"" + bundle + "\"/>";
}

// Writes a module archive with libzip and gives its bytes.
inline Bytes buildArchive(const Entries& entries, const std::filesystem::path& scratch) {
    std::filesystem::path file = scratch / "build.zip";
    std::filesystem::remove(file);
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_TRUE(z);
    for (const auto& [name, content] : entries) {
        // zip_source_buffer does not copy; the map outlives zip_close.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0) << zip_strerror(z);
    }
    EXPECT_EQ(zip_close(z), 0);
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A loop stepped by hand, a stage on it, and application folders in a fresh temporary folder.
class ModuleFixture : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "wob-modules-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ / "packaged");
        std::filesystem::create_directories(root_ / "storage");
        AppFolders::setCurrent(AppFolders({root_ / "packaged", root_ / "storage", root_ / "docs", root_ / "pics"}));
        EventLoop::setCurrent(&loop);
        stage = std::make_shared<Stage>();
        stage->attachTo(loop);
    }
    void TearDown() override {
        // Let released loads go before the loop does.
        loop.runFrame();
        loop.runFrame();
        stage->detach();
        stage.reset();
        EventLoop::setCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    Bytes archive(const Entries& entries) { return buildArchive(entries, root_); }
    // Writes the module into the packaged folder and gives its address.
    std::string package(const std::string& name, const Entries& entries) {
        Bytes b = archive(entries);
        std::ofstream(root_ / "packaged" / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return name;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.runFrame();
    }

    ManualClock clock;
    EventLoop loop{clock};
    std::shared_ptr<Stage> stage;
    std::filesystem::path root_;
};

}  // namespace rt::test
