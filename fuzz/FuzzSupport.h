#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace wobfuzz {

// A folder of the fuzz run's own under the system's temporary folder, made at first use and
// removed when the process ends.
const std::filesystem::path& scratchFolder();
// Empties the scratch folder, so each input starts from nothing.
void clearScratchFolder();

// Stops the run with the message when a property every input must keep does not hold.
[[noreturn]] inline void fail(const std::string& message) {
    std::fprintf(stderr, "fuzz property broken: %s\n", message.c_str());
    std::abort();
}

}  // namespace wobfuzz
