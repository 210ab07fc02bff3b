/*
 * Checks how a packaged application descriptor is read and how an override file changes it. Tests
 * write override files to disk, pass them to withSettingsOf(), and parse the resulting text again
 * to compare settings and services in document order. The root module must stay the packaged one
 * whether the override works or fails, and a failure is explained through the error string.
 */
#include "runtime/modules/ApplicationDescriptor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>

#include "ModuleFixture.h"

namespace rt {
namespace {

class ApplicationDescriptorTest : public test::ModuleFixture {
public:
    // The "ctx" setting and the gameData service are there to be displaced by an override, while
    // the id and the content must survive it.
    const ApplicationDescriptor packaged{
        "<application><id>com.example.app</id>"
        "<initialWindow><content>host.mod</content><renderMode>cpu</renderMode></initialWindow>"
        "<description><text lang=\"ctx\">desktop</text></description>"
        "<services><gameData>https://data.example</gameData></services></application>",
        "packaged/application.xml"};

    // Binary mode keeps the bytes as given, the byte order mark included. The temporary stream
    // closes at the end of its statement, so the file is complete before its path is returned.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / name, std::ios::binary) << text;
        return root_ / name;
    }
    // The texts of the settings, "lang=value" each, and the service names, in document order.
    static std::vector<std::string> settingsOf(const ApplicationDescriptor& d) {
        // Parsing the text again also shows that the combined descriptor is still well-formed XML.
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(d.text().c_str())) << d.text();
        std::vector<std::string> out;
        for (pugi::xml_node child : doc.document_element().children()) {
            if (std::string_view(child.name()) == "description")
                for (pugi::xml_node t : child.children("text"))
                    out.push_back(std::string(t.attribute("lang").value()) + "=" + t.text().get());
            if (std::string_view(child.name()) == "services")
                for (pugi::xml_node s : child.children()) out.push_back(std::string("service ") + s.name());
        }
        return out;
    }
};

TEST_F(ApplicationDescriptorTest, ContentNamesTheRootModule) {
    EXPECT_EQ(packaged.content(), "host.mod");
    // A descriptor without content and one with unclosed tags both give an empty string.
    EXPECT_EQ(ApplicationDescriptor("<application/>", "a.xml").content(), "");
    EXPECT_EQ(ApplicationDescriptor("<application><initialWindow>", "a.xml").content(), "");
}

TEST_F(ApplicationDescriptorTest, AnOverrideReplacesOnlyTheSettingsAndServices) {
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> settings;
    } cases[] = {
        {"both.xml",
         "\xEF\xBB\xBF<application><id>other.id</id><initialWindow><content>other.mod</content></initialWindow>"
         "<description><text lang=\"dbg\">true</text><text lang=\"wid\">800</text></description>"
         "<services><gameData>http://127.0.0.1:1</gameData></services></application>",
         {"dbg=true", "wid=800", "service gameData"}},
        {"settings-only.xml", "<anything><description><text lang=\"a\">1</text></description></anything>", {"a=1"}},
        {"nothing.xml", "<application><name>no settings here</name></application>", {}},
    };
    // The override's lists replace the packaged ones whole and are not merged: "ctx" is gone from
    // every result, and a file with neither section leaves no settings or services at all. The
    // name of its document element does not matter, as <anything> shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting text proves that success clears the string instead of leaving it alone.
        std::string error = "untouched";
        ApplicationDescriptor d = packaged.withSettingsOf(write(c.name, c.text), &error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(settingsOf(d), c.settings);
        // The root module and the application id stay the packaged descriptor's.
        EXPECT_EQ(d.content(), "host.mod");
        EXPECT_NE(d.text().find("<id>com.example.app</id>"), std::string::npos) << d.text();
        EXPECT_EQ(d.path(), packaged.path());
    }
}

TEST_F(ApplicationDescriptorTest, AnUnusableOverrideLeavesNoSettingsAndSaysWhy) {
    // The spaces alone exceed the limit by one byte. The XML around them is well-formed, so size
    // is the one reason to refuse the file.
    std::string big(ApplicationDescriptor::kMaxBytes + 1, ' ');
    struct Case {
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {root_ / "missing.xml", "cannot open"},
        {write("broken.xml", "<application><description><text lang=\"a\">1</description>"), "not well-formed XML"},
        {write("empty.xml", ""), "No document element"},
        {write("big.xml", "<a>" + big + "</a>"), "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        ApplicationDescriptor d = packaged.withSettingsOf(c.file, &error);
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A failed override does not fall back to the packaged settings: "ctx=desktop" and
        // gameData must be missing here too.
        EXPECT_EQ(settingsOf(d), std::vector<std::string>{});
        EXPECT_EQ(d.content(), "host.mod");
    }
}

}  // namespace
}  // namespace rt
