/*
 * Lets scripts change the current menu and the items on menus. Each action resolves slot 0 to a
 * menu or item, returns false without changing anything if that target is missing or of the wrong
 * kind, and otherwise applies the remaining slots and returns true. A coordinate or scale that is
 * not a number is skipped while its partner still applies.
 */
#include "engine/actions/ItemActions.h"

#include <cctype>
#include <cmath>

#include "engine/GameSettings.h"
#include "engine/actions/BitmapSize.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"
#include "engine/menus/ItemBitmap.h"
#include "engine/menus/ItemImage.h"
#include "engine/menus/ItemText.h"
#include "engine/menus/Menu.h"

namespace lumora {

namespace {

ItemBase* targetItem(const FunctionBase::Arguments& arguments) {
    VariableBase* target = Slots::target(arguments, 0);
    return target ? target->asItem() : nullptr;
}

// Only the text is folded, so word must be given in lower case. Callers keep at within the text,
// as the unsigned subtraction would wrap otherwise.
bool equalsIgnoringCase(const std::string& text, size_t at, const std::string& word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

// Scans once from left to right; inserted text is not scanned again in the same call. The word
// must not be empty, or the index would never advance.
std::string replaceIgnoringCase(const std::string& text, const std::string& word, const std::string& by) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (equalsIgnoringCase(text, i, word)) {
            out += by;
            i += word.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

bool ChangeMenu::execute(VariableBase*, const Arguments& arguments) {
    VariableBase* target = Slots::target(arguments, 0);
    Menu* menu = target ? target->asMenu() : nullptr;
    if (!menu) return false;
    auto& settings = GameSettings::get();
    // Saved before the overwrite; changing to the menu that is already current leaves both fields
    // naming it.
    settings.previousMenu = settings.currentMenu;
    settings.currentMenu = menu;
    // Without a view port only the settings change, and the action still succeeds.
    if (settings.gameViewPort) GameSettings::menuChange();
    return true;
}

bool SetVisibility::execute(VariableBase*, const Arguments& arguments) {
    if (!Slots::filled(arguments, 2)) return false;
    ItemBase* item = targetItem(arguments);
    if (!item || !item->display) return false;
    item->display->setVisible(Slots::text(arguments, 1) == "visible");
    return true;
}

bool MoveMenuItem::execute(VariableBase*, const Arguments& arguments) {
    ItemBase* item = targetItem(arguments);
    if (!item || !item->display || !Slots::filled(arguments, 3)) return false;
    // A coordinate that is not a number leaves that coordinate where it is.
    double x = Slots::real(arguments, 1), y = Slots::real(arguments, 2);
    if (!std::isnan(x)) item->display->setX(x);
    if (!std::isnan(y)) item->display->setY(y);
    return true;
}

bool ChangeBitmapDimensions::execute(VariableBase*, const Arguments& arguments) {
    auto* bitmap = dynamic_cast<ItemBitmap*>(Slots::target(arguments, 0));
    if (!bitmap || !Slots::filled(arguments, 3)) return false;
    // Sides out of range are clamped, not refused: 0 by 5000 becomes 1 by 4096.
    BitmapSize::apply(*bitmap, Slots::integer(arguments, 1), Slots::integer(arguments, 2));
    return true;
}

bool ChangeImageDimensions::execute(VariableBase*, const Arguments& arguments) {
    auto* image = dynamic_cast<ItemImage*>(Slots::target(arguments, 0));
    if (!image || !image->display || !Slots::filled(arguments, 3)) return false;
    // The display's origin is the item's top-left corner, so scaling keeps that corner still.
    double sx = Slots::real(arguments, 1), sy = Slots::real(arguments, 2);
    // These are factors, not pixels; infinity is skipped along with not-a-number, each axis on its
    // own.
    if (std::isfinite(sx)) image->display->setScaleX(sx);
    if (std::isfinite(sy)) image->display->setScaleY(sy);
    return true;
}

// For example, "Hi&NBSP;you&#33; 5&perc;" becomes "Hi you! 5%".
std::string UpdateText::decodeEscapes(std::string text) {
    text = replaceIgnoringCase(text, "&nbsp;", " ");
    text = replaceIgnoringCase(text, "&#33;", "!");
    return replaceIgnoringCase(text, "&perc;", "%");
}

bool UpdateText::execute(VariableBase*, const Arguments& arguments) {
    if (!Slots::filled(arguments, 2)) return false;
    auto* item = dynamic_cast<ItemText*>(Slots::target(arguments, 0));
    if (!item) return false;
    // An absent text shows as the empty text.
    item->text = decodeEscapes(NodeText::read(arguments[1]).value_or(""));
    item->update();
    return true;
}

}  // namespace lumora
