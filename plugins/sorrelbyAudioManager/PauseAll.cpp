/*
 * Walks the engine's whole variable list by index and picks out audio pieces by their type, so it
 * does not depend on the audio manager or its list.
 */
#include "plugins/sorrelbyAudioManager/PauseAll.h"

#include "engine/variables/Variables.h"
#include "plugins/sorrelbyAudioManager/AudioPiece.h"

namespace lumora::audio {

bool PauseAll::execute(VariableBase*, const Arguments&) {
    for (size_t i = 0; i < Variables::size(); ++i) {
        auto* piece = dynamic_cast<AudioPiece*>(Variables::at(i));
        if (!piece) continue;
        if (pause_)
            piece->pause();
        else
            piece->unPause();
    }
    return true;
}

}  // namespace lumora::audio
