#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineContext.h"
#include "engine/EngineHooks.h"
#include "engine/GameSettings.h"
#include "engine/variables/VariableBase.h"

namespace lumora::testing {

// Records the engine events raised, as "NAME label" lines, and answers item kinds through an
// optional stand-in for the plug-ins.
class RecordingHooks : public EngineHooks {
public:
    std::vector<std::string>* log;
    std::function<ItemBase*(pugi::xml_node, ItemBase*)> pluginItems;
    std::vector<bool> triggerLoads;  // the startupOnly flag of each trigger load

    explicit RecordingHooks(std::vector<std::string>* out) : log(out) {}
    void runEvent(const std::string& name, VariableBase* thing) override {
        log->push_back(thing ? name + " " + thing->label : name);
    }
    ItemBase* loadItem(pugi::xml_node e, ItemBase* builtin) override {
        return pluginItems ? pluginItems(e, builtin) : builtin;
    }
    void loadTriggers(pugi::xml_node, bool startupOnly) override {
        triggerLoads.push_back(startupOnly);
        log->push_back(startupOnly ? "TRIGGERS startup" : "TRIGGERS all");
    }
};

// A fresh engine per test, reading the given definition; engine events land in `events`.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::reset();
        auto h = std::make_unique<RecordingHooks>(&events);
        hooks = h.get();
        EngineContext::current().setHooks(std::move(h));
    }
    void TearDown() override { EngineContext::reset(); }

    void load(const std::string& definition) { GameSettings::parseDefinition(definition); }

    std::vector<std::string> events;
    RecordingHooks* hooks = nullptr;
};

}  // namespace lumora::testing
