/*
 * Gives scene tests four dolls with known pixels and short calls for making scenes and running
 * actions on them. SetUp puts the doll file and the bitmaps in place before it starts the plug-in,
 * and makes the doll displays last. Scenes come from the plug-in's own item loading and actions
 * from the lookup by key word, so a test covers the registration of both as well as their effect.
 */
#pragma once
#include <string>

#include "engine/complexcodes/SimpleValue.h"
#include "engine/functions/Actions.h"
#include "engine/variables/Variables.h"
#include "plugins/DurerArEdovur4/scene/SceneAction.h"
#include "plugins/DurerArEdovur4/scene/SceneMaker.h"
#include "tests/plugins/DurerArEdovur4/DressUpFixture.h"

namespace lumora::dressup::testing {

// Four dolls. Category 0 holds clothes, category 1 backgrounds (category 2 is named by no
// category element, so its items are not backgrounds).
// Doll 1: 0 red 4x2 at 2,3 (worn), 1 background, 2 blue 2x6 at 4,1 (worn), 3 background (worn).
// Doll 2: 0 background, 1 clothes. Doll 3: clothes only, 0 and 1 worn, 2 in category 2 worn.
// Doll 4: one worn background, nothing else.
inline const char* sceneDollFile() {
    // Positions overlap on purpose. For doll 3, red covers x 2..5, y 3..4, blue x 4..5, y 1..6 and
    // half x 8..9, y 8..9. Red and blue meet at 4..5 by 3..4, and the box round all three starts
    // at 2,1 and is 8 by 9.
    return R"(<xml>
      <doll id="1"><category id="0"/><category id="1" background="true"/>
        <dollItem categoryId="0" x="2" y="3" width="4" height="2" on="true" bitmap="red"/>
        <dollItem categoryId="1" x="0" y="0" width="16" height="16" bitmap="sky"/>
        <dollItem categoryId="0" x="4" y="1" width="2" height="6" on="true" bitmap="blue"/>
        <dollItem categoryId="1" x="0" y="0" width="16" height="16" on="true" bitmap="sea"/>
      </doll>
      <doll id="2"><category id="0"/><category id="1" background="true"/>
        <dollItem categoryId="1" x="0" y="0" width="16" height="16" bitmap="grass"/>
        <dollItem categoryId="0" x="0" y="0" width="4" height="2" bitmap="red"/>
      </doll>
      <doll id="3"><category id="0"/>
        <dollItem categoryId="0" x="2" y="3" width="4" height="2" on="true" bitmap="red"/>
        <dollItem categoryId="0" x="4" y="1" width="2" height="6" on="true" bitmap="blue"/>
        <dollItem categoryId="2" x="8" y="8" width="2" height="2" on="true" bitmap="half"/>
      </doll>
      <doll id="4"><category id="1" background="true"/>
        <dollItem categoryId="1" x="0" y="0" width="16" height="16" on="true" bitmap="sky"/>
      </doll>
    </xml>)";
}

class SceneTest : public DressUpTest {
protected:
    static constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kSky = 0xFF80C0FF, kSea = 0xFF004080,
                              kGrass = 0xFF00A000, kHalf = 0x80FFFFFF;

    void SetUp() override {
        DressUpTest::SetUp();
        setDollFile(sceneDollFile());
        const std::pair<const char*, uint32_t> pictures[] = {{"red", kRed},     {"blue", kBlue},   {"sky", kSky},
                                                             {"sea", kSea},     {"grass", kGrass}, {"half", kHalf}};
        for (auto [name, color] : pictures) {
            // The top byte is alpha. Only kHalf, with 0x80, needs a bitmap with transparency; an
            // opaque one would lose its alpha.
            bool opaque = (color >> 24) == 0xFF;
            Library::setBitmapData(name, rt::BitmapData::create(16, 16, !opaque, color));
        }
        SceneMaker::install();
        plugin = startPlugin();
        for (int doll = 1; doll <= 4; ++doll) dolls[doll] = makeDoll(std::to_string(doll), 100 + doll, 16, 16);
    }

    // Made as the menu loader makes items: through the plug-in's item kinds.
    SceneMaker* makeScene(const std::string& dollIds, int width = 16, int height = 16) {
        // The id is fixed at 200, so scripts can name the scene as !200. The cast gives null if
        // the plug-in makes some other kind of item.
        return dynamic_cast<SceneMaker*>(plugin->loadItem(element("<item id=\"200\" type=\"plugin-sorrelbyDurerArEdovur4-sceneMaker\" width=\"" +
                                                   std::to_string(width) + "\" height=\"" + std::to_string(height) +
                                                   "\" dollIds=\"" + dollIds + "\"/>")));
    }

    VariableBase* lit(const std::string& text) { return Variables::make<SimpleValue>(text); }
    // Runs a scene action by its key word with the scene first (second for add-doll).
    bool act(const std::string& word, SceneMaker* scene, const std::string& a = "", const std::string& b = "") {
        FunctionBase* f = Actions::findActionFunction(std::string("sorrelbyDurerArEdovur4-") + word);
        // An ASSERT can't be used in a function that returns bool, so the null check below ends
        // the call instead.
        EXPECT_TRUE(dynamic_cast<SceneAction*>(f)) << word;
        if (!f) return false;
        if (word == "sceneMakerAddDoll") return f->execute(nullptr, {lit(a), scene});
        FunctionBase::Arguments args{scene};
        // Empty texts are left out, not passed on: act("sceneMakerMove", scene, "left") runs with
        // two arguments and so tests a missing amount.
        if (!a.empty()) args.push_back(lit(a));
        if (!b.empty()) args.push_back(lit(b));
        return f->execute(nullptr, args);
    }
    bool addDoll(SceneMaker* scene, int doll) { return act("sceneMakerAddDoll", scene, std::to_string(doll)); }

    dressup::Setup* plugin = nullptr;
    // Indexed by doll id, so slot 0 stays null.
    MainGameDisplay* dolls[5] = {};
};

}  // namespace lumora::dressup::testing
