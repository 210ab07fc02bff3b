/*
 * Turns script text into a frame-ordered list of actions plus a list of errors. parse() cuts the
 * text into trimmed lines and hands each one that is neither blank nor a comment to parseLine(),
 * which takes words off the front with nextWord() and converts them with number(). An empty
 * message from parseLine() means success, and only then is the action kept. Sorting comes last,
 * once every line has been read.
 */
#include "runtime/backends/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace rt {
namespace {

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    // A string of blanks only must leave here, since substr would throw on npos. Counting "\r" as
    // blank lets scripts with Windows line ends parse alike.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the next word; `rest` keeps what follows it, leading blanks removed.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    size_t end = rest.find_first_of(" \t");
    // For the last word end is npos, and substr then takes everything that is left.
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
    return word;
}

template <class T>
std::optional<T> number(std::string_view word) {
    T v{};
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be used up: "12px" is refused rather than read as 12, and so is an empty
    // word.
    if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars also accepts "inf" and "nan" for floating-point types, which are no usable
        // coordinates.
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

struct ActionName {
    std::string_view name;
    InputAction::Kind kind;
};
constexpr ActionName kActions[] = {
    {"click", InputAction::Kind::Click}, {"down", InputAction::Kind::Down}, {"up", InputAction::Kind::Up},
    {"move", InputAction::Kind::Move},   {"key", InputAction::Kind::Key},   {"text", InputAction::Kind::Text},
    {"deactivate", InputAction::Kind::Deactivate}, {"activate", InputAction::Kind::Activate},
};

// Reads one non-blank, non-comment line; returns an error message or fills `out`.
std::string parseLine(std::string_view line, InputAction& out) {
    std::string_view rest = line;
    std::string_view frameWord = nextWord(rest);
    auto frame = number<int>(frameWord);
    if (!frame || *frame < 1) return "frame number expected, got \"" + std::string(frameWord) + "\"";
    out.frame = *frame;

    std::string_view name = nextWord(rest);
    auto it = std::find_if(std::begin(kActions), std::end(kActions), [&](const ActionName& a) { return a.name == name; });
    if (it == std::end(kActions)) return "unknown action \"" + std::string(name) + "\"";
    out.kind = it->kind;

    switch (out.kind) {
        case InputAction::Kind::Text:
            if (rest.empty()) return "text expected after \"text\"";
            // The remainder is taken as one piece, so "53 text a b" types "a b" with its inner
            // blank.
            out.text = std::string(rest);
            return {};
        case InputAction::Kind::Key: {
            auto code = number<int>(nextWord(rest));
            if (!code || *code < 0) return "key code expected after \"key\"";
            if (!rest.empty()) return "unexpected \"" + std::string(rest) + "\" after the key code";
            out.keyCode = *code;
            return {};
        }
        case InputAction::Kind::Deactivate:
        case InputAction::Kind::Activate:
            if (!rest.empty()) return "unexpected \"" + std::string(rest) + "\" after \"" + std::string(name) + "\"";
            return {};
        default: {
            // Click, down, up and move share this branch. Each nextWord() call shortens rest, so x
            // has to be read before y; a missing y yields an empty word, which number() refuses.
            auto x = number<double>(nextWord(rest));
            auto y = number<double>(nextWord(rest));
            if (!x || !y) return "two coordinates expected after \"" + std::string(name) + "\"";
            if (!rest.empty()) return "unexpected \"" + std::string(rest) + "\" after the coordinates";
            out.x = *x;
            out.y = *y;
            return {};
        }
    }
}

}  // namespace

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    int lineNo = 0;
    // The lineNo test gives empty text one pass, which ends as a blank line. A final newline adds
    // no extra line.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty() || line.front() == '#') continue;
        InputAction action;
        std::string error = parseLine(line, action);
        if (error.empty())
            script.actions_.push_back(std::move(action));
        else
            script.errors_.push_back({lineNo, std::move(error)});
    }
    // Stability keeps script order within a frame: "50 down", "30 click", "50 up" becomes click,
    // down, up.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const InputAction& a, const InputAction& b) { return a.frame < b.frame; });
    return script;
}

}  // namespace rt
