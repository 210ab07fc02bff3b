#pragma once

namespace rt {

class EventLoop;
class Stage;

// What every backend does with window input that concerns more than the stage: keys also reach
// the application object (an unconsumed back key runs its default back action), and closing the
// window asks the application to exit, which a listener may refuse.
class WindowInput {
public:
    static void keyDown(Stage& stage, int keyCode, unsigned charCode, bool ctrl = false, bool shift = false,
                        bool alt = false);
    static void keyUp(Stage& stage, int keyCode, unsigned charCode, bool ctrl = false, bool shift = false,
                      bool alt = false);
    // Returns whether the application is ending (the loop has been asked to stop).
    static bool closeRequested(EventLoop& loop);
    // The window gained or lost the focus: the application object announces it once, as
    // activate/deactivate to every listener (the stage's included).
    static void focusChanged(bool active);
};

}  // namespace rt
