/*
 * Carries out both volume operations through the manager's stored channel volumes. Set turns its
 * second argument into a number, clamps it, stores it and then walks the manager's pieces; Get
 * turns the stored number into text for the calling node.
 */
#include "plugins/sorrelbyAudioManager/ChannelVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/Convert.h"
#include "engine/functions/NodeText.h"
#include "engine/functions/Slots.h"
#include "plugins/sorrelbyAudioManager/AudioPiece.h"
#include "plugins/sorrelbyAudioManager/Setup.h"

namespace lumora::audio {

ChannelVolume::ChannelVolume(Setup& manager, Operation operation, const std::string& key, std::string label,
                             std::string englishCode)
    : manager_(manager), operation_(operation) {
    const bool set = operation == Operation::Set;
    builderType = set ? "ACTION" : "VALUE";
    returnType = set ? "ACTION" : "NUMBER";
    builderLabel = std::move(label);
    newBuilderEnglishCode = std::move(englishCode);
    complexFunctionPre = (set ? "action[" : "value[") + key;
}

// Not-a-number is tested first because std::clamp would hand it back unchanged. So 3.5 gives 2 and
// -1 gives 0.
double ChannelVolume::clampVolume(double volume) { return std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 2.0); }

bool ChannelVolume::execute(VariableBase* node, const Arguments& arguments) {
    if (operation_ == Operation::Get) {
        // Reading needs a calling node, since that node receives the result.
        if (!Slots::filled(arguments, 1) || !node) return false;
        NodeText::set(node, Convert::toText(manager_.getVolume(Slots::targetText(arguments, 0))));
        return true;
    }
    if (!Slots::filled(arguments, 2)) return false;
    const std::string channel = Slots::targetText(arguments, 0);
    const double volume = clampVolume(Convert::toNumber(Slots::targetText(arguments, 1)));
    // The volume is stored even when no piece uses the channel, so a later read returns it.
    manager_.setVolume(channel, volume);
    for (AudioPiece* piece : manager_.audioPieces) {
        if (piece->channelName != channel) continue;
        piece->soundTransform.volume = volume;
        piece->applySoundTransform();
    }
    return true;
}

}  // namespace lumora::audio
