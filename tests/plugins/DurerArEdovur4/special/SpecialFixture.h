/*
 * Puts a small doll clip, written as text, into the Library and gives tests the plug-in items that
 * are built around it. SetUp() runs the base fixture first, then installs the display, registers
 * the clip root and starts the plug-in. A test describes its doll with dollFile(), makes items
 * with display() or button(), and acts on the clips with send(). part() and picture() look at the
 * same root that SetUp() gave to the Library.
 */
#pragma once
#include <string>

#include "engine/complexcodes/SimpleValue.h"
#include "engine/GameDocument.h"
#include "engine/functions/Actions.h"
#include "engine/functions/FunctionBase.h"
#include "engine/variables/Variables.h"
#include "plugins/DurerArEdovur4/special/MainGameDisplaySpecial.h"
#include "plugins/DurerArEdovur4/special/MenuButtonDisplaySpecial.h"
#include "runtime/clips/ClipFile.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/events/Event.h"
#include "runtime/render/Renderer.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"

namespace lumora::dressup::testing {

// The doll clip: child 0 "top" (3 frames), 1 a shape, 2 "paint" at 10,0 (a blue 8 x 8 shape
// and the 3-frame clip "inner" at 2,2), 3 "button3" (3 frames), 4 "button2" (2 frames),
// 5 "second" (3 frames).
inline const char* specialClips() {
    // Places add up through the nesting: "inner" at 2,2 inside "paint" at 10,0 starts at 12,2 in
    // the doll. It overlaps the blue shape, which spans 10 to 18 across. The stop on frame 1 holds
    // each multi-frame clip there until something moves it.
    return R"(<clips root="Doll">
      <symbol name="Doll">
        <layer kind="clip" symbol="Frames3" name="top"/>
        <layer kind="shape" name="deco"><rect width="5" height="5" color="#00ff00"/></layer>
        <layer kind="clip" symbol="Paint" name="paint" x="10"/>
        <layer kind="clip" symbol="Frames3" name="button3" y="20"/>
        <layer kind="clip" symbol="Frames2" name="button2" x="20" y="20"/>
        <layer kind="clip" symbol="Frames3" name="second" x="30"/>
      </symbol>
      <symbol name="Frames3" frames="3"><rect width="10" height="10" color="#888888"/>
        <frame number="1"><stop/></frame></symbol>
      <symbol name="Frames2" frames="2"><rect width="10" height="10" color="#888888"/>
        <frame number="1"><stop/></frame></symbol>
      <symbol name="Paint">
        <layer kind="shape"><rect width="8" height="8" color="#0000ff"/></layer>
        <layer kind="clip" symbol="Frames3" name="inner" x="2" y="2"/>
      </symbol>
    </clips>)";
}

class SpecialTest : public DressUpTest {
protected:
    // Serves both as the Library key and as the default swf attribute in dollFile(), so the two
    // must stay equal for the doll to find these clips.
    static constexpr const char* kSwf = "assets/swfs/special.swf";

    void SetUp() override {
        DressUpTest::SetUp();
        MainGameDisplaySpecial::install();
        std::string error;
        clips = rt::ClipFile::fromDocument(specialClips(), nullptr, &error);
        // Stops the setup here with the parser's message, since the next line needs a root.
        ASSERT_TRUE(clips) << error;
        Library::setSWF(kSwf, clips->root());
        plugin = startPlugin();
    }

    // A doll file with one "dollSpecial" of id 7 holding the given items.
    void dollFile(const std::string& items, const std::string& swf = kSwf) {
        // The items are pasted in as raw XML and must be well formed; an empty string gives a
        // special doll without items.
        setDollFile("<xml><doll id=\"1\"/><dollSpecial id=\"7\" label=\"Fancy\" swf=\"" + swf + "\">" + items +
                    "</dollSpecial></xml>");
    }
    // The display, built as at the first showing of its menu.
    MainGameDisplaySpecial* display(int itemId = 50, const std::string& dollId = "7") {
        // The cast gives null both when no item is made and when it is of another type. The caller
        // then gets null, so a test should assert the result before using it.
        auto* d = dynamic_cast<MainGameDisplaySpecial*>(plugin->loadItem(element(
            "<item id=\"" + std::to_string(itemId) + "\" type=\"plugin_sorrelbyDurerArEdovur4_mainGameDisplaySpecial\" dollId=\"" +
            dollId + "\" width=\"60\" height=\"40\"/>")));
        if (d) d->update();
        return d;
    }
    // The attributes go into the element as written, each with its own quotes. As in display(),
    // the result can be null.
    MenuButtonDisplaySpecial* button(const std::string& attributes) {
        auto* b = dynamic_cast<MenuButtonDisplaySpecial*>(plugin->loadItem(
            element("<item id=\"60\" type=\"plugin_sorrelbyDurerArEdovur4_menuButtonSpecial\" " + attributes + "/>")));
        if (b) b->setup();
        return b;
    }

    std::shared_ptr<rt::MovieClip> part(const std::string& name) const {
        auto doll = std::dynamic_pointer_cast<rt::MovieClip>(clips->root());
        // "inner" is a child of "paint", not of the doll, so it takes two lookups. Other names are
        // looked up directly on the doll, and a child that is no MovieClip gives null.
        if (name == "inner")
            return std::dynamic_pointer_cast<rt::MovieClip>(
                std::dynamic_pointer_cast<rt::MovieClip>(doll->getChildByName("paint"))->getChildByName("inner"));
        return std::dynamic_pointer_cast<rt::MovieClip>(doll->getChildByName(name));
    }
    static void send(const std::shared_ptr<rt::MovieClip>& target, const char* type) {
        rt::MouseEvent event(type);
        target->dispatchEvent(event);
    }
    // The doll clip drawn onto a white picture.
    std::shared_ptr<rt::BitmapData> picture() const {
        // 40 x 30 just holds the doll: "second" ends at 30 + 10 across and "button3" at 20 + 10
        // down.
        auto out = rt::BitmapData::create(40, 30, false, 0xFFFFFFFF);
        // With the identity matrix a pixel has the same coordinates as in the doll, so 31,1 falls
        // on "second".
        rt::drawDisplayObject(*out, *clips->root(), rt::Matrix(), nullptr, false);
        return out;
    }
    VariableBase* lit(const std::string& text) { return Variables::make<SimpleValue>(text); }

    std::shared_ptr<rt::ClipFile> clips;
    // Null until SetUp() has run to its end.
    dressup::Setup* plugin = nullptr;
};

}  // namespace lumora::dressup::testing
