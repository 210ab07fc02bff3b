/*
 * Ties an element of the doll file to a movie clip and keeps both in step. Construction reads the
 * element, finds the clip and applies the stored frame or colour and the visibility; later changes
 * go through the same setters, which alter the clip, write the element and pass on to the
 * children. Click actions come from the element too and look up their targets through the owning
 * display. The display must therefore be findable by its id and have its dollMC before an item is
 * constructed.
 */
#include "plugins/DurerArEdovur4/special/DollItemSpecial.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "plugins/DurerArEdovur4/DollSystem.h"
#include "plugins/DurerArEdovur4/special/ColorReader.h"
#include "plugins/DurerArEdovur4/special/MainGameDisplaySpecial.h"
#include "runtime/clips/ClipWalker.h"
#include "runtime/clips/MovieClip.h"
#include "runtime/events/Event.h"

namespace lumora::dressup {

namespace {

// Keeps a missing attribute apart from an empty one, which the callers treat differently.
std::optional<std::string> optionalAttr(pugi::xml_node element, const char* name) {
    pugi::xml_attribute a = element.attribute(name);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t next = text.find(at, start);
        parts.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) return parts;
        start = next + 1;
    }
}

// The text as a number when it is one; the empty text is no number here.
std::optional<double> strictNumber(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    double value = Convert::toNumber(text);
    // Infinite and not-a-number results are refused, so such a value makes the whole colour area
    // malformed.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// bind() comes last because it depends on the fields set before it: dollId finds the display,
// childInfo the clip, and id marks the item as visited in the setters.
DollItemSpecial::DollItemSpecial(pugi::xml_node e, int32_t displayId) : dollId(displayId), element(e) {
    id = Convert::toInt(GameDocument::attr(element, "id"));
    parentItemId = Convert::toInt(GameDocument::attr(element, "parentItemId"));
    childInfo = GameDocument::attr(element, "childInfo");
    bind();
}

DollItemSpecial::~DollItemSpecial() = default;

// Letter case does not matter, so "frames" and "FRAMES" are the same; any other text, or none,
// gives None.
DollItemSpecial::Type DollItemSpecial::type() const {
    std::string t = GameDocument::attr(element, "type");
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (t == "FRAMES") return Type::Frames;
    if (t == "COLOR") return Type::Color;
    if (t == "ACTION") return Type::Action;
    return Type::None;
}

int32_t DollItemSpecial::currentFrame() const {
    auto text = optionalAttr(element, "currentFrame");
    return text ? Convert::toInt(*text) : -1;
}

std::optional<std::string> DollItemSpecial::currentColor() const { return optionalAttr(element, "currentColor"); }

// The outer optional tells whether the attribute exists, the inner one whether it could be read.
// "0;0;50;20" gives a rectangle 50 wide and 20 high at the origin, "0;0;50" an area without
// rectangle; parts after the fourth are ignored.
std::optional<std::optional<rt::Rectangle>> DollItemSpecial::colorArea() const {
    auto text = optionalAttr(element, "currentColorArea");
    if (!text) return std::nullopt;
    std::vector<std::string> parts = split(*text, ';');
    if (parts.size() < 4) return std::optional<rt::Rectangle>();
    double n[4];
    for (int i = 0; i < 4; ++i) {
        auto value = strictNumber(parts[i]);
        if (!value) return std::optional<rt::Rectangle>();
        n[i] = *value;
    }
    return std::optional<rt::Rectangle>(rt::Rectangle{n[0], n[1], n[2], n[3]});
}

bool DollItemSpecial::visible() const { return GameDocument::attr(element, "visible") == "true"; }

// An item whose clip is not found stays unbound: its own setters then change neither clip nor
// element, but still pass the change on to its children.
void DollItemSpecial::bind() {
    auto* display = MainGameDisplaySpecial::find(dollId);
    if (!display || !display->dollMC) return;
    std::vector<int> path = rt::ClipWalker::parseIndexPath(childInfo);
    // Without a usable path the item takes the doll's first child.
    if (path.empty()) path.push_back(0);
    auto part = std::dynamic_pointer_cast<rt::MovieClip>(
        rt::ClipWalker::byIndexes(display->dollMC, path, rt::ClipWalker::Policy::ClipsOnly));
    // The doll clip itself is refused as a part, since a change meant for one item would then act
    // on the whole doll.
    if (!part || part == display->dollMC) return;
    itemMC = part;
    // The children are linked only after all items exist, so these setter calls reach this item
    // alone and each item restores its own state.
    switch (type()) {
        case Type::Frames: goTo(currentFrame()); break;
        case Type::Color: setColor(currentColor()); break;
        case Type::Action:
            if (GameDocument::attr(element, "buttonMode") == "true" && itemMC->framesLoaded() > 1) addButtonFrames();
            break;
        case Type::None: break;
    }
    if (hasClickActions(element)) {
        // The clip can outlive this item while still holding the listener. alive_ dies with the
        // item, so an expired pointer tells the listener that `this` must not be touched.
        std::weak_ptr<bool> alive = alive_;
        itemMC->addEventListener(rt::MouseEvent::CLICK, [this, alive](rt::Event&) {
            if (!alive.expired()) runClickActions();
        });
    }
    // Only the exact text "true" shows the part. An element without the attribute hides its part,
    // and the setter writes "false" into it.
    setVisible(visible());
}

void DollItemSpecial::addButtonFrames() {
    // The listeners are kept by the clip itself, so a shared pointer in them would make the clip
    // own itself and never be freed.
    std::weak_ptr<rt::MovieClip> weak = itemMC;
    auto goTo = [weak](int frame) {
        return [weak, frame](rt::Event&) {
            if (auto clip = weak.lock()) clip->gotoAndStop(frame);
        };
    };
    itemMC->addEventListener(rt::MouseEvent::MOUSE_OVER, goTo(2));
    // A clip with two frames has no frame of its own for the pressed state and uses frame 2 for
    // it; from three frames on it is frame 3.
    itemMC->addEventListener(rt::MouseEvent::MOUSE_DOWN, goTo(itemMC->framesLoaded() >= 3 ? 3 : 2));
    itemMC->addEventListener(rt::MouseEvent::MOUSE_OUT, goTo(1));
}

// Each outside call starts with an empty visited set, so the same item can be changed again by the
// next call.
void DollItemSpecial::goTo(int32_t frame) {
    Visited visited;
    goTo(frame, visited);
}

void DollItemSpecial::setColor(const std::optional<std::string>& color) {
    Visited visited;
    setColor(color, visited);
}

void DollItemSpecial::setVisible(bool on) {
    Visited visited;
    setVisible(on, visited);
}

void DollItemSpecial::goTo(int32_t frame, Visited& visited) {
    // The id is marked before the children are visited. With item 1 as parent of 2 and 2 as parent
    // of 1, the walk goes 1, 2 and stops at the second 1.
    if (!visited.insert(id).second) return;
    // Frames count from 1. A frame this clip lacks leaves clip and element as they are, yet still
    // goes to the children: frame 4 skips a parent with 3 frames and sets a child with 5.
    if (itemMC && type() == Type::Frames && frame >= 1 && frame <= itemMC->framesLoaded()) {
        itemMC->gotoAndStop(frame);
        element.remove_attribute("currentFrame");
        element.append_attribute("currentFrame") = std::to_string(frame).c_str();
    }
    for (DollItemSpecial* child : childs) child->goTo(frame, visited);
}

void DollItemSpecial::setColor(const std::optional<std::string>& color, Visited& visited) {
    if (!visited.insert(id).second) return;
    if (itemMC && type() == Type::Color) {
        // A colour item without an area attribute is left alone, as there is no rectangle to
        // paint.
        if (auto area = colorArea()) {
            // Children and old drawing are cleared first, so the rectangle is all the part shows.
            // A malformed area leaves the part empty, though the colour is still stored.
            itemMC->removeChildren();
            rt::Graphics& g = itemMC->graphics();
            g.clear();
            if (*area) {
                // A missing colour paints black, and the element then gets no colour attribute.
                g.beginFill(ColorReader::read(color), 1.0);
                g.drawRect((*area)->x, (*area)->y, (*area)->width, (*area)->height);
                g.endFill();
            }
            if (color) {
                if (!element.attribute("currentColor")) element.append_attribute("currentColor");
                element.attribute("currentColor") = color->c_str();
            }
        }
    }
    for (DollItemSpecial* child : childs) child->setColor(color, visited);
}

void DollItemSpecial::setVisible(bool on, Visited& visited) {
    if (!visited.insert(id).second) return;
    if (itemMC) {
        // The clip's own state and the attribute change together, so an item bound later from the
        // same element starts out with this visibility.
        itemMC->setVisible(on);
        if (!element.attribute("visible")) element.append_attribute("visible");
        element.attribute("visible") = on ? "true" : "false";
    }
    for (DollItemSpecial* child : childs) child->setVisible(on, visited);
}

std::vector<DollItemSpecial::ClickAction> DollItemSpecial::getActions(pugi::xml_node e) {
    std::vector<ClickAction> actions;
    // Numbering starts at 0 and ends at the first gap: with action0, action1 and action3 present,
    // only the first two are read.
    for (int n = 0;; ++n) {
        const std::string suffix = std::to_string(n);
        pugi::xml_attribute word = e.attribute(("action" + suffix).c_str());
        if (!word) break;
        ClickAction action;
        action.word = word.value();
        action.target = Convert::toInt(GameDocument::attr(e, ("actionItemId" + suffix).c_str()));
        action.value = GameDocument::attr(e, ("actionValue" + suffix).c_str());
        actions.push_back(std::move(action));
    }
    return actions;
}

// Only action0 decides whether a listener is added; when it is missing or "NONE", later actions
// are not reached by clicks.
bool DollItemSpecial::hasClickActions(pugi::xml_node e) {
    pugi::xml_attribute first = e.attribute("action0");
    return first && std::string(first.value()) != "NONE";
}

void DollItemSpecial::runClickActions() const {
    // The actions are read again at each click and run in their numbered order, so a later one can
    // override an earlier one on the same target.
    for (const ClickAction& action : getActions(element)) {
        if (dollId < 0 || action.target < 0) continue;
        MainGameDisplaySpecial* display = MainGameDisplaySpecial::find(dollId);
        if (!display) continue;
        for (const auto& item : display->itemsInOrder) {
            // The loop goes on after a match, so all items sharing the target id are changed, each
            // with its own pass through its children. An unknown word does nothing.
            if (item->id != action.target) continue;
            if (action.word == "CHANGE_COLOR") item->setColor(action.value);
            else if (action.word == "CHANGE_FRAME") item->goTo(Convert::toInt(action.value));
            else if (action.word == "CHANGE_VISIBLE") item->setVisible(action.value == "true");
        }
    }
}

}  // namespace lumora::dressup
