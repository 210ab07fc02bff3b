#include <gtest/gtest.h>

#include <string>

#include "engine/GameSettings.h"
#include "engine/complexcodes/ECA.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

// Content nested 64 levels deep (the action and 63 values) is the deepest that decodes.
constexpr int kDeepestLevels = 64;

struct NestingCase {
    bool elementForm;
    int levels;  // the action and the values nested inside it
    bool decodes;
};

// The same content in both forms: an action logging a chain of nested joins, "a" joined with "a"
// joined with ... and, innermost, `innermost` ("b" or a nested value).
class NestingContent : public ScriptFixture {
protected:
    static std::string complexCode(int values, const std::string& innermost = "b") {
        std::string code = "action[test-log, ";
        for (int i = 0; i < values; ++i) code += "value[concatString, a, ";
        code += innermost;
        code += std::string(static_cast<size_t>(values), ']');
        return code + "]";
    }
    static std::string element(int values, const std::string& innermost = "<simpleValue>b</simpleValue>") {
        std::string text = "<action><chosenFunction>test-log</chosenFunction>";
        for (int i = 0; i < values; ++i)
            text += "<value><chosenFunction>concatString</chosenFunction><simpleValue>a</simpleValue>";
        text += innermost;
        for (int i = 0; i < values; ++i) text += "</value>";
        return text + "</action>";
    }
    Action* build(bool elementForm, const std::string& complex, const std::string& elements) {
        if (!elementForm) return decoded<Action>(complex);
        EngineContext::current().settings.useNewTriggers = true;
        EXPECT_TRUE(GameDocument::parseInto(doc, elements));
        auto* action = Variables::make<Action>(doc.document_element());
        action->setup();
        return action;
    }
    pugi::xml_document doc;
};

// Up to the nesting limit content decodes and runs; beyond it the action is refused with a
// report, at once, instead of exhausting the stack, and running it does nothing.
class Nesting : public NestingContent, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(Nesting, DeepContentDecodesUpToTheLimitAndIsRefusedBeyondIt) {
    const NestingCase c = GetParam();
    const int values = c.levels - 1;
    Action* action = build(c.elementForm, complexCode(values), element(values));
    EXPECT_EQ(action->decifered, c.decodes);
    action->run(0);
    if (c.decodes) {
        EXPECT_EQ(log, std::vector<std::string>{std::string(static_cast<size_t>(values), 'a') + "b"});
        EXPECT_TRUE(errors.empty());
    } else {
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(action->chosenFunction, nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "---Decifer Error---: action nested deeper than 64 levels is not decoded");
        action->setup();  // a retry is refused the same way
        EXPECT_FALSE(action->decifered);
        EXPECT_EQ(errors.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, Nesting,
                         ::testing::Values(NestingCase{false, kDeepestLevels - 1, true},
                                           NestingCase{false, kDeepestLevels, true},
                                           NestingCase{false, kDeepestLevels + 1, false},
                                           NestingCase{false, 100000, false},
                                           NestingCase{true, kDeepestLevels - 1, true},
                                           NestingCase{true, kDeepestLevels, true},
                                           NestingCase{true, kDeepestLevels + 1, false},
                                           NestingCase{true, 100000, false}));

TEST_F(NestingContent, TheLimitIsTheConstantTheCodeNames) { EXPECT_EQ(ECA::MAX_NESTING, kDeepestLevels); }

class NestingInEachForm : public NestingContent, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        NestingContent::SetUp();
        EngineContext::current().settings.useNewTriggers = GetParam();
    }
};

// In a trigger both forms refuse the same content with the same line, naming the trigger.
TEST_P(NestingInEachForm, TheSameContentIsRefusedWithTheSameReport) {
    const bool elementForm = GetParam();
    const int values = kDeepestLevels;
    const std::string event = elementForm ? "<event><chosenFunction>gameLoaded</chosenFunction></event>"
                                          : "<event complexCode=\"event[gameLoaded]\"/>";
    const std::string action = elementForm ? element(values) : "<action complexCode=\"" + complexCode(values) + "\"/>";
    loadDefinition("<game><triggers><trigger id=\"5\">" + event + action + "</trigger></triggers></game>");
    Triggers all;
    Events::runEvent("GAMELOADED");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(errors,
              std::vector<std::string>{"---Decifer Error---: action of trigger 5 nested deeper than 64 levels is not decoded"});
}

// Content at the limit whose innermost function arrives with a game plug-in: each initiation's
// decode-all pass decodes again only what is live, so the nodes built grow with the content's
// size (never doubling per level), and the content runs once the function is there.
TEST_P(NestingInEachForm, DeepContentNamingALateFunctionDecodesInLinearWork) {
    const bool elementForm = GetParam();
    const int values = kDeepestLevels - 2;  // with the late value innermost: 64 levels
    // What one decode builds: the action, the joins, their "a" literals and the late value.
    const size_t once = 1 + values + values + 1;
    // Complex code: a failed nested value fails its enclosing nodes, so each pass decodes the
    // action afresh, building everything below it once more. Element form: only the late value
    // itself is undecoded, and it has no children to build.
    const size_t perPass = elementForm ? 0 : once - 1;

    const size_t before = Variables::size();
    Action* action = build(elementForm, complexCode(values, "value[late-value]"),
                           element(values, "<value><chosenFunction>late-value</chosenFunction></value>"));
    EXPECT_EQ(Variables::size() - before, once);
    EXPECT_EQ(action->decifered, elementForm);

    ComplexCodes::setFirstTry(true);
    GameSettings::deciferAll();
    EXPECT_EQ(Variables::size() - before, once + perPass);

    plugin->valueFunctions["late-value"] =
        Functions::create<CallbackFunction>("VALUE", "late", [](VariableBase* node, const auto&) {
            node->currentValue = "b";
            return true;
        });
    GameSettings::deciferAll();
    EXPECT_EQ(Variables::size() - before, once + 2 * perPass);
    EXPECT_TRUE(action->decifered);
    action->run(0);
    EXPECT_EQ(log, std::vector<std::string>{std::string(static_cast<size_t>(values), 'a') + "b"});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(BothForms, NestingInEachForm, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ElementForm" : "ComplexCode"; });

}  // namespace
}  // namespace lumora::testing
