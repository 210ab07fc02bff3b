/*
 * Keeps a scene as a background choice plus a list of pieces and repaints the whole canvas from
 * them at each update(). The background is held as two indexes, one into allowedDolls and one into
 * that doll's itemsInOrder, and nextBackground() moves them on. Changes to the pieces are followed
 * by update(), whose first call runs the background search. In the other direction,
 * imageUnderlay() hands a doll display a picture of the canvas.
 */
#include "plugins/DurerArEdovur4/scene/SceneMaker.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "plugins/DurerArEdovur4/DollCategory.h"
#include "plugins/DurerArEdovur4/DollItem.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "plugins/DurerArEdovur4/Setup.h"
#include "plugins/DurerArEdovur4/scene/SceneAction.h"
#include "engine/variables/Variables.h"
#include "runtime/display/Bitmap.h"

namespace lumora::dressup {

namespace {

// Gives at least one part, even for an empty text, and keeps empty parts: "1,,3" becomes "1", ""
// and "3". The background search divides by the number of parts and relies on there being one.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

SceneMaker::SceneMaker(pugi::xml_node element) : ItemBase(element) {
    type = kNodeType;
    returnType = kNodeType;
    width = Convert::toInt(GameDocument::attr(element, "width"));
    height = Convert::toInt(GameDocument::attr(element, "height"));
    bmd = rt::BitmapData::tryCreate(width, height, false, kFill);
    if (bmd)
        display->addChild(std::make_shared<rt::Bitmap>(bmd));
    else
        Debug::trace(rt::Value("Scene maker " + std::to_string(id) + ": no canvas of " + std::to_string(width) + " x " +
                               std::to_string(height)));
    allowedDolls = splitAtCommas(GameDocument::attr(element, "dollIds"));
}

void SceneMaker::install() {
    Setup::provideItemKind(kItemType, [](pugi::xml_node element) -> ItemBase* {
        return Variables::make<SceneMaker>(element);
    });
    SceneAction::supply();
}

// The doll is looked up at each call and not kept, so the result follows the dolls registered at
// that moment.
MainGameDisplay* SceneMaker::allowedDoll(int32_t position) const {
    if (position < 0 || static_cast<size_t>(position) >= allowedDolls.size()) return nullptr;
    return DollSystem::getDoll(Convert::toInt(allowedDolls[position]));
}

// The index must lie within doll.itemsInOrder; it is not checked here. An item whose category is
// not found counts as no background.
bool SceneMaker::isBackground(const MainGameDisplay& doll, size_t index) {
    const DollCategory* category = doll.getCategory(doll.itemsInOrder[index]->categoryId);
    return category && category->background;
}

void SceneMaker::update() {
    if (bmd) bmd->fillRect(bmd->rect(), kFill);
    if (!started) {
        // The search ends with a complete redraw of its own; drawing the background and the
        // pieces once more on top would blend their soft edges twice.
        started = true;
        // The flag is already set here, so the update() at the end of the search goes on to draw.
        // If it were set later, update() and nextBackground() would call each other without end.
        nextBackground(*this);
        return;
    }
    if (!bmd) return;
    if (MainGameDisplay* doll = allowedDoll(backgroundDollSortId); doll && backgroundItemId >= 0) {
        if (static_cast<size_t>(backgroundItemId) < doll->itemsInOrder.size())
            doll->itemsInOrder[backgroundItemId]->draw(bmd.get());
    }
    // Pieces are drawn in list order, so the newest lies on top and is the one lastPiece() gives.
    // The first draw of a piece also composes it.
    for (SceneDoll& piece : pieces) piece.draw(*bmd);
}

bool SceneMaker::nextBackground(SceneMaker& scene) {
    const int32_t dolls = static_cast<int32_t>(scene.allowedDolls.size());
    const int32_t beganIn = scene.backgroundDollSortId;
    const int64_t beganAfter = scene.backgroundItemId;
    bool found = false;
    // One full pass: the rest of the first doll, every other doll whole, then the first doll
    // from its start up to and including the index the search began after.
    for (int32_t step = 0; step <= dolls && !found; ++step) {
        // With two dolls, starting in doll 0 after item 21, step 0 looks at doll 0 from item 22,
        // step 1 at all of doll 1, and step 2 at doll 0 again, items 0 to 21. A sole background is
        // thus found again.
        const int32_t position = (beganIn + step) % dolls;
        MainGameDisplay* doll = scene.allowedDoll(position);
        if (!doll) continue;
        const int64_t count = static_cast<int64_t>(doll->itemsInOrder.size());
        // After a failed search the index is -1, so step 0 covers the whole first doll and the
        // closing step has nothing left to do.
        const int64_t from = step == 0 ? beganAfter + 1 : 0;
        const int64_t to = step == dolls ? std::min(beganAfter, count - 1) : count - 1;
        for (int64_t i = std::max<int64_t>(from, 0); i <= to; ++i) {
            if (!isBackground(*doll, static_cast<size_t>(i))) continue;
            scene.backgroundItemId = static_cast<int32_t>(i);
            scene.backgroundDollSortId = position;
            found = true;
            break;
        }
    }
    if (!found) {
        // The next search then begins at item 0 of the same doll, and update() draws no background
        // meanwhile.
        scene.backgroundItemId = -1;
        scene.backgroundDollSortId = beganIn;
    }
    scene.update();
    return true;
}

void SceneMaker::addDoll(MainGameDisplay& doll) {
    // The underlay is removed and the doll rendered before its items are taken over.
    doll.sceneMakerBMD = nullptr;
    doll.render();
    SceneDoll piece;
    // The doll's list is walked from its end because a piece wants its lowest item first. Testing
    // before the decrement lets the unsigned index stop cleanly after 0, and an empty list runs no
    // pass.
    for (size_t i = doll.itemsInOrder.size(); i-- > 0;) {
        const auto& item = doll.itemsInOrder[i];
        if (item->on && !isBackground(doll, i)) piece.itemsInOrder.push_back(item);
    }
    pieces.push_back(std::move(piece));
    // The piece shares the doll's item objects, so it is this redraw that fixes its look: with a
    // canvas, it composes the picture at once, and later changes to the doll no longer reach it.
    update();
}

void SceneMaker::imageUnderlay(MainGameDisplay& doll) const {
    if (!bmd) return;
    // Working on a clone keeps the veil off the scene's own canvas and keeps later scene redraws
    // out of the doll's underlay.
    auto copy = bmd->clone();
    auto veil = rt::BitmapData::create(copy->width(), copy->height(), true, kVeil);
    copy->copyPixels(*veil, veil->rect(), rt::Point{0, 0});
    doll.sceneMakerBMD = copy;
    doll.render();
}

}  // namespace lumora::dressup
