/*
 * Hands argument lists to parseAppOptions and checks the ParsedOptions that comes back: the option
 * values when ok() holds, the error text when it does not. The files named here are never created.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace wob {
namespace {

TEST(AppOptions, ReadsEveryOption) {
    ParsedOptions p = parseAppOptions({"--headless", "--frames", "12", "--input", "in.txt", "--screenshot", "out.png",
                                       "--size", "320x200", "--storage", "/tmp/data", "--module", "game.mod",
                                       "--descriptor", "try.xml", "--verbose"});
    ASSERT_TRUE(p.ok()) << p.error;
    const AppOptions& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 200);
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_EQ(o.storageDir, "/tmp/data");
    EXPECT_EQ(o.moduleFile, "game.mod");
    EXPECT_EQ(o.descriptorFile, "try.xml");
}

TEST(AppOptions, DefaultsAndHelp) {
    ParsedOptions p = parseAppOptions(std::vector<std::string>{});
    ASSERT_TRUE(p.ok());
    EXPECT_FALSE(p.options.headless);
    // No count is distinct from any number: frames stays empty instead of taking a default.
    EXPECT_FALSE(p.options.frames.has_value());
    EXPECT_EQ(p.options.width, 1024);
    EXPECT_EQ(p.options.height, 600);
    // Tells the default 1024 x 600 apart from the same size asked for with --size.
    EXPECT_FALSE(p.options.sizeGiven);
    EXPECT_TRUE(parseAppOptions({"--help"}).options.help);
    EXPECT_NE(usageText().find("--screenshot"), std::string::npos);
}

TEST(AppOptions, RefusesBadCommandLinesNamingTheProblem) {
    struct Case {
        std::vector<std::string> args;
        // A part of the error text, not all of it: the quoted value or stray argument when that is
        // wrong, the option's name when its value is missing.
        const char* mentions;
    };
    // Counts and sizes must be positive whole numbers with nothing trailing, so "3x" and "0x200"
    // (width 0) are both refused. An empty value counts as missing: --screenshot followed by ""
    // gets the same wording as --input with nothing after it.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "\"0\""},
        {{"--frames", "-3"}, "\"-3\""},
        {{"--frames", "3x"}, "\"3x\""},
        {{"--size", "320"}, "\"320\""},
        {{"--size", "0x200"}, "\"0x200\""},
        {{"--size", "320x"}, "\"320x\""},
        {{"--size", "99999x10"}, "\"99999x10\""},
        {{"--input"}, "--input needs a value"},
        {{"--descriptor"}, "--descriptor needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a value"},
        {{"--headless", "extra"}, "\"extra\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ParsedOptions p = parseAppOptions(c.args);
        EXPECT_FALSE(p.ok());
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
    }
}

}  // namespace
}  // namespace wob
