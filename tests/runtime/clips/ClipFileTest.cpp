/*
 * Loads clip files from ZIP archives, from plain XML bytes and from a path, and checks the display
 * objects they make or the message they are refused with. The good cases build a document, take
 * its root and look at children, pictures and text formats, moving the timeline where a layer
 * changes with the frame. The refusal cases are tables of input and expected message, each run
 * through the same load call with a fresh error string. Archives are put together in memory terms
 * by zipOf(), so no fixture files are needed.
 */
#include "runtime/clips/ClipFile.h"

#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/ImageCodec.h"
#include "runtime/text/TextField.h"
#include "tests/runtime/clips/ClipTestSupport.h"

namespace rt {
namespace {

// Two by two pixels of one colour are enough, because the tests read only the pixel at 0,0.
std::string png(uint32_t argb, int w = 2, int h = 2) {
    auto pic = BitmapData::create(w, h, true, argb);
    auto bytes = encodePng(*pic);
    return std::string(bytes.begin(), bytes.end());
}

// The text starts right after the opening parenthesis because an XML declaration is allowed only
// at the very start of a document. The "face" layer shows red in frame 1 and green from its key in
// frame 2, so one jump tells whether keys can swap pictures.
const char* kDoc = R"(<?xml version="1.0" encoding="UTF-8"?>
<clips version="1" root="Main">
  <picture name="red" src="pics/red.png"/>
  <picture name="green" src="pics/green.png"/>
  <symbol name="Main" frames="2">
    <rect width="3" height="3" color="#0000FF" alpha="0.5"/>
    <layer kind="bitmap" name="face" picture="red" x="1"><key frame="2" picture="green"/></layer>
  </symbol>
</clips>)";

// Picture paths are taken relative to the document's folder, not the archive's top: with the
// document at assets/clips/buttons.xml, the source pics/red.png is found at
// assets/clips/pics/red.png.
TEST(ClipFile, LoadsFromAModuleArchiveWithPicturesBesideTheDocument) {
    auto bytes = testing::zipOf({{"module.xml", "<module/>"},
                                 {"assets/clips/buttons.xml", kDoc},
                                 {"assets/clips/pics/red.png", png(0xFFFF0000)},
                                 {"assets/clips/pics/green.png", png(0xFF00FF00)}});
    std::string error;
    auto file = ClipFile::load(bytes, &error, "assets/clips/buttons.xml");
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->rootSymbolName(), "Main");
    EXPECT_EQ(file->symbolNames(), std::vector<std::string>{"Main"});
    auto root = file->root();
    // Only the layer counts as a child. The rect that stands directly in the symbol is drawn into
    // the root's own graphics, which is checked further down.
    ASSERT_EQ(root->numChildren(), 1);
    auto face = std::dynamic_pointer_cast<Bitmap>(root->getChildAt(0));
    ASSERT_TRUE(face && face->bitmapData());
    EXPECT_EQ(face->name(), "face");
    EXPECT_EQ(face->x(), 1);
    EXPECT_EQ(face->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    // The pointer to the bitmap was taken in frame 1 and is read again after the jump, so the
    // layer has to keep its object and change only the picture inside it. Code that holds on to a
    // child relies on this.
    root->gotoAndStop(2);
    EXPECT_EQ(face->bitmapData()->getPixel32(0, 0), 0xFF00FF00u) << "the key frame swaps the picture";
    EXPECT_FALSE(root->graphics().empty()) << "the symbol's own drawing";

    // Without a third argument the document is looked for as clips.xml at the top of the archive.
    // This archive has no module.xml, so a clip file need not be a whole module.
    auto plain = testing::zipOf({{"clips.xml", kDoc}, {"pics/red.png", png(0xFFFF0000)}, {"pics/green.png", png(0xFF00FF00)}});
    EXPECT_TRUE(ClipFile::load(plain, &error)) << error;
}

TEST(ClipFile, LoadsAPlainDocumentFromBytes) {
    const std::string xml = "<clips><symbol name=\"Only\" frames=\"3\"/></clips>";
    std::string error;
    // The bytes are XML and not an archive, and load() takes them as the document itself. With no
    // root attribute, the one symbol there is becomes the root.
    auto file = ClipFile::load(std::vector<uint8_t>(xml.begin(), xml.end()), &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->root()->totalFrames(), 3);
}

TEST(ClipFile, TextLayersMakeTextFieldsFoundByName) {
    // The first field carries its text as markup in a CDATA section, the second as an attribute
    // with an XML entity, and the third has no text. Between them they cover both ways of giving
    // text, and both field types.
    auto root = testing::clipsFrom(R"(<clips><symbol name="Offer" frames="3">
        <layer kind="text" name="rewardText" x="20" y="30" width="200" height="40" font="Cooper Black" size="20"
               color="#FFFFFF" bold="true" align="center" wordWrap="true" to="2">
          <text><![CDATA[Get <b>50</b> coins]]></text>
        </layer>
        <layer kind="text" name="title" text="Plain &amp; simple"/>
        <layer kind="text" name="txt_playerName" type="input" maxChars="12" border="#000000" background="#FFFFEE"/>
      </symbol></clips>)")->root();
    auto reward = std::dynamic_pointer_cast<TextField>(root->getChildByName("rewardText"));
    ASSERT_TRUE(reward);
    // The bold tags are read as markup and leave no trace in the plain text. The line breaks and
    // indentation around the text element do not get into the field either.
    EXPECT_EQ(reward->text(), "Get 50 coins");
    EXPECT_EQ(reward->width(), 200);
    EXPECT_TRUE(reward->wordWrap());
    EXPECT_FALSE(reward->selectable());
    // Characters 0 to 3 are "Get", which lies before the bold tag, so the format read here is the
    // one set on the layer.
    TextFormat f = reward->getTextFormat(0, 3);
    EXPECT_EQ(f.font, "Cooper Black");
    EXPECT_EQ(f.size, 20.0);
    EXPECT_EQ(f.color, 0xFFFFFFu);
    EXPECT_EQ(f.align, TextAlign::Center);
    EXPECT_EQ(reward->x(), 20);
    // The layer ends at frame 2, so in frame 3 its field is hidden. It is not removed, which is
    // why the next layer is still found at index 1.
    root->gotoAndStop(3);
    EXPECT_FALSE(reward->visible());
    auto title = std::dynamic_pointer_cast<TextField>(root->getChildAt(1));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Plain & simple");
    EXPECT_EQ(title->type(), TextFieldType::Dynamic);
    auto name = std::dynamic_pointer_cast<TextField>(root->getChildByName("txt_playerName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type(), TextFieldType::Input);
    EXPECT_EQ(name->maxChars(), 12);
    // Giving a border colour is enough to turn the border on, even when that colour is black and
    // its value therefore zero.
    EXPECT_TRUE(name->border());
    EXPECT_EQ(name->backgroundColor(), 0xFFFFEEu);
}

TEST(ClipFile, MalformedFilesGiveClearMessages) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"<clips><symbol name='a'></clips>", "not well-formed XML"},
        {"<movie/>", "line 1: the document element must be <clips>"},
        {"<clips version='2'><symbol name='a'/></clips>", "version 2 is not known"},
        {"<clips/>", "the file has no <symbol>"},
        {"<clips root='b'><symbol name='a'/></clips>", "the root symbol \"b\" is not defined"},
        {"<clips><symbol name='a'/><symbol name='a'/></clips>", "the symbol \"a\" is defined twice"},
        {"<clips><symbol/></clips>", "<symbol> needs a name attribute"},
        {"<clips>\n<symbol name='a'>\n<layer kind='clip' symbol='zz'/></symbol></clips>",
         "line 2: symbol \"a\" uses the undefined symbol \"zz\""},
        {"<clips><symbol name='a'><layer kind='clip' symbol='b'/></symbol>"
         "<symbol name='b'><layer kind='clip' symbol='a'/></symbol></clips>",
         "contains itself"},
        {"<clips><symbol name='a'><layer kind='video'/></symbol></clips>", "kind=\"video\" of <layer> must be"},
        {"<clips><symbol name='a'><layer kind='text' align='middle'/></symbol></clips>", "align=\"middle\" must be"},
        {"<clips><symbol name='a'><layer kind='shape'><text/></layer></symbol></clips>", "only text layers hold"},
        {"<clips><symbol name='a'><layer kind='text' type='password'/></symbol></clips>", "must be dynamic or input"},
        {"<clips><symbol name='a'><layer kind='bitmap'/></symbol></clips>", "a bitmap <layer> needs a picture"},
        {"<clips><symbol name='a'><layer kind='bitmap' picture='p'/></symbol></clips>", "the picture \"p\" is not defined"},
        {"<clips><picture name='p' src='p.png'/><symbol name='a'/></clips>", "the picture \"p\" (p.png) cannot be loaded"},
        {"<clips><symbol name='a'><layer kind='shape' x='ten'/></symbol></clips>", "x=\"ten\" of <layer> is not a number"},
        {"<clips><symbol name='a'><layer kind='shape' visible='yes'/></symbol></clips>", "must be true or false"},
        {"<clips><symbol name='a' frames='2'><frame number='3'/></symbol></clips>", "frame 3 is beyond the symbol's 2 frames"},
        {"<clips><symbol name='a'><frame number='0'/></symbol></clips>", "is not a frame number"},
        {"<clips><symbol name='a'><frame number='1'/><frame number='1'/></symbol></clips>", "frame 1 of \"a\" is given twice"},
        {"<clips><symbol name='a'><frame number='1'><explode/></frame></symbol></clips>", "unknown frame action <explode>"},
        {"<clips><symbol name='a'><frame number='1'><gotoAndStop/></frame></symbol></clips>", "needs a frame or a label"},
        {"<clips><symbol name='a'><frame number='1'><gotoAndStop label='x'/></frame></symbol></clips>",
         "has no frame labelled \"x\""},
        {"<clips><symbol name='a'><frame number='1'><gotoOnChildClick frame='1'/></frame></symbol></clips>",
         "<gotoOnChildClick> needs a child attribute"},
        {"<clips><symbol name='a'><frame number='1'><gotoOnChildClick child='b'/></frame></symbol></clips>",
         "<gotoOnChildClick> needs a frame attribute"},
        {"<clips><symbol name='a' frames='2'><frame number='1'><gotoOnChildClick child='b' frame='3'/></frame></symbol></clips>",
         "frame 3 is beyond the symbol's 2 frames"},
        {"<clips><symbol name='a'><script>run()</script></symbol></clips>", "unknown element <script> in <symbol>"},
        {"<clips><symbol name='a'><layer kind='shape'><rect color='#GG0000'/></layer></symbol></clips>", "is not a colour"},
        {"<clips><symbol name='a'><layer kind='shape' from='3' to='2'/></symbol></clips>", "comes before"},
        {std::string("PK\x03\x04garbage", 11), "the clip file is not a valid archive"},
        {"<clips><symbol name='a' frames='1000000000'/></clips>", "is more than 100000 frames"},
        {[] {
             // Each symbol holds ten of the next: 10^6 objects for the first.
             std::string doc = "<clips>";
             // Symbols s0 to s5 each name the next one ten times, so sixty layer elements describe
             // a tree of over a million objects. The limit has to be applied to the expanded tree,
             // as the size of the document says nothing about it.
             for (int i = 0; i < 6; ++i) {
                 doc += "<symbol name='s" + std::to_string(i) + "'>";
                 for (int k = 0; k < 10; ++k) doc += "<layer kind='clip' symbol='s" + std::to_string(i + 1) + "'/>";
                 doc += "</symbol>";
             }
             // The empty s6 closes the chain. Without it the document would be refused for an
             // undefined symbol, and the object limit would not be reached.
             return doc + "<symbol name='s6'/></clips>";
         }(),
         "would make more than 100000 display objects"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto file = ClipFile::load(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()), &error);
        EXPECT_FALSE(file) << c.bytes;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check. The reason itself may stand anywhere after it, which lets most cases leave out
        // the line number.
        EXPECT_EQ(error.rfind("Clip file refused: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.bytes << "\n  gave: " << error;
    }
}

TEST(ClipFile, ArchivesWithMissingOrEscapingEntriesAreRefused) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        const char* message;
    };
    // The last archive also lacks both pictures its document names, yet the message expected is
    // about the entry that climbs out with "..". Entry names therefore have to be judged before
    // pictures are looked up. In the case before it the red picture is present but cannot be
    // decoded, which gives a different message from a missing one.
    const Case cases[] = {
        {{{"other.xml", kDoc}}, "the archive holds no clips.xml"},
        {{{"clips.xml", kDoc}, {"pics/red.png", png(0xFFFF0000)}}, "the archive holds no pics/green.png"},
        {{{"clips.xml", kDoc}, {"pics/red.png", "not a png"}, {"pics/green.png", png(0)}}, "\"red\" (pics/red.png) cannot be loaded"},
        {{{"clips.xml", kDoc}, {"../evil.png", png(0)}}, "the clip file has an entry outside it: \"../evil.png\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ClipFile::load(testing::zipOf(c.entries), &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be opened is reported with its path, through the same error string as a
    // bad document.
    EXPECT_FALSE(ClipFile::loadFile("/nonexistent/clips.zip", &error));
    EXPECT_NE(error.find("cannot read /nonexistent/clips.zip"), std::string::npos);
}

}  // namespace
}  // namespace rt
