/*
 * Moves entries between script arguments and three temporary stores in the current script context.
 * The shared execute methods do the work, and the virtual store call picks the texts, integers or
 * numbers. Each save class gets its store through the matching load class, so a written entry is
 * found again by the load of the same kind.
 */
#include "engine/savedstate/TempArrayFunctions.h"

#include "engine/functions/NodeText.h"
#include "engine/functions/ScriptContext.h"
#include "engine/functions/Slots.h"
#include "engine/savedstate/TempArrays.h"

namespace lumora {

// The three accessors share one name but return different stores, so the class qualifier decides
// which is meant.
TempArrays& LoadTempArrayString::tempArrayString() { return ScriptContext::current().tempArrayString; }
TempArrays& LoadTempArrayInt::tempArrayString() { return ScriptContext::current().tempArrayInt; }
TempArrays& LoadTempArrayNumber::tempArrayString() { return ScriptContext::current().tempArrayNumber; }

TempArrays& SaveTempArrayString::store() { return LoadTempArrayString::tempArrayString(); }
TempArrays& SaveTempArrayInt::store() { return LoadTempArrayInt::tempArrayString(); }
TempArrays& SaveTempArrayNumber::store() { return LoadTempArrayNumber::tempArrayString(); }

// An absent array name is used as the empty name; an absent entry is kept as the empty text.
bool SaveTempArray::execute(VariableBase*, const Arguments& arguments) {
    // The entry is stored as text even for the integer and number stores; no conversion or check
    // takes place on writing.
    store().write(Slots::text(arguments, 0), Slots::integer(arguments, 1), Slots::text(arguments, 2));
    return true;
}

bool LoadTempArray::execute(VariableBase* node, const Arguments& arguments) {
    auto entry = store().read(Slots::text(arguments, 0), Slots::integer(arguments, 1));
    // Only an entry that exists but is empty becomes "0". A missing entry skips this test and
    // makes the node absent, so integer loads still tell "nothing saved" from "saved empty".
    if (entry && entry->empty() && emptyReadsAsZero()) entry = "0";
    NodeText::setOrAbsent(node, entry);
    return true;
}

}  // namespace lumora
