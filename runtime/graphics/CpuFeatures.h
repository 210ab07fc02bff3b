#pragma once

namespace rt::cpu {

// Whether this processor runs AVX2 instructions; asked once, at the first call. Always false
// off x86.
bool hasAvx2();

}  // namespace rt::cpu
