/*
 * Checks that focus reports given to WindowInput become activate and deactivate events, one for
 * each real change, and set the application's active flag.
 */
#include "runtime/render/WindowInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/system/NativeApplication.h"

namespace rt {
namespace {

TEST(WindowInputTest, FocusChangesAreAnnouncedOnceToEveryListener) {
    // A new application counts as active, so the first loss of focus is a change. The instance is
    // cleared at the end for later tests.
    NativeApplication::setInstance(std::make_shared<NativeApplication>());
    auto sprite = std::make_shared<Sprite>();  // not on any stage: activation still reaches it
    std::vector<std::string> heard;
    sprite->addEventListener(Event::ACTIVATE, [&](Event& e) { heard.push_back(e.type()); });
    sprite->addEventListener(Event::DEACTIVATE, [&](Event& e) { heard.push_back(e.type()); });

    WindowInput::focusChanged(false);
    WindowInput::focusChanged(false);  // no change, no event
    EXPECT_FALSE(NativeApplication::instance()->active());
    WindowInput::focusChanged(true);
    EXPECT_TRUE(NativeApplication::instance()->active());
    EXPECT_EQ(heard, (std::vector<std::string>{Event::DEACTIVATE, Event::ACTIVATE}));
    NativeApplication::setInstance(nullptr);
}

}  // namespace
}  // namespace rt
