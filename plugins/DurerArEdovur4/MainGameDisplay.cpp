/*
 * Builds a doll from its XML element and composes the worn items on one canvas. The constructor
 * makes the canvas and passes the matching doll element to initiate, which fills itemsInOrder and
 * puts the same shared items into their categories. A worn flag changed through a category is
 * therefore the very flag that render reads. The category operations change flags or a picture
 * first and call render afterwards.
 */
#include "plugins/DurerArEdovur4/MainGameDisplay.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "plugins/DurerArEdovur4/Debug.h"
#include "plugins/DurerArEdovur4/DollServices.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "runtime/display/Bitmap.h"

namespace lumora::dressup {

namespace {

constexpr int kRandomTries = 1000;

// Position of the first worn item in the category's own order, or -1.
int firstWorn(const DollCategory& category) {
    for (size_t i = 0; i < category.itemsInOrder.size(); ++i)
        if (category.itemsInOrder[i]->on) return static_cast<int>(i);
    return -1;
}

}  // namespace

MainGameDisplay::MainGameDisplay(pugi::xml_node element) : ItemBase(element) {
    tick = [] {};
    type = kNodeType;
    returnType = kNodeType;
    width = Convert::toInt(GameDocument::attr(element, "width"));
    height = Convert::toInt(GameDocument::attr(element, "height"));
    // When no canvas can be made, bmd stays null, yet the doll is still read and registered;
    // render then returns at once while the worn flags can still change.
    bmd = rt::BitmapData::tryCreate(width, height, false, 0xFF000000);
    if (bmd)
        display->addChild(std::make_shared<rt::Bitmap>(bmd));
    else
        Debug::trace(rt::Value("Doll display " + std::to_string(id) + ": no canvas of " + std::to_string(width) +
                               " x " + std::to_string(height)));

    auto file = Library::getXML(kDollFile);
    if (!file) return;
    // Ids are compared as text, so "07" does not match "7". If several elements match, initiate
    // clears the lists each time and the items of the last one remain.
    const std::string wanted = GameDocument::attr(element, "dollId");
    for (pugi::xml_node doll : file->document_element().children("doll"))
        if (GameDocument::attr(doll, "id") == wanted) initiate(doll);
}

// Entries are erased by pointer, so a later display that took over the same doll id keeps its
// entry.
MainGameDisplay::~MainGameDisplay() { DollSystem::forget(this); }

void MainGameDisplay::initiate(pugi::xml_node doll) {
    itemsInOrder.clear();
    categoriesById.fill(nullptr);

    const std::string idText = GameDocument::attr(doll, "id");
    dollId = Convert::toInt(idText);
    if (GameDocument::hasAttr(doll, "label")) label = GameDocument::attr(doll, "label");
    saveHandle = GameDocument::attr(doll, "saveHandle");
    // The id text replaces a missing handle. Save keys are built from the handle and the slot, so
    // dolls with equal handles share their slots.
    if (saveHandle.empty()) saveHandle = idText;
    if (!DollSystem::registerDoll(dollId, this))
        Debug::trace(rt::Value("Doll " + idText + ": a doll id below 0 is not registered"));

    // Categories must be read before the items, because each item looks up its category while it
    // is being added. A repeated category id replaces the earlier category.
    for (pugi::xml_node e : doll.children("category")) {
        auto category = std::make_shared<DollCategory>();
        category->id = Convert::toInt(GameDocument::attr(e, "id"));
        category->background = GameDocument::attr(e, "background") == "true";
        // The id becomes an index into a fixed array, so it has to be checked before the
        // assignment below.
        if (category->id < 0 || category->id >= kCategorySlots) {
            Debug::trace(rt::Value("Doll " + idText + ": category id " + std::to_string(category->id) +
                                   " lies outside 0 to 999 and is left out"));
            continue;
        }
        categoriesById[category->id] = std::move(category);
    }
    for (pugi::xml_node e : doll.children("dollItem")) {
        auto item = std::make_shared<DollItem>(e);
        itemsInOrder.push_back(item);
        // An item whose category is missing stays in itemsInOrder: render still draws it when it
        // is on, but no category operation can reach it.
        if (DollCategory* category = getCategory(item->categoryId)) category->itemsInOrder.push_back(item);
    }
}

DollCategory* MainGameDisplay::getCategory(int32_t categoryId) const {
    if (categoryId < 0 || categoryId >= kCategorySlots) return nullptr;
    return categoriesById[categoryId].get();
}

void MainGameDisplay::render() {
    if (!bmd) return;
    bmd->fillRect(bmd->rect(), kFill);
    if (sceneMakerBMD) bmd->copyPixels(*sceneMakerBMD, sceneMakerBMD->rect(), rt::Point{0, 0});
    // The index is unsigned, so it is tested before it is decremented: three items give 2, 1, 0,
    // and an empty list gives no pass.
    for (size_t i = itemsInOrder.size(); i-- > 0;) {
        DollItem& item = *itemsInOrder[i];
        if (!item.on) {
            item.letGoOfPicture();
            continue;
        }
        // A worn background item is skipped here without letGoOfPicture, unlike an unworn one.
        if (sceneMakerBMD) {
            const DollCategory* category = getCategory(item.categoryId);
            if (category && category->background) continue;
        }
        item.draw(bmd.get());
    }
}

// Turns off the first worn item of the category and turns on another chosen from the category's
// own order, where k is the worn position or -1 for none. An unknown or empty category returns
// without a redraw.
void MainGameDisplay::step(int32_t categoryId, Step how) {
    DollCategory* category = getCategory(categoryId);
    if (!category || category->itemsInOrder.empty()) return;
    auto& items = category->itemsInOrder;
    const int n = static_cast<int>(items.size());
    const int k = firstWorn(*category);
    if (k >= 0) items[k]->on = false;
    switch (how) {
        case Step::Next:
            // With n = 3, k = 0 gives 1, while k = 2 (the end) and k = -1 (nothing worn) both give
            // 0.
            items[k < 0 || k == n - 1 ? 0 : k + 1]->on = true;
            break;
        case Step::Previous:
            // With n = 3, k = 2 gives 1, while k = 0 and k = -1 both give 2.
            items[k <= 0 ? n - 1 : k - 1]->on = true;
            break;
        case Step::Random: {
            // A single item that was worn has just been taken off and stays off; the next call
            // finds k = -1 and puts it on again.
            if (k >= 0 && n == 1) break;
            int pick = k;
            // A source stuck on the worn item must not hang the game: after many equal draws
            // the next item is taken.
            for (int tries = 0; pick == k && tries < kRandomTries; ++tries) {
                double r = DollServices::random().next();
                // For n = 3, r = 0.5 gives floor(1.5) = 1, and the clamp turns r = 1.0 from 3 into
                // 2. A non-finite draw counts as 0, since converting it to int is undefined.
                pick = std::isfinite(r) ? std::clamp(static_cast<int>(std::floor(r * n)), 0, n - 1) : 0;
            }
            // Reached with pick equal to k only when n is at least 2, so the next position always
            // differs from k.
            if (pick == k) pick = (k + 1) % n;
            items[pick]->on = true;
            break;
        }
    }
    render();
}

void MainGameDisplay::nextItemInCategory(int32_t categoryId) { step(categoryId, Step::Next); }
void MainGameDisplay::previousItemInCategory(int32_t categoryId) { step(categoryId, Step::Previous); }
void MainGameDisplay::randomItemInCategory(int32_t categoryId) { step(categoryId, Step::Random); }

void MainGameDisplay::removeItemInCategory(int32_t categoryId) {
    DollCategory* category = getCategory(categoryId);
    if (!category) return;
    // Unlike step, this takes off each worn item of the category, not just the first.
    for (auto& item : category->itemsInOrder) item->on = false;
    render();
}

// Recolours the first worn item through colour index 0 of its mask. With nothing worn, or no mask
// on the item, no colour changes, but the canvas is still redrawn.
void MainGameDisplay::changeColorOfCurrentItemCategory(int32_t categoryId, const std::string& color) {
    DollCategory* category = getCategory(categoryId);
    if (!category) return;
    const int k = firstWorn(*category);
    if (k >= 0) {
        DollItem& item = *category->itemsInOrder[k];
        if (item.bitmapMask) {
            item.bitmapMask->setColor(0, color);
            item.cachedBMD = item.bitmapMask->render();
        }
    }
    render();
}

}  // namespace lumora::dressup
