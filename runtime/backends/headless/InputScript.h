#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One scripted input step: what happens at the start of a given frame (frames count from 1).
struct InputAction {
    enum class Kind { Click, Down, Up, Move, Key, Text, Deactivate, Activate };
    int frame = 0;
    Kind kind = Kind::Click;
    double x = 0, y = 0;  // window coordinates for pointer actions
    int keyCode = 0;      // for Key
    std::string text;     // for Text

    bool operator==(const InputAction&) const = default;
};

// A line that could not be read, with its 1-based line number.
struct InputScriptError {
    int line = 0;
    std::string message;
    bool operator==(const InputScriptError&) const = default;
};

// A script of input actions, one a line: "<frame> <action> <arguments>", for example
//   30 click 512 300      45 key 16777238      50 down 10 20
//   51 up 10 20           52 move 11 21        53 text abc
//   60 deactivate         68 activate          (the window loses and regains the focus)
// Blank lines and lines starting with '#' are ignored; a malformed line is recorded as an
// error and skipped, so one bad line never loses the rest of the script.
class InputScript {
public:
    static InputScript parse(std::string_view text);

    // Actions in frame order; actions of the same frame keep their order in the script.
    const std::vector<InputAction>& actions() const { return actions_; }
    const std::vector<InputScriptError>& errors() const { return errors_; }
    bool empty() const { return actions_.empty(); }
    // The frame of the last action, 0 for an empty script.
    int lastFrame() const { return actions_.empty() ? 0 : actions_.back().frame; }

private:
    std::vector<InputAction> actions_;
    std::vector<InputScriptError> errors_;
};

}  // namespace rt
