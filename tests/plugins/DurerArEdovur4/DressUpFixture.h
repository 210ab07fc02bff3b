#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/Library.h"
#include "engine/events/ScriptHooks.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/Variables.h"
#include "plugins/DurerArEdovur4/DollServices.h"
#include "plugins/DurerArEdovur4/MainGameDisplay.h"
#include "plugins/DurerArEdovur4/Setup.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora::dressup::testing {

// The shape of the shipped doll file: doll "1", seven categories (0 to 6), 40 items with 7, 7, 7,
// 7, 7, 1 and 4 per category, item 14 (category 3) listed right after the TOP category, one item
// of each category worn. Every item is a 4 x 4 picture at 0,0 of its own opaque colour, so the
// pixel at 0,0 tells which worn item lies on top.
inline std::string shippedDollFile() {
    const char* labels[] = {"FACE", "HAIR", "TOP", "BOTTOM", "SHOES", "BODY", "BACKGROUNDS"};
    const int worn[] = {2, 9, 15, 14, 30, 35, 36};  // one per category
    // Category of each item index, in file order: 0-6 FACE, 7-13 HAIR, 14 BOTTOM (listed under
    // TOP), 15-21 TOP, 22-27 BOTTOM, 28-34 SHOES, 35 BODY, 36-39 BACKGROUNDS.
    std::vector<int> categoryOf;
    for (int i = 0; i < 14; ++i) categoryOf.push_back(i / 7);
    categoryOf.push_back(3);
    for (int i = 0; i < 7; ++i) categoryOf.push_back(2);
    for (int i = 0; i < 6; ++i) categoryOf.push_back(3);
    for (int i = 0; i < 7; ++i) categoryOf.push_back(4);
    categoryOf.push_back(5);
    for (int i = 0; i < 4; ++i) categoryOf.push_back(6);

    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<xml>\n<doll id=\"1\" label=\"maindoll\" type=\"normal\">\n";
    size_t next = 0;
    for (int c = 0; c < 7; ++c) {
        xml += "<category id=\"" + std::to_string(c) + "\" label=\"" + labels[c] + "\" autoSelect=\"false\"/>\n";
        while (next < categoryOf.size() && (categoryOf[next] == c || (c == 2 && next == 14))) {
            int i = static_cast<int>(next++);
            bool on = std::set<int>(std::begin(worn), std::end(worn)).count(i) != 0;
            xml += "<dollItem id=\"" + std::to_string(i) + "\" categoryId=\"" + std::to_string(categoryOf[i]) +
                   "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" on=\"" + (on ? "true" : "false") +
                   "\" bitmap=\"assets/maindoll/" + labels[categoryOf[i]] + "/" + std::to_string(i) + ".png\"/>\n";
        }
    }
    xml += "</doll>\n</xml>\n";
    return xml;
}

// The opaque colour of item i's picture in the shipped-shape fixture.
inline uint32_t itemColor(int i) { return 0xFF000000u | (uint32_t(i + 1) * 0x010305u); }

// A fresh engine with the script side, the doll file and the dress-up plug-in after its
// after-preloader step. Displays are made from item elements kept in `definition`.
class DressUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::reset();
        ScriptHooks::install();
        DollServices::setRandom(nullptr);
    }
    void TearDown() override {
        DollServices::setRandom(nullptr);
        DollServices::setClock(nullptr);
        EngineContext::reset();
    }

    void setDollFile(const std::string& text) {
        auto bytes = std::make_shared<rt::Bytes>(text.begin(), text.end());
        Library::setByteArray(MainGameDisplay::kDollFile, bytes);
    }

    // The shipped-shape doll file and its pictures.
    void useShippedDoll() {
        setDollFile(shippedDollFile());
        auto doc = Library::getXML(MainGameDisplay::kDollFile);
        for (pugi::xml_node item : doc->document_element().child("doll").children("dollItem")) {
            int i = item.attribute("id").as_int();
            Library::setBitmapData(item.attribute("bitmap").value(), rt::BitmapData::create(4, 4, false, itemColor(i)));
        }
    }

    dressup::Setup* startPlugin() {
        auto* plugin = PlayerPluginInterfacer::create<dressup::Setup>();
        plugin->afterPreloader();
        return plugin;
    }

    // An item element of the game definition, kept alive by the fixture.
    pugi::xml_node element(const std::string& xml) {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_string(xml.c_str());
        pugi::xml_node e = doc->first_child();
        elements_.push_back(std::move(doc));
        return e;
    }

    MainGameDisplay* makeDoll(const std::string& dollId, int itemId = 100, int width = 8, int height = 8) {
        return Variables::make<MainGameDisplay>(element(
            "<item id=\"" + std::to_string(itemId) + "\" type=\"plugin-sorrelbyDurerArEdovur4-mainGameDisplay\" width=\"" +
            std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" dollId=\"" + dollId + "\"/>"));
    }

    static std::set<int> wornItems(const MainGameDisplay& doll) {
        std::set<int> out;
        for (size_t i = 0; i < doll.itemsInOrder.size(); ++i)
            if (doll.itemsInOrder[i]->on) out.insert(static_cast<int>(i));
        return out;
    }
    static void wear(MainGameDisplay& doll, const std::set<int>& items) {
        for (size_t i = 0; i < doll.itemsInOrder.size(); ++i) doll.itemsInOrder[i]->on = items.count(int(i)) != 0;
    }

private:
    std::vector<std::unique_ptr<pugi::xml_document>> elements_;
};

}  // namespace lumora::dressup::testing
