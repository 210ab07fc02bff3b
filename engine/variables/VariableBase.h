#pragma once
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace lumora {

class FunctionBase;
class ItemBase;
class Menu;
class Trigger;

// A node of the game's object graph: variables, menus, items, triggers, literals and the event,
// condition, action and value nodes of trigger content. Every value is text. A node enters the
// engine's node list (Variables) when its construction begins and lives as long as the engine;
// make nodes with Variables::make so the engine owns them.
class VariableBase {
public:
    // What kind of trigger content a node is; the evaluation walk runs only content nodes.
    enum class ContentKind { None, Event, Condition, Action, Value };

    explicit VariableBase(pugi::xml_node element = {});
    virtual ~VariableBase();
    VariableBase(const VariableBase&) = delete;
    VariableBase& operator=(const VariableBase&) = delete;

    int32_t id = -1;
    std::string label;
    std::string userLabel;
    std::string labelFromXML;
    pugi::xml_node node;
    std::string type;
    std::string subType;
    std::string returnType;
    std::string currentValue;
    VariableBase* currentVariableBase = nullptr;  // none means the node itself
    std::string complexCodeVariableIdentifier;
    bool isArray = false;
    int32_t arraySize = 0;
    FunctionBase* chosenFunction = nullptr;
    std::vector<VariableBase*> chosenVariables;
    bool decifered = true;
    bool shouldHaveFunction = false;
    std::string shouldHaveFunctionType;
    std::string shouldHaveFunctionFunction;
    Trigger* triggerParent = nullptr;
    std::string partComplexCode;
    std::string debugText;
    bool sonOfAnEvent = false, sonOfACondition = false, sonOfAnAction = false;
    std::vector<VariableBase*> forward;
    std::vector<VariableBase*> back;

    // Stores the element and takes its label attribute, when present, as label and userLabel.
    virtual void applyXML(pugi::xml_node element);
    // The node this one stands for after "setVariable" pointed it elsewhere, else itself (one step).
    VariableBase* getVariableBase();
    // The evaluation walk: runs the content nodes among the argument slots (depth + 1), then the
    // node's own function, except for an action below the top.
    virtual bool run(int depth = 0);
    virtual ContentKind contentKind() const { return ContentKind::None; }
    // Calls chosenFunction for this node with its slots. Only content nodes know how; the base
    // has nothing to call and gives false.
    virtual bool executeChosenFunction() { return false; }

    void addFoward(VariableBase* child);
    // Empties every argument slot holding the child and drops it from forward.
    void removeForward(VariableBase* child);

    virtual void setup() {}
    virtual void update() {}
    virtual void reload() {}

    // Menus and items answer here so look-ups need no casts.
    virtual Menu* asMenu() { return nullptr; }
    virtual ItemBase* asItem() { return nullptr; }
};

}  // namespace lumora
