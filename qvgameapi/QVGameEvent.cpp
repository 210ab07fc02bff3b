/*
 * Copies an event from its type and two flags alone, so the dispatch phase is not carried into the
 * copy, and renders one as text with the phase as a number.
 */
#include "qvgameapi/QVGameEvent.h"

namespace qvgameapi {

std::unique_ptr<QVGameEvent> QVGameEvent::clone() const {
    return std::make_unique<QVGameEvent>(type(), bubbles(), cancelable());
}

std::string QVGameEvent::toString() const {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return "[QVGameEvent type=\"" + type() + "\" bubbles=" + flag(bubbles()) + " cancelable=" + flag(cancelable()) +
           " eventPhase=" + std::to_string(static_cast<int>(eventPhase())) + "]";
}

}  // namespace qvgameapi
