#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace lumora {

// One in-memory store of named sparse arrays of texts. Names are compared exactly (letter case
// included); positions are any 32-bit integers, negative ones too.
class TempArrays {
public:
    // Sets the entry, adding an empty array under the name when there is none.
    void write(const std::string& name, int32_t position, std::string entry);
    // The entry, or none (the absent text) for a position never written; a read of an unknown
    // name adds an empty array under it, as a write would.
    std::optional<std::string> read(const std::string& name, int32_t position);
    bool hasArray(const std::string& name) const { return arrays_.count(name) != 0; }

private:
    std::map<std::string, std::map<int32_t, std::string>> arrays_;
};

}  // namespace lumora
