#pragma once
#include <cstdint>
#include <functional>

namespace rt::test {

// The most bytes held at once by operator new during `work`, beyond what was held before.
// Counts only in a test program built with tests/support/PeakMemory.cpp, which replaces the
// program's operator new and delete.
int64_t peakDuring(const std::function<void()>& work);

}  // namespace rt::test
