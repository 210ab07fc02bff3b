#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/clips/ClipFile.h"
#include "runtime/core/Clock.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"

namespace rt::testing {

// A clip file from a document without pictures; fails the test with the loader's message.
inline std::shared_ptr<ClipFile> clipsFrom(const std::string& xml) {
    std::string error;
    auto file = ClipFile::fromDocument(xml, nullptr, &error);
    EXPECT_TRUE(file) << error;
    return file;
}

// A stage on a loop driven by hand: step() runs one display frame.
struct FramePump {
    ManualClock clock;
    EventLoop loop{clock};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    FramePump() {
        stage->setScaleMode("noScale");
        stage->setWindowSize(400, 300);
        stage->attachTo(loop);
    }
    ~FramePump() { stage->detach(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(1000.0 / 30);
            loop.runFrame();
        }
    }
    void click(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
};

// Writes a ZIP archive of (path, bytes) entries and gives its bytes.
std::vector<uint8_t> zipOf(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace rt::testing
