#pragma once
#include <optional>
#include <string>

namespace qvgamewrapper::overlays {

// The player's overlay choices: texts under names, kept in the data of the device shared
// object, so they last across runs and reach the publisher's server. When the run has no
// device shared object (setting "dso" "skip") they live in a table of the run instead and
// are never stored.
class OverlayVariables {
public:
    // The text stored under the name; none when nothing, or something other than a text, is.
    static std::optional<std::string> get(const std::string& name);
    // Stores the text under the name; with the device shared object, flushes it (upload and
    // local write).
    static void set(const std::string& name, const std::string& value);

    // Forgets the table of the run (tests).
    static void reset();
};

}  // namespace qvgamewrapper::overlays
