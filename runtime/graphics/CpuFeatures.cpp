/*
 * Detects AVX2 at run time through compiler builtins.
 */
#include "runtime/graphics/CpuFeatures.h"

namespace rt::cpu {

bool hasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = [] {
        // Needed when a static constructor asks before the CPU data is set up.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace rt::cpu
