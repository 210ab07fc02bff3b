#include <gtest/gtest.h>

#include <string>

#include "engine/complexcodes/ECA.h"
#include "tests/engine/events/ScriptFixture.h"

namespace lumora::testing {
namespace {

struct NestingCase {
    bool elementForm;
    int values;  // value nodes nested inside the action
    bool decodes;
};

// An action logging a chain of nested joins: "a" joined with "a" joined with ... "b". Up to the
// nesting limit it decodes and runs; far beyond it the action is refused with a report, at
// once, instead of exhausting the stack (or the time: a nested value that fails is decoded
// twice, once more at each level), and running it does nothing.
class Nesting : public ScriptFixture, public ::testing::WithParamInterface<NestingCase> {
protected:
    std::string complexCode(int values) {
        std::string code = "action[test-log, ";
        for (int i = 0; i < values; ++i) code += "value[concatString, a, ";
        code += "b";
        code += std::string(static_cast<size_t>(values), ']');
        return code + "]";
    }
    std::string element(int values) {
        std::string text = "<action><chosenFunction>test-log</chosenFunction>";
        for (int i = 0; i < values; ++i)
            text += "<value><chosenFunction>concatString</chosenFunction><simpleValue>a</simpleValue>";
        text += "<simpleValue>b</simpleValue>";
        for (int i = 0; i < values; ++i) text += "</value>";
        return text + "</action>";
    }
    pugi::xml_document doc;
};

TEST_P(Nesting, DeepContentDecodesUpToTheLimitAndIsRefusedBeyondIt) {
    const NestingCase c = GetParam();
    Action* action = nullptr;
    if (c.elementForm) {
        EngineContext::current().settings.useNewTriggers = true;
        ASSERT_TRUE(GameDocument::parseInto(doc, element(c.values)));
        action = Variables::make<Action>(doc.document_element());
        action->setup();
    } else {
        action = decoded<Action>(complexCode(c.values));
    }
    EXPECT_EQ(action->decifered, c.decodes);
    action->run(0);
    if (c.decodes) {
        EXPECT_EQ(log, std::vector<std::string>{std::string(static_cast<size_t>(c.values), 'a') + "b"});
        EXPECT_TRUE(errors.empty());
    } else {
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(action->chosenFunction, nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("nested deeper than"), std::string::npos) << errors[0];
        action->setup();  // a retry is refused the same way
        EXPECT_FALSE(action->decifered);
        EXPECT_EQ(errors.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, Nesting,
                         ::testing::Values(NestingCase{false, ECA::MAX_NESTING - 1, true},
                                           NestingCase{false, ECA::MAX_NESTING, false}, NestingCase{false, 100000, false},
                                           NestingCase{true, ECA::MAX_NESTING - 1, true},
                                           NestingCase{true, ECA::MAX_NESTING, false}, NestingCase{true, 100000, false}));

}  // namespace
}  // namespace lumora::testing
