#pragma once
#include <optional>
#include <string>

namespace rt {

// One step of a frame's actions. Clip files hold data only: these steps are the whole
// vocabulary, and the playhead runs them in order when it enters their frame.
struct FrameAction {
    enum class Kind {
        Stop,              // stop on this frame
        Play,              // play on from this frame
        GotoAndStop,       // frame or label
        GotoAndPlay,       // frame or label
        NextFrame,         // one frame on, stopped
        PrevFrame,         // one frame back, stopped
        SetScale,          // scaleX := x, scaleY := y
        MoveBy,            // move by (x, y) from where the clip is
        MoveTo,            // put the clip at (x, y)
        RememberStart,     // fields startX, startY := the position, fractions dropped
        ReturnToStart,     // back to startX, startY when remembered
        PlayOnClick,       // from now on a click returns to the start position and plays from `frame`
        SetChildVisible,   // the child named `name` is shown (flag) or hidden
        SetField,          // the per-instance field `name` := `text`
        GotoOnChildClick,  // from now on a click on the child `name` goes to `frame` and stops
    };
    Kind kind = Kind::Stop;
    int frame = 0;  // 0: none (then `label` names the frame)
    std::string label;
    double x = 0, y = 0;
    std::string name;
    std::string text;
    bool flag = true;

    // The element name used in clip files ("gotoAndStop"), and back; none for an unknown name.
    static const char* kindName(Kind kind);
    static std::optional<Kind> kindFromName(const std::string& name);
};

}  // namespace rt
