/*
 * Resolves the first argument to a special doll display, then passes the item id and the frame or
 * colour from the next two to that display. One class serves both actions, told apart by the
 * operation fixed at construction; supply() registers a factory for each word.
 */
#include "plugins/DurerArEdovur4/special/SpecialItemAction.h"

#include "engine/Convert.h"
#include "engine/functions/Functions.h"
#include "engine/functions/Slots.h"
#include "engine/menus/ItemBase.h"
#include "plugins/DurerArEdovur4/Setup.h"
#include "plugins/DurerArEdovur4/special/MainGameDisplaySpecial.h"

namespace lumora::dressup {

SpecialItemAction::SpecialItemAction(Operation operation, const std::string& key, std::string label,
                                     std::string englishCode)
    : DollFunction("ACTION", key, std::move(label), std::move(englishCode), "ACTION"), operation_(operation) {}

MainGameDisplaySpecial* SpecialItemAction::display(VariableBase* argument) {
    if (!argument) return nullptr;
    // A text such as "7" looks up menu item 7 and the answer is final: when nothing is found, the
    // argument's own item is not tried.
    if (!argument->currentValue.empty()) return MainGameDisplaySpecial::find(Convert::toInt(argument->currentValue));
    return dynamic_cast<MainGameDisplaySpecial*>(argument->asItem());
}

bool SpecialItemAction::execute(VariableBase*, const Arguments& arguments) {
    MainGameDisplaySpecial* doll = display(Slots::node(arguments, 0));
    if (!doll) return false;
    const int32_t itemId = Slots::integer(arguments, 1);
    if (operation_ == Operation::ChangeFrame) {
        doll->changeCurrentFrameOfItem(itemId, Slots::integer(arguments, 2));
    } else {
        // The node is fetched rather than its text, so that an absent slot (nullopt) stays
        // distinct from a colour slot holding empty text.
        VariableBase* colour = Slots::node(arguments, 2);
        doll->changeColorOfItem(itemId, colour ? std::optional<std::string>(colour->currentValue) : std::nullopt);
    }
    // The doll's methods return nothing, so an item id that matches no item still gives true.
    return true;
}

void SpecialItemAction::supply() {
    const std::pair<const char*, Operation> rows[] = {{"changeSpecialItemFrame", Operation::ChangeFrame},
                                                      {"changeSpecialItemColor", Operation::ChangeColor}};
    // Each closure copies its operation, because the table is local and gone by the time a factory
    // runs.
    for (const auto& [word, op] : rows)
        Setup::provideFunction(word, [operation = op](const std::string& key, const std::string& label, const std::string& code) {
            return Functions::create<SpecialItemAction>(operation, key, label, code);
        });
}

}  // namespace lumora::dressup
