#include "tests/support/PeakMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of the test program passes through here, so a test can see the most
// memory held at once while the code under test works. Kept out of line: inlined, the
// compiler would mistake the size header for a stray pointer.
namespace {
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};
constexpr size_t kHeader = 16;
}  // namespace

__attribute__((noinline)) void* operator new(size_t n) {
    auto* block = static_cast<char*>(std::malloc(n + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = n;
    int64_t live = gLive += static_cast<int64_t>(n);
    for (int64_t peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);) {
    }
    return block + kHeader;
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - kHeader;
    gLive -= static_cast<int64_t>(*reinterpret_cast<size_t*>(block));
    std::free(block);
}
// The other plain forms go the same way, so that every block is freed by the function that
// matches the one that took it.
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace rt::test {

int64_t peakDuring(const std::function<void()>& work) {
    gPeak = gLive.load();
    const int64_t before = gLive;
    work();
    return gPeak - before;
}

}  // namespace rt::test
