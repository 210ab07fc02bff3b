/*
 * Walks a small tree of shapes and clips by index paths and by name paths, and checks which part
 * each path ends on. The path texts are first parsed into lists, then followed from the root, so
 * the parsing rules are tested both on their own and through the walks.
 */
#include "runtime/clips/ClipWalker.h"

#include <gtest/gtest.h>

#include "tests/runtime/clips/ClipTestSupport.h"

namespace rt {
namespace {

// root: [0 shape "s0", 1 clip "a": [0 shape "s1", 1 clip "b": [0 shape "s2"]], 2 clip "c"]
const char* kTree = R"(<clips root="Root">
  <symbol name="Root">
    <layer kind="shape" name="s0"/>
    <layer kind="clip" symbol="A" name="a"/>
    <layer kind="clip" symbol="C" name="c"/>
  </symbol>
  <symbol name="A">
    <layer kind="shape" name="s1"/>
    <layer kind="clip" symbol="B" name="b"/>
  </symbol>
  <symbol name="B"><layer kind="shape" name="s2"/></symbol>
  <symbol name="C"/>
</clips>)";

TEST(ClipWalker, IndexPathsUnderBothPolicies) {
    auto file = testing::clipsFrom(kTree);
    auto root = file->root();
    using P = ClipWalker::Policy;
    struct Case {
        const char* path;
        P policy;
        const char* expected;  // instance name of the part reached, null for none
    };
    // Under ClipsOnly an index that lands on a shape leaves the walk where it is, while one
    // outside the child list ends it with null. So "1,1,0,0" goes to a, then b, and stays on b for
    // both zeros, but "1,1,1" finds nothing.
    const Case cases[] = {
        {"1,1", P::ClipsOnly, "b"},
        {"0,1", P::ClipsOnly, "a"},        // the shape leaves the walk on the root
        {"1,0", P::ClipsOnly, "a"},
        {"1,1,0,0", P::ClipsOnly, "b"},
        {"1,1,1", P::ClipsOnly, nullptr},  // b has one child
        {"2", P::ClipsOnly, "c"},
        {"2,0", P::ClipsOnly, nullptr},    // c has none
        {"3", P::ClipsOnly, nullptr},
        {"-1", P::ClipsOnly, nullptr},
        {"", P::ClipsOnly, "root"},        // one empty piece is index 0: the shape, so the root
        {"0", P::AnyChild, "s0"},
        {"", P::AnyChild, "s0"},
        {"0,0", P::AnyChild, nullptr},     // a shape holds no children
        {"1,1,0", P::AnyChild, "s2"},
        {"1,-1", P::AnyChild, nullptr},
        {"1, 1.9", P::AnyChild, "b"},
        {"99", P::AnyChild, nullptr},
    };
    // The root is given a name so that a walk that never left it can be told from the others.
    root->setName("root");
    for (const auto& c : cases) {
        auto part = ClipWalker::byIndexes(root, ClipWalker::parseIndexPath(c.path), c.policy);
        if (!c.expected) {
            EXPECT_EQ(part, nullptr) << c.path;
        } else {
            ASSERT_TRUE(part) << c.path;
            EXPECT_EQ(part->name(), c.expected) << c.path;
        }
    }
    EXPECT_EQ(ClipWalker::byIndexes(nullptr, {0}, P::AnyChild), nullptr);
}

TEST(ClipWalker, NamePathsStepIntoClipsOnly) {
    auto root = testing::clipsFrom(kTree)->root();
    root->setName("root");
    // A name that is not found, or that belongs to a shape, is passed over and the walk goes on:
    // "zz,a" stays on the root for the first piece and then reaches a.
    const std::pair<const char*, const char*> cases[] = {
        {"a,b", "b"}, {"a, b", "b"}, {"a,zz", "a"}, {"s0", "root"}, {"zz,a", "a"}, {"c", "c"}, {"a,b,s2", "b"},
    };
    for (const auto& [path, expected] : cases) {
        auto part = ClipWalker::byNames(root, ClipWalker::parseNamePath(path));
        ASSERT_TRUE(part) << path;
        EXPECT_EQ(part->name(), expected) << path;
    }
}

TEST(ClipWalker, IndexTextsReadAsIntegers) {
    // Fractions are cut towards zero, text that is no number gives 0, and large values wrap at 32
    // bits: 4294967297 is 2^32 + 1 and reads as 1.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"8,1", {8, 1}}, {"", {0}}, {" 2 , 3.9", {2, 3}}, {"abc", {0}}, {"-1", {-1}}, {"-3.99", {-3}},
        {"0x10", {16}},  {",", {0, 0}}, {"1e1", {10}}, {"4294967297", {1}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ClipWalker::parseIndexPath(text), expected) << text;
}

}  // namespace
}  // namespace rt
