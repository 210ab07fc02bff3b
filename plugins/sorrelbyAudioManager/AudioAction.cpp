/*
 * Turns a script's action call into one call on an AudioPiece. The constructor fills in the
 * builder texts, and execute finds the piece from the first argument and dispatches on the stored
 * operation.
 */
#include "plugins/sorrelbyAudioManager/AudioAction.h"

#include "engine/functions/Slots.h"
#include "plugins/sorrelbyAudioManager/AudioPiece.h"

namespace lumora::audio {

AudioAction::AudioAction(Operation operation, const std::string& key, std::string label, std::string englishCode)
    : operation_(operation) {
    builderType = "ACTION";
    returnType = "ACTION";
    builderLabel = std::move(label);
    newBuilderEnglishCode = std::move(englishCode);
    complexFunctionPre = "action[" + key;
}

bool AudioAction::execute(VariableBase*, const Arguments& arguments) {
    if (!Slots::filled(arguments, 1)) return false;
    VariableBase* argument = operation_ == Operation::Play ? Slots::target(arguments, 0) : Slots::node(arguments, 0);
    // The cast gives null for a null argument as well as for a node of another type, so one test
    // covers both.
    auto* piece = dynamic_cast<AudioPiece*>(argument);
    if (!piece) return false;
    switch (operation_) {
        case Operation::Play: piece->play(); break;
        // Only this playback is single: later plays of the piece loop as before.
        case Operation::PlayOnce: piece->play(true); break;
        case Operation::Stop: piece->stop(); break;
    }
    // True means a piece was found, not that it sounds: play returns nothing and ignores a paused
    // piece.
    return true;
}

}  // namespace lumora::audio
