#pragma once
#include <string>

#include "runtime/graphics/Matrix.h"

namespace rt {

// How the stage's content is placed in the window: the scale mode, the alignment and both
// sizes, and the transform from stage to window coordinates that follows from them.
//
// Scale modes: "noScale" (scale 1, the stage is as big as the window), "exactFit" (stretched to
// the window, proportions lost), "showAll" (as big as fits whole, proportions kept, bands
// around), "noBorder" (fills the window, proportions kept, overhanging parts cut). Alignment
// letters T, B, L, R place the content at that edge; a missing letter centres on that axis.
struct StageLayout {
    std::string scaleMode = "showAll";
    std::string align;  // canonical: "", "T", "B", "L", "R", "TL", "TR", "BL", "BR"
    int windowWidth = 0;
    int windowHeight = 0;
    int contentWidth = 0;
    int contentHeight = 0;

    // The accepted spelling of a scale mode (case does not matter), or "" when unknown.
    static std::string canonicalScaleMode(const std::string& mode);
    // The alignment letters in canonical order; unknown letters are dropped, and of two
    // opposite letters (T and B, L and R) the first one wins.
    static std::string canonicalAlign(const std::string& align);

    // The stage size: the window's in "noScale", else the content's (the window's when the
    // content declared no size).
    int stageWidth() const;
    int stageHeight() const;
    Matrix stageToWindow() const;
};

}  // namespace rt
