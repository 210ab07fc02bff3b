#pragma once
#include <memory>
#include <string>

#include "runtime/core/Random.h"

namespace services {

// The id of this installation, for devices whose own id is not available:
//   1. with network information, the hardware address of the first interface that is active
//      and has no parent interface;
//   2. otherwise (and when no interface qualifies) the text kept in ".uniqid" in the storage
//      folder, when it is longer than 2 characters;
//   3. otherwise a new id of at least 128 characters, written to ".uniqid" for later runs.
// The id is worked out once per run. Reached through WrapperTools::localUniqueId().
class LocalUniqueId {
public:
    static std::string get();

    // The random source of new ids; none goes back to the run's (the current loop's).
    static void setRandomSource(std::shared_ptr<rt::RandomSource> random);
    // Forgets the id of this run and the random source (tests).
    static void reset();

    static constexpr const char* kFileName = ".uniqid";
    static constexpr size_t kMinLength = 128;
    // A kept id longer than this is not one this application wrote; a new one replaces it.
    static constexpr size_t kMaxKeptLength = 4096;
};

}  // namespace services
