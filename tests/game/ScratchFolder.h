#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace wob::gametest {

// A folder under the test temporary folder, named after the process and the running test, so
// that test runs side by side (ctest -j, two builds on one machine) never share one.
inline std::filesystem::path scratchFolder(const std::string& prefix) {
    return std::filesystem::path(::testing::TempDir()) /
           (prefix + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace wob::gametest
