#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qvgamewrapper {

// Named text variables for the game host, the promotion overlays and the game: filled from the
// setting "var" at start, written by the game host at run time ("testingMessage"). A name that
// was never set reads as absent.
class GameConfig {
public:
    // replaceText stops after this many replacements, or once the text grows beyond
    // kMaxTextBytes, and returns the text as it stands then.
    static constexpr int kMaxReplacements = 1000;
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    static std::optional<std::string> get(std::string_view name);
    // None makes the name absent again.
    static void set(std::string_view name, std::optional<std::string> value);

    // Fills the variables from the value of setting "var": items separated by "|" (by ";" when
    // the value holds no "|"), each a name "," value (without "," the name becomes absent;
    // further fields are ignored); later items overwrite earlier ones. Writes the debug line
    // "Adding variable:" name " with value:" value for each item ("null" for an absent value).
    static void loadVariables(std::string_view varSetting);

    // Replaces every "{name}" by the variable's value ("null" when unset), the first pair
    // first, again and again, so values holding pairs are expanded in turn. A pair is the
    // first "{" and the first "}" after it; a text without one comes back unchanged.
    static std::string replaceText(std::string_view text);

    // Forgets every variable (tests).
    static void reset();
};

}  // namespace qvgamewrapper
