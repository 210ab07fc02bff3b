/*
 * Draws one clip of a tree into a bitmap laid out in its parent's coordinates, then checks single
 * pixels and that the clip itself was left in place. The tree has a part moved and scaled inside
 * its root, and the part is pictured in each of its two frames.
 */
#include "runtime/clips/ClipSnapshot.h"

#include <gtest/gtest.h>

#include "runtime/graphics/BitmapData.h"
#include "tests/runtime/clips/ClipTestSupport.h"

namespace rt {
namespace {

TEST(ClipSnapshot, DrawsAPartAsItLooksInItsParentWithoutMovingIt) {
    auto root = testing::clipsFrom(R"(<clips>
      <symbol name="Root">
        <layer kind="shape" name="pad"><rect width="1" height="1" color="#000000"/></layer>
        <layer kind="clip" symbol="Part" name="part" x="10" y="5" scaleX="2"/>
      </symbol>
      <symbol name="Part" frames="2">
        <layer kind="shape" name="red"><rect width="4" height="4" color="#FF0000"/></layer>
        <layer kind="shape" name="blue" visible="false"><key frame="2" visible="true"/><rect x="4" width="4" height="4" color="#0000FF"/></layer>
        <frame number="1"><stop/></frame>
      </symbol>
    </clips>)")->root();
    auto part = std::dynamic_pointer_cast<MovieClip>(root->getChildAt(1));
    ASSERT_TRUE(part);
    // The part stands at 10,5 with doubled width, so its 4 by 4 red square fills 10..17 by 5..8,
    // and the blue one would begin at 18.
    auto pic = ClipSnapshot::pictureInParent(*part, 30, 12, {}, false);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->getPixel32(10, 5), 0xFFFF0000u);
    EXPECT_EQ(pic->getPixel32(17, 8), 0xFFFF0000u);
    EXPECT_EQ(pic->getPixel32(18, 5), 0u) << "the hidden layer of frame 1";
    EXPECT_EQ(pic->getPixel32(9, 5), 0u);
    EXPECT_EQ(pic->getPixel32(0, 0), 0u) << "only the part is drawn, not its parent";

    part->gotoAndStop(2);
    // The offset 3,1 moves red to start at 13,6 and blue at 21.
    auto shifted = ClipSnapshot::pictureInParent(*part, 30, 12, {3, 1}, false);
    EXPECT_EQ(shifted->getPixel32(13, 6), 0xFFFF0000u);
    EXPECT_EQ(shifted->getPixel32(22, 6), 0xFF0000FFu) << "its current frame shows";
    EXPECT_EQ(shifted->getPixel32(12, 6), 0u);

    EXPECT_EQ(part->parent(), root.get());
    EXPECT_EQ(root->getChildIndex(part.get()), 1);
    EXPECT_EQ(part->x(), 10);
    EXPECT_EQ(part->scaleX(), 2);
    EXPECT_EQ(ClipSnapshot::pictureInParent(*part, 0, 10), nullptr);
}

}  // namespace
}  // namespace rt
