/*
 * Checks the text formats that configure the wrapper: the XML descriptor read by ALSettings and
 * ServiceAddresses, and the variable string and brace templates handled by GameConfig. A load
 * fills global state that later getter calls read, so the order in a test is load, then get. A
 * failed load leaves that state empty instead of keeping the previous one. The debug observer and
 * trace capture make visible what the code reports while it works.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qvgamewrapper/ALSettings.h"
#include "qvgamewrapper/GameConfig.h"
#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/ServiceAddresses.h"
#include "runtime/core/Trace.h"
#include "runtime/modules/ApplicationDescriptor.h"

namespace qvgamewrapper {
namespace {

using Setting = std::pair<std::string, std::optional<std::string>>;

// The settings, addresses and variables outlive a test, so they are reset both before and after
// it; a test then depends neither on the order of the tests nor on what another suite left loaded.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        ALSettings::reset();
        ServiceAddresses::reset();
        GameConfig::reset();
        QVGameWrapper::setDebugObserver([this](const std::string& line) { debug.push_back(line); });
    }
    ~SettingsTest() override {
        // The observer captures this fixture, so it must go before the debug vector is destroyed.
        QVGameWrapper::setDebugObserver(nullptr);
        ALSettings::reset();
        ServiceAddresses::reset();
        GameConfig::reset();
    }
    std::vector<std::string> debug;
};

// A descriptor in the form the packager writes: a default namespace and the "aaa" prefix.
constexpr const char* kDescriptor = R"(<?xml version="1.0" encoding="utf-8"?>
<application xmlns="http://ns.example/application/3.1" xmlns:aaa="http://ns.example/lang">
  <id>com.quorvane.wobbletonstables</id>
  <initialWindow><content>wrapper.mod</content><renderMode>direct</renderMode></initialWindow>
  <description>
    <text aaa:lang="ctx">desktop</text>
    <text lang="dbg">logcat</text>
    <text lang="rat">5</text>
    <text lang="rat">7</text>
    <text lang="Rat">case</text>
    <text lang="ns1">an XmlNs value</text>
    <text lang="pre">aaa:kept AAA:after</text>
    <text lang="amp">a &amp; b</text>
  </description>
  <description><text lang="second">from the second description</text></description>
</application>)";

TEST_F(SettingsTest, DescriptorTable) {
    struct Case {
        std::string name;
        std::string xml;
        bool wellFormed;
        std::vector<Setting> settings;
        std::string id;
        std::string renderMode;
    };
    // A repeated key takes its last value: "rat" is 5 and then 7, so 7 remains, while "Rat" is a
    // separate key. Namespace removal also reaches into the texts, turning "an XmlNs value" into
    // "an ns value" and "aaa:kept AAA:after" into "kept after". Texts from a second description
    // count too, but a text outside a description does not. An empty text gives an empty string,
    // an absent key gives nullopt. In the "too long" row the spaces alone reach the limit, so the
    // tags push it over.
    const std::vector<Case> cases = {
        {"namespaced descriptor",
         kDescriptor,
         true,
         {{"ctx", "desktop"},
          {"dbg", "logcat"},
          {"rat", "7"},
          {"Rat", "case"},
          {"ns1", "an ns value"},
          {"pre", "kept after"},
          {"amp", "a & b"},
          {"second", "from the second description"},
          {"aaa:lang", std::nullopt},
          {"lang", std::nullopt},
          {"qua", std::nullopt}},
         "com.quorvane.wobbletonstables",
         "direct"},
        {"no id, no render mode",
         "<application><initialWindow/><description><text lang=\"a\">1</text></description></application>",
         true,
         {{"a", "1"}},
         "",
         ""},
        {"no description", "<application><id>x</id><text lang=\"a\">1</text></application>", true, {{"a", std::nullopt}},
         "x", ""},
        {"empty setting text", "<application><description><text lang=\"a\"></text></description></application>", true,
         {{"a", ""}}, "", ""},
        {"malformed", "<application><id>x</id><description><text lang=\"a\">1</text></description>", false,
         {{"a", std::nullopt}, {"ctx", std::nullopt}}, "", ""},
        {"not XML at all", "ctx=desktop", false, {{"ctx", std::nullopt}}, "", ""},
        {"too long", "<application>" + std::string(ALSettings::kMaxDescriptorBytes, ' ') + "</application>", false,
         {{"ctx", std::nullopt}}, "", ""},
    };
    // Every row starts from a successful load, so a failing row that kept old data would still
    // show "ctx" as "desktop" or the old id.
    for (const auto& c : cases) {
        // A previous load must not shine through a failed one.
        ASSERT_TRUE(ALSettings::loadXML(kDescriptor));
        std::string error;
        EXPECT_EQ(ALSettings::loadXML(c.xml, &error), c.wellFormed) << c.name;
        // The error text must be filled exactly when the load fails, so a successful load leaves
        // it empty.
        EXPECT_EQ(error.empty(), c.wellFormed) << c.name << ": " << error;
        for (const auto& [key, value] : c.settings) EXPECT_EQ(ALSettings::getSetting(key), value) << c.name << " " << key;
        EXPECT_EQ(ALSettings::applicationId(), c.id) << c.name;
        EXPECT_EQ(ALSettings::renderMode(), c.renderMode) << c.name;
    }
}

// Missing settings are nullopt, whereas a missing application id is an empty string, so callers
// test the two differently.
TEST_F(SettingsTest, NothingIsSetBeforeTheDescriptorIsRead) {
    EXPECT_EQ(ALSettings::getSetting("ctx"), std::nullopt);
    EXPECT_EQ(ALSettings::getSubSetting("lts", "id"), std::nullopt);
    EXPECT_EQ(ALSettings::applicationId(), "");
}

TEST_F(SettingsTest, StripXMLNamespaces) {
    // The removal works on plain text and ignores case, so it does not tell markup from content. A
    // prefix declaration such as XMLNS:aaa shrinks to "ns", and "aaa:" disappears from element
    // names, attribute names and text alike.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<a xmlns=\"u\"/>", "<a ns=\"u\"/>"},
        {"<a XMLNS:aaa=\"u\" aaa:lang=\"k\"/>", "<a ns=\"u\" lang=\"k\"/>"},
        {"<aaa:x AAA:y=\"1\">xMlNs aAa:</aaa:x>", "<x y=\"1\">ns </x>"},
        {"no markup", "no markup"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ALSettings::stripXMLNamespaces(in), out) << in;
}

TEST_F(SettingsTest, SubSettingTable) {
    const std::string xml = R"(<application><description>
        <text lang="lts">id,42;location,topLeft</text>
        <text lang="two">id,1;id,2</text>
        <text lang="bare">id;id,5</text>
        <text lang="three">a,1,2</text>
        <text lang="empty"></text>
        </description></application>)";
    ASSERT_TRUE(ALSettings::loadXML(xml));
    struct Case {
        std::string key, subKey;
        std::optional<std::string> expected;
    };
    // A setting's text is a list of items split at ";", each a name and a value split at ",". The
    // first item with the name decides, unlike whole settings, where the last one wins:
    // "id,1;id,2" gives 1. In "id;id,5" the first item has no value, so the result is nullopt and
    // the 5 is not reached. Parts after the value are ignored, so "a,1,2" gives 1.
    const std::vector<Case> cases = {
        {"lts", "id", "42"},       {"lts", "location", "topLeft"}, {"lts", "timer", std::nullopt},
        {"lts", "ID", std::nullopt}, {"two", "id", "1"},           {"bare", "id", std::nullopt},
        {"three", "a", "1"},       {"absent", "id", std::nullopt}, {"empty", "id", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ALSettings::getSubSetting(c.key, c.subKey), c.expected) << c.key << "/" << c.subKey;
}

TEST_F(SettingsTest, ServiceAddresses) {
    const std::string xml = R"(<application xmlns="http://ns.example/application/3.1">
        <description><text lang="ctx">desktop</text></description>
        <services>
          <gameData>http://127.0.0.1:8080</gameData>
          <moreGames> https://more.example/games/ </moreGames>
          <publisherSite></publisherSite>
          <amazonStore>https://store.example</amazonStore>
        </services></application>)";
    ASSERT_TRUE(ServiceAddresses::load(xml));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {ServiceAddresses::kGameData, "http://127.0.0.1:8080"},
        {ServiceAddresses::kMoreGames, "https://more.example/games"},
        {ServiceAddresses::kPublisherSite, ""},
        {ServiceAddresses::kAmazonStore, "https://store.example"},
        {ServiceAddresses::kGooglePlayStore, ""},
        {ServiceAddresses::kDeviceSharedObject, ""},
    };
    for (const auto& [name, address] : cases) EXPECT_EQ(ServiceAddresses::get(name), address) << name;
    EXPECT_EQ(ALSettings::getSetting("gameData"), std::nullopt) << "addresses are not settings";

    std::string error;
    // The unclosed descriptor must fail and also clear the addresses loaded above, so the game
    // data address is empty afterwards.
    EXPECT_FALSE(ServiceAddresses::load("<application><services>", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ServiceAddresses::get(ServiceAddresses::kGameData), "");
}

// The descriptor packaged with the application: the desktop's settings and no others, the
// stores' public hosts, none of the publisher's own services, and the host as the root module.
TEST_F(SettingsTest, ShippedDescriptorHoldsTheDesktopSet) {
    std::ifstream file(std::string(WOB_TEST_DATA_DIR) + "/../../../runtime/modules/application.xml");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();

    ASSERT_TRUE(ALSettings::loadXML(xml));
    const std::vector<Setting> settings = {{"ctx", "desktop"}, {"wid", "1024"}, {"hei", "600"}};
    for (const auto& [key, value] : settings) EXPECT_EQ(ALSettings::getSetting(key), value) << key;
    const std::optional<std::string> dbg = ALSettings::getSetting("dbg");
    // The setting must be present, with some value other than the two named here; a missing "dbg"
    // fails as well.
    EXPECT_TRUE(dbg && *dbg != "true" && *dbg != "logcat") << "debug output off";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    size_t texts = 0;
    for (pugi::xml_node description : doc.document_element().children("description"))
        texts += static_cast<size_t>(std::distance(description.children("text").begin(), description.children("text").end()));
    // The three settings compared above plus "dbg" make four, so adding a text to the packaged
    // descriptor means updating this count.
    EXPECT_EQ(texts, 4u) << "no ad, service or analytics key";
    EXPECT_FALSE(ALSettings::applicationId().empty());
    EXPECT_EQ(rt::ApplicationDescriptor(xml, "application.xml").content(), "wrapper.mod");

    ASSERT_TRUE(ServiceAddresses::load(xml));
    for (const char* store : {ServiceAddresses::kAmazonStore, ServiceAddresses::kGooglePlayStore,
                              ServiceAddresses::kOperaStore, ServiceAddresses::kSynapsyStore}) {
        const std::string host = ServiceAddresses::get(store);
        EXPECT_EQ(host.rfind("https://", 0), 0u) << store << " " << host;
        // Links are built by appending a path that starts with a slash, so a store host should not
        // end in one.
        EXPECT_NE(host.back(), '/') << store;
    }
    for (const char* own : {ServiceAddresses::kGameData, ServiceAddresses::kDeviceSharedObject,
                            ServiceAddresses::kPublisherSite, ServiceAddresses::kMoreGames,
                            ServiceAddresses::kAlternativeMoreGames})
        EXPECT_EQ(ServiceAddresses::get(own), "") << own;
}

TEST_F(SettingsTest, VarTable) {
    struct Case {
        std::string var;
        std::vector<Setting> variables;
        std::vector<std::string> lines;
    };
    // Items are split at "|" if the string contains one, otherwise at ";". So "a,1;b,2" holds two
    // variables, but in "a,1;x|b,2" the ";" belongs to the value and "a" becomes "1;x". A name
    // without a value is logged with "null" and reads back as nullopt. Repeated names take the
    // last value, and parts after the second comma are dropped.
    const std::vector<Case> cases = {
        {"a,1;b,2", {{"a", "1"}, {"b", "2"}}, {"Adding variable:a with value:1", "Adding variable:b with value:2"}},
        {"a,1;x|b,2", {{"a", "1;x"}, {"b", "2"}, {"x", std::nullopt}},
         {"Adding variable:a with value:1;x", "Adding variable:b with value:2"}},
        {"a", {{"a", std::nullopt}}, {"Adding variable:a with value:null"}},
        {"a,1;a,2", {{"a", "2"}}, {"Adding variable:a with value:1", "Adding variable:a with value:2"}},
        {"a,1,extra|b", {{"a", "1"}, {"b", std::nullopt}},
         {"Adding variable:a with value:1", "Adding variable:b with value:null"}},
        {"showQuitButtons,false", {{"showQuitButtons", "false"}}, {"Adding variable:showQuitButtons with value:false"}},
    };
    for (const auto& c : cases) {
        // Loading adds to the variables already set, so without this reset names from an earlier
        // row would remain.
        GameConfig::reset();
        debug.clear();
        GameConfig::loadVariables(c.var);
        for (const auto& [name, value] : c.variables) EXPECT_EQ(GameConfig::get(name), value) << c.var << " " << name;
        EXPECT_EQ(debug, c.lines) << c.var;
    }
    // An item without a value takes an earlier value away.
    GameConfig::reset();
    GameConfig::loadVariables("a,1|a");
    EXPECT_EQ(GameConfig::get("a"), std::nullopt);
}

TEST_F(SettingsTest, ReplaceTextTable) {
    struct Case {
        std::string text;
        std::vector<Setting> variables;
        std::string expected;
        bool stopped;  // ended by the bound, with a trace line
    };
    // The expected result for a value that doubles its own placeholder: each replacement turns one
    // "{a}" into two, a net gain of one, so 1000 replacements leave 1001 copies.
    const std::string copies1001 = [] {
        std::string s;
        for (int i = 0; i < 1001; ++i) s += "{a}";
        return s;
    }();
    const std::string hundredX(100, 'x');
    // Inserted values are scanned again, so "{a}" becomes "{b}!" and then "deep!". An unknown or
    // empty name becomes the word "null", and unpaired braces stay as they are. The last rows hit
    // two different bounds. Values that reproduce themselves without growing much stop after 1000
    // replacements. The value with 100 extra characters stops on length instead: 656 replacements
    // give 3 + 65600 = 65603 characters, far fewer than 1000 rounds.
    const std::vector<Case> cases = {
        {"Join {channelName} now", {{"channelName", "Stable news"}}, "Join Stable news now", false},
        {"{a}{b}{a}", {{"a", "1"}, {"b", "2"}}, "121", false},
        {"{zz}", {}, "null", false},
        {"no braces", {}, "no braces", false},
        {"open { only", {}, "open { only", false},
        {"close } only", {}, "close } only", false},
        {"{a}", {{"a", "{b}!"}, {"b", "deep"}}, "deep!", false},
        {"{}", {}, "null", false},
        // The first "}" before the first "{": the pair is the "{" and the "}" after it.
        {"}{a}", {{"a", "1"}}, "}1", false},
        {"}x{", {}, "}x{", false},
        // A value holding its own name never finishes on its own.
        {"{a}", {{"a", "{a}"}}, "{a}", true},
        {"{a}", {{"a", "{a}{a}"}}, copies1001, true},
        {"{a}", {{"a", "{a}" + hundredX}}, "{a}" + std::string(65600, 'x'), true},
    };
    for (const auto& c : cases) {
        GameConfig::reset();
        for (const auto& [name, value] : c.variables) GameConfig::set(name, value);
        // Created per row, so the captured text belongs to this replacement alone.
        rt::TraceCapture capture;
        EXPECT_EQ(GameConfig::replaceText(c.text), c.expected) << c.text;
        const bool traced = !capture.traceText().empty();
        EXPECT_EQ(traced, c.stopped) << c.text << ": " << capture.traceText();
        if (c.stopped) {
            // The first line break being the last character proves that exactly one line was
            // written, not one for each round.
            EXPECT_EQ(capture.traceText().find('\n'), capture.traceText().size() - 1) << "one trace line";
        }
    }
}

}  // namespace
}  // namespace qvgamewrapper
