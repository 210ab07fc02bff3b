#pragma once
#include <pugixml.hpp>
#include <map>
#include <vector>

namespace lumora {

class Trigger;

// The trigger table, filled by walking the definition's triggers element and its folders.
class Triggers {
public:
    // Walks the document's triggers element; with `startupOnly` only triggers marked
    // runOnStartup="true" are loaded.
    explicit Triggers(bool startupOnly = false);

    static void checkFolder(pugi::xml_node folder, bool startupOnly);
    static Trigger* loadTrigger(pugi::xml_node element);
    // The trigger with that id, created empty when absent; none for a negative id.
    static Trigger* getTrigger(int id);

    static const std::map<int, Trigger*>& triggers();
    static const std::vector<Trigger*>& triggersInOrder();
};

}  // namespace lumora
