#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace rt {
class DisplayObjectContainer;
class TextField;
}  // namespace rt

namespace qvgamewrapper {

// The on-screen debug console: red lines on a white box at the root's top left, made with its
// first line on top of the root's children of that moment. A click drops its first 500
// characters, or empties and hides it when it holds no more; the next line shows it again.
class DebugConsole {
public:
    static constexpr int kDropCharacters = 500;
    static constexpr double kSide = 600;
    static constexpr uint32_t kTextColor = 0xFF0000;

    explicit DebugConsole(rt::DisplayObjectContainer& root) : root_(root) {}

    // Appends the line (and a line feed), writing it to the trace output as "[DEBUG] " + line.
    void write(const std::string& line);
    void hideText();
    const std::shared_ptr<rt::TextField>& field() const { return field_; }

private:
    void create();

    rt::DisplayObjectContainer& root_;
    std::shared_ptr<rt::TextField> field_;
};

}  // namespace qvgamewrapper
