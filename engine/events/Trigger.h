#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

#include "engine/variables/VariableBase.h"

namespace lumora {

class Event;
class Condition;
class Action;

// One game script: events that start it, conditions that must hold, actions it runs.
class Trigger : public VariableBase {
public:
    // Nested trigger runs deeper than this are refused and reported, so triggers that raise each
    // other without end stop instead of exhausting the stack.
    static constexpr int MAX_RUN_DEPTH = 200;
    // Trigger runs that one outside event or timer may start in all, nested or one after another.
    // Within the depth limit a trigger that raises its own event twice would make 2^200 runs;
    // past this budget the rest of that dispatch is refused and reported, and the game goes on.
    static constexpr int64_t MAX_RUNS_PER_DISPATCH = 100000;

    // Registers itself in the trigger table at its id (growing the table) and in creation order.
    explicit Trigger(int id);

    bool runOnStartup = false;
    int triggerCategoryId = -1;
    std::vector<Event*> events;
    std::vector<Condition*> conditions;
    std::vector<Action*> actions;
    std::vector<VariableBase*> ecas;

    // Applies the first element only; later calls do nothing.
    void applyXML(pugi::xml_node element) override;
    // Loads the content elements: grouped ones of each kind, then direct ones of each kind.
    void decode();
    Event* loadEvent(pugi::xml_node element);
    Condition* loadCondition(pugi::xml_node element);
    Action* loadAction(pugi::xml_node element);

    // Runs the conditions in order while they hold; when all held, runs every action. A run from
    // outside any dispatch (a timer's) starts a dispatch of its own.
    void runEvent();

private:
    bool applied_ = false;
};

}  // namespace lumora
