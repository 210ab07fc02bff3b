#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/complexcodes/Action.h"
#include "engine/complexcodes/ComplexCodes.h"
#include "engine/complexcodes/Condition.h"
#include "engine/events/Events.h"
#include "engine/events/ScriptHooks.h"
#include "engine/events/Trigger.h"
#include "engine/events/Triggers.h"
#include "engine/functions/Functions.h"
#include "engine/functions/TableFunction.h"
#include "engine/pluginSystem/PlayerPluginInterfacer.h"
#include "engine/variables/Variables.h"

namespace lumora::testing {

// A function whose body is a callback, filed in a test plug-in's tables.
class CallbackFunction : public FunctionBase {
public:
    using Body = std::function<bool(VariableBase* node, const Arguments& arguments)>;
    CallbackFunction(std::string kind, std::string englishCode, Body body) : body_(std::move(body)) {
        builderType = std::move(kind);
        newBuilderEnglishCode = std::move(englishCode);
    }
    bool execute(VariableBase* node, const Arguments& arguments) override { return body_(node, arguments); }

private:
    Body body_;
};

// A plug-in whose tables the test fills.
class TestPlugin : public PlayerPluginInterfacerBase {
public:
    using PlayerPluginInterfacerBase::PlayerPluginInterfacerBase;
    std::function<void()> onAfterPreloader;
    void afterPreloader() override {
        if (onAfterPreloader) onAfterPreloader();
    }
};

inline std::string textOf(const FunctionBase::Arguments& arguments, size_t slot) {
    return slot < arguments.size() && arguments[slot] ? arguments[slot]->currentValue : std::string("<none>");
}

// A fresh engine with the script side installed, error texts collected, and a plug-in "test"
// holding the actions "test-log" (logs its first argument's text), "test-raise" (raises the event
// named by its first argument with the node of its second, or none) and the condition
// "test-holds" (logs, then holds when its first argument's text is "yes").
// A node of a plug-in's own type, as an audio piece is.
class PluginNode : public VariableBase {
public:
    PluginNode(std::string nodeType, int nodeId) {
        type = std::move(nodeType);
        id = nodeId;
    }
};

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::reset();
        ScriptHooks::install();
        EngineContext::current().settings.trackErrorExternalFunction = [this](const std::string& text) {
            errors.push_back(text);
        };
        EngineContext::current().hooks().fillRegistries();
        plugin = PlayerPluginInterfacer::create<TestPlugin>();
        plugin->actionFunctions["test-log"] = Functions::create<CallbackFunction>(
            "ACTION", "Log {0, null, text, VARIABLEBASED, STRING}", [this](VariableBase*, const auto& args) {
                log.push_back(textOf(args, 0));
                return true;
            });
        plugin->actionFunctions["test-raise"] = Functions::create<CallbackFunction>(
            "ACTION", "Raise {0, null, name, VARIABLEBASED, STRING} {1, null, thing, VARIABLEBASED, STRING}",
            [](VariableBase*, const auto& args) {
                Events::runEvent(textOf(args, 0), args.size() > 1 ? args[1] : nullptr);
                return true;
            });
        plugin->conditionFunctions["test-holds"] = Functions::create<CallbackFunction>(
            "CONDITION", "{0, null, text, VARIABLEBASED, STRING} holds", [this](VariableBase*, const auto& args) {
                log.push_back("test " + textOf(args, 0));
                return textOf(args, 0) == "yes";
            });
    }
    void TearDown() override { EngineContext::reset(); }

    // Parses a definition and makes it the engine's document.
    void loadDefinition(const std::string& text) {
        auto& settings = EngineContext::current().settings;
        settings.xml = std::make_shared<pugi::xml_document>();
        ASSERT_TRUE(GameDocument::parseInto(*settings.xml, text));
    }

    template <class Node>
    Node* decoded(const std::string& code) {
        auto* node = Variables::make<Node>(pugi::xml_node(), code);
        node->setup();
        return node;
    }

    TestPlugin* plugin = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> log;
};

}  // namespace lumora::testing
