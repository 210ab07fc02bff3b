/*
 * Checks that the system clipboard keeps text in memory by default and passes it to a callback
 * once a platform clipboard is installed.
 */
#include "runtime/text/Clipboard.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Clipboard, TextGoesToTheInstalledPlatformClipboardOrStaysInMemory) {
    EXPECT_TRUE(Clipboard::system().putText("in memory"));
    EXPECT_EQ(Clipboard::system().text(), "in memory");

    std::vector<std::string> platform;
    bool accept = true;
    Clipboard::setSystem(std::make_shared<CallbackClipboard>([&](const std::string& t) {
        if (accept) platform.push_back(t);
        return accept;
    }));
    EXPECT_TRUE(Clipboard::system().putText("<xml>definition</xml>"));
    accept = false;
    EXPECT_FALSE(Clipboard::system().putText("refused"));
    // A refused text does not replace the last accepted one.
    EXPECT_EQ(Clipboard::system().text(), "<xml>definition</xml>");
    EXPECT_EQ(platform, std::vector<std::string>{"<xml>definition</xml>"});

    Clipboard::setSystem(nullptr);
    // Null installs an empty in-memory clipboard; the earlier "in memory" text does not return.
    EXPECT_EQ(Clipboard::system().text(), "");
    EXPECT_TRUE(Clipboard::system().putText("again"));
}

}  // namespace
}  // namespace rt
