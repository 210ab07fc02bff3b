/*
 * Translates between action kinds and their names in clip files by scanning one shared table, so
 * both directions agree.
 */
#include "runtime/clips/FrameAction.h"

#include <utility>

namespace rt {

namespace {
// A new kind needs a row here; without one, kindName gives "?" and no name in a file can select
// it.
const std::pair<FrameAction::Kind, const char*> kNames[] = {
    {FrameAction::Kind::Stop, "stop"},
    {FrameAction::Kind::Play, "play"},
    {FrameAction::Kind::GotoAndStop, "gotoAndStop"},
    {FrameAction::Kind::GotoAndPlay, "gotoAndPlay"},
    {FrameAction::Kind::NextFrame, "nextFrame"},
    {FrameAction::Kind::PrevFrame, "prevFrame"},
    {FrameAction::Kind::SetScale, "setScale"},
    {FrameAction::Kind::MoveBy, "moveBy"},
    {FrameAction::Kind::MoveTo, "moveTo"},
    {FrameAction::Kind::RememberStart, "rememberStart"},
    {FrameAction::Kind::ReturnToStart, "returnToStart"},
    {FrameAction::Kind::PlayOnClick, "playOnClick"},
    {FrameAction::Kind::SetChildVisible, "setChildVisible"},
    {FrameAction::Kind::SetField, "setField"},
    {FrameAction::Kind::GotoOnChildClick, "gotoOnChildClick"},
};
}  // namespace

// The text returned is a literal, so the caller may keep the pointer and must not free it.
const char* FrameAction::kindName(Kind kind) {
    for (const auto& [k, n] : kNames)
        if (k == kind) return n;
    return "?";
}

std::optional<FrameAction::Kind> FrameAction::kindFromName(const std::string& name) {
    for (const auto& [k, n] : kNames)
        if (name == n) return k;
    // Matching is exact, including case: "gotoandstop" finds nothing.
    return std::nullopt;
}

}  // namespace rt
