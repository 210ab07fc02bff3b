#pragma once

namespace rt {

// Numeric ids carried by ScriptError for the failures the runtime itself raises.
namespace ErrorId {
inline constexpr int Unknown = 0;
// A member that is not a function was called.
inline constexpr int NotAFunction = 1;
// A class without a constructor was asked for an instance.
inline constexpr int NotConstructible = 2;
// A native member failed with an error of its own kind.
inline constexpr int NativeFailure = 3;
}  // namespace ErrorId

}  // namespace rt
