#pragma once
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace rt::testing {

// A container whose own content is a plain rectangle, so hit tests and bounds do not depend
// on the vector rasteriser.
class Box : public DisplayObjectContainer {
public:
    Box(std::string boxName, Rectangle r = {}) : rect(r) { setName(std::move(boxName)); }
    Rectangle rect;
    Rectangle localContentBounds() const override { return rect; }
};

// An interactive object without children, like a text field.
class Tile : public DisplayObject {
public:
    Tile(std::string tileName, Rectangle r) : rect(r) { setName(std::move(tileName)); }
    Rectangle rect;
    Rectangle localContentBounds() const override { return rect; }
};

// A non-interactive rectangle, like a shape or a picture.
class Patch : public DisplayObject {
public:
    Patch(std::string patchName, Rectangle r) : rect(r) { setName(std::move(patchName)); }
    Rectangle rect;
    bool isInteractive() const override { return false; }
    Rectangle localContentBounds() const override { return rect; }
};

inline std::shared_ptr<Box> box(const std::string& name, Rectangle r = {}, double x = 0, double y = 0) {
    auto b = std::make_shared<Box>(name, r);
    b->setX(x);
    b->setY(y);
    return b;
}

// Records "<currentTarget name>:<type>" lines. Listeners capture the log and names only, so
// the tree is not kept alive by its own listeners.
struct EventLog {
    std::vector<std::string> lines;

    void listen(DisplayObject& o, const std::string& type, bool capture = false) {
        o.addEventListener(
            type,
            [this](Event& e) {
                auto* d = dynamic_cast<DisplayObject*>(e.currentTarget());
                lines.push_back((d ? d->name() : std::string("?")) + ":" + e.type());
            },
            capture);
    }
    void listen(DisplayObject& o, std::initializer_list<const char*> types) {
        for (const char* t : types) listen(o, t);
    }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

}  // namespace rt::testing
