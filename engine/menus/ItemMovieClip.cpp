/*
 * Finds a clip in a library file and puts it in the item's display. The constructor tries at once
 * and update retries while mc is null, so a non-null mc means the search is over, even where
 * nothing could be shown. instanceChildInfo is tried first, and instanceNameInfo counts only when
 * it is empty.
 */
#include "engine/menus/ItemMovieClip.h"

#include <sstream>

#include "engine/Convert.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace lumora {
namespace {
// Empty parts in the middle are kept, a trailing comma adds none: "1,,2" gives three parts, "1,"
// gives one.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

// Gives null for a library object that is not a clip, so callers test one pointer for both
// failures.
std::shared_ptr<rt::DisplayObject> libraryClip(const std::string& path) {
    auto object = Library::getSWF(path);
    return object && EngineContext::current().clips->asClip(object.get()) ? object : nullptr;
}
}  // namespace

ItemMovieClip::ItemMovieClip(pugi::xml_node element) : ItemBase(element) {
    placeAtXY();
    display->setScaleX(Convert::toNumber(GameDocument::attr(element, "scaleX")));
    display->setScaleY(Convert::toNumber(GameDocument::attr(element, "scaleY")));
    swf = GameDocument::attr(element, "src");
    instanceChildInfo = GameDocument::attr(element, "instanceChildInfo");
    instanceNameInfo = GameDocument::attr(element, "instanceNameInfo");
    // The base constructor has already bound the click; it is taken off until a branch of grabMC
    // shows a clip.
    unbindClick();
    grabMC();
}

void ItemMovieClip::update() {
    if (!mc) grabMC();
}

void ItemMovieClip::grabMC() {
    const ClipAccess& clips = *EngineContext::current().clips;
    // Here the clip is held in mc but not added to the display, and clicks stay unbound.
    if (instanceChildInfo == "unknown") {
        mc = libraryClip(swf);
        return;
    }
    if (instanceChildInfo == "parent") {
        mc = libraryClip(swf);
        if (!mc) return;
        display->removeChildren();
        display->addChild(mc);
        bindClick();
        return;
    }
    if (!instanceChildInfo.empty()) {
        mc = libraryClip(swf);
        if (!mc) return;
        // Each index applies to the clip reached so far: "0,2" takes child 0 of the root, then
        // child 2 of that. A child that is not a clip is skipped, so the next index applies to the
        // same parent.
        for (const std::string& part : splitCommas(instanceChildInfo)) {
            rt::DisplayObjectContainer* clip = clips.asClip(mc.get());
            int index = Convert::toInt(part);
            // A bad index (negative, or past the children) ends the walk showing nothing; mc
            // stays set, so the item does not look again.
            if (!clip || index < 0 || index >= clip->numChildren()) return;
            auto child = clip->getChildAt(index);
            if (clips.asClip(child.get())) mc = child;
        }
        rt::DisplayObjectContainer* reached = clips.asClip(mc.get());
        // The walk ends on a clip inside the library's own object; adding a copy leaves that tree
        // whole for other users.
        auto copy = reached ? clips.freshInstance(*reached) : nullptr;
        if (!copy) return;
        mc = copy;
        display->removeChildren();
        display->addChild(mc);
        bindClick();
        return;
    }
    if (!instanceNameInfo.empty()) {
        mc = libraryClip(swf);
        if (!mc) return;
        for (const std::string& name : splitCommas(instanceNameInfo)) {
            rt::DisplayObjectContainer* clip = clips.asClip(mc.get());
            // Unlike a bad index, a name that is not found does not end the walk: the next name is
            // looked up in the same clip.
            auto child = clip ? clip->getChildByName(name) : nullptr;
            if (child && clips.asClip(child.get())) mc = child;
        }
        rt::DisplayObjectContainer* reached = clips.asClip(mc.get());
        auto copy = reached ? clips.freshInstance(*reached) : nullptr;
        if (!copy) return;
        mc = copy;
        display->addChild(mc);
        bindClick();
    }
}

}  // namespace lumora
