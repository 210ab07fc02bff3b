#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qvgamewrapper {

// The application's settings, read once at start from the application descriptor: every
// `text` element inside a `description` element is one setting, its `lang` attribute the key
// and its text the value. Keys are case-sensitive; a key given twice keeps its last value.
// Values are plain text, read unchecked: a reader that wants a number converts it itself.
// A value may hold sub-settings, pairs of a name and a value joined by "," and separated by
// ";" (see getSubSetting).
class ALSettings {
public:
    // Descriptors longer than this are refused like malformed ones.
    static constexpr std::size_t kMaxDescriptorBytes = std::size_t{1} << 20;

    // Parses the descriptor (after stripXMLNamespaces) and fills the table, applicationId and
    // renderMode. A descriptor that is not well-formed XML (or too long) leaves everything
    // empty and returns false, with the reason in *error.
    static bool loadXML(std::string_view descriptorXml, std::string* error = nullptr);

    // The value of a setting, or none when it is absent (also before loadXML).
    static std::optional<std::string> getSetting(std::string_view key);
    // The value of the first pair named subKey inside setting key, or none: when the setting is
    // absent, no pair has that name, or the first such pair has no ",".
    static std::optional<std::string> getSubSetting(std::string_view key, std::string_view subKey);

    // The descriptor's `id` element, and `initialWindow`/`renderMode`; empty when missing.
    static const std::string& applicationId();
    static const std::string& renderMode();

    // Makes every element and attribute of a descriptor namespace-free, on its text: every
    // "xmlns" (any letter case) becomes "ns", then every "ns:aaa" becomes "ns", then every
    // "aaa:" is removed. Values holding those texts change the same way.
    static std::string stripXMLNamespaces(std::string_view xml);

    // Forgets everything loaded (tests).
    static void reset();
};

}  // namespace qvgamewrapper
