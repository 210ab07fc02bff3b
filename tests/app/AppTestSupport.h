#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/storage/AppFolders.h"

namespace wob::apptest {

namespace fs = std::filesystem;

// A folder of this test alone in the system's temporary folder: named after the test and this
// process, so test runs side by side on one machine never share one.
inline fs::path scratchFolder(const std::string& prefix) {
    return fs::path(::testing::TempDir()) /
           (prefix + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// Makes the packaged, storage, pictures and documents folders inside `dir` the application's
// own and gives back the folders they replace.
inline rt::AppFolders useFoldersIn(const fs::path& dir) {
    rt::AppFolders saved = rt::AppFolders::current();
    rt::AppFolders::Paths paths = saved.paths();
    paths.packaged = dir / "packaged";
    paths.storage = dir / "storage";
    paths.pictures = dir / "pictures";
    paths.documents = dir / "documents";
    rt::AppFolders::setCurrent(rt::AppFolders(paths));
    return saved;
}

// Runs the executable with its data folders inside the system's temporary folder, never in the
// user's own; stdout and stderr both land in `output`. Gives the exit status.
inline int runWobbleton(const std::string& args, std::string& output, const std::string& env = "") {
    const std::string home = (fs::path(::testing::TempDir()) / ("wob_app_home_" + std::to_string(::getpid()))).string();
    std::string command = "XDG_DATA_HOME='" + home + "' XDG_PICTURES_DIR='" + home + "/Pictures' " + env +
                          std::string(WOBBLETON_EXE) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A module's entries in archive order: name and bytes.
using ModuleEntries = std::vector<std::pair<std::string, std::string>>;

inline ModuleEntries readModule(const fs::path& file) {
    ModuleEntries entries;
    int code = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &code);
    EXPECT_NE(zip, nullptr) << file;
    if (!zip) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(zip, i, 0, &st);
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(zip, i, 0);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(zip_fread(f, bytes.data(), bytes.size()), static_cast<zip_int64_t>(bytes.size()));
            zip_fclose(f);
        }
        entries.emplace_back(st.name, std::move(bytes));
    }
    zip_discard(zip);
    return entries;
}

// Writes the entries as an archive, names exactly as given (even ones that leave the module).
inline void writeModule(const fs::path& file, const ModuleEntries& entries) {
    fs::remove(file);
    int code = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // zip_source_buffer does not copy; the entries outlive zip_close.
        zip_source_t* src = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << zip_strerror(zip);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Every file below `folder`, by its path relative to it, with its bytes.
inline std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).generic_string()] = readText(e.path());
    return files;
}

// The lines of a text, without their line breaks.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace wob::apptest
