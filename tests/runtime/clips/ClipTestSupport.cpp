/*
 * Builds a ZIP archive through a temporary file and hands back its bytes, removing the file
 * afterwards.
 */
#include "tests/runtime/clips/ClipTestSupport.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace rt::testing {

std::vector<uint8_t> zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    // A file of this process's own: test runs side by side never write the same one.
    static int made = 0;
    std::string path = ::testing::TempDir() + "clip-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".zip";
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_TRUE(za) << "cannot create " << path;
    if (!za) return {};
    for (const auto& [name, data] : entries) {
        // The final 0 tells libzip not to free the data, which it reads only in zip_close; the
        // entries have to stay alive until then. The file is likewise complete only after that
        // call.
        zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
        EXPECT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE), 0) << name;
    }
    EXPECT_EQ(zip_close(za), 0);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    return bytes;
}

}  // namespace rt::testing
