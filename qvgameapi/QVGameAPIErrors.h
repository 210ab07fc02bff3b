#pragma once

// The texts of the errors the API raises to its callers.
namespace qvgameapi::errors {

inline constexpr const char* ALREADY_INITIALIZED = "QVGameAPI Already Initialized.";
inline constexpr const char* USE_CREATE = "Initialize QVGameAPI with QVGameAPI.create(Stage,gameId).";
inline constexpr const char* NOT_INITIALIZED = "QVGameAPI Not initialized; call create(Stage,gameId).";
inline constexpr const char* NOT_READY = "API not ready; wait for QVGameEvent.CONTAINER_READY.";
inline constexpr const char* INVALID_STAT_TYPE =
    "Invalid stat type.  Valid types are QVGameAPI.STAT_TYPE_MIN, QVGameAPI.STAT_TYPE_MAX, "
    "QVGameAPI.STAT_TYPE_REPLACE";
// Game code that reaches the facade while no game module's code is running.
inline constexpr const char* NO_MODULE = "QVGameAPI used outside the code of a game module.";

}  // namespace qvgameapi::errors
