#pragma once
#include <memory>
#include <string>

#include "engine/menus/ItemBase.h"

namespace rt {
class DisplayObject;
}

namespace lumora {

// A clip from a clip file in the library: the file's root clip itself ("parent"), or a fresh
// copy of a clip reached from it by child indexes or by instance names. It takes clicks only
// once it shows a clip, and looks for its clip again at each show until it has one.
class ItemMovieClip : public ItemBase {
public:
    explicit ItemMovieClip(pugi::xml_node element);

    std::string swf;
    std::string instanceChildInfo;
    std::string instanceNameInfo;
    std::shared_ptr<rt::DisplayObject> mc;

    void update() override;
    void grabMC();
};

}  // namespace lumora
