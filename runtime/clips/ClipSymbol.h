#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/clips/FrameAction.h"
#include "runtime/text/TextFormat.h"

namespace rt {

class BitmapData;

// A filled rectangle of a clip's vector art.
struct ClipRect {
    double x = 0, y = 0, width = 0, height = 0;
    uint32_t color = 0;
    double alpha = 1;
    double corner = 0;  // ellipse size of rounded corners, 0 for square ones
};

// The text field of a text layer.
struct ClipText {
    std::string html;  // markup of the subset text fields know
    TextFormat format;
    double width = 100, height = 100;
    bool wordWrap = false, multiline = false, selectable = false, embedFonts = false;
    bool input = false;  // an editable field
    int maxChars = 0;
    std::optional<uint32_t> border, background;  // colours, when shown
};

// How a layer's child looks from one key frame on.
struct LayerState {
    bool visible = true;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    std::shared_ptr<BitmapData> picture;  // bitmap layers: the picture shown
};

struct LayerKey {
    int frame = 1;
    LayerState state;
};

// One fixed child of a clip. It exists on every frame, so child indexes never change; key
// frames change its visibility, transform or picture.
struct LayerDef {
    enum class Kind { Bitmap, Shape, Clip, Text };
    Kind kind = Kind::Bitmap;
    std::string name;  // instance name, may be empty
    bool smoothing = false;
    std::vector<ClipRect> rects;           // Shape
    ClipText text;                         // Text
    std::string symbolName;                // Clip
    std::shared_ptr<const struct ClipSymbol> symbol;
    std::vector<LayerKey> keys;  // sorted by frame, the first at frame 1

    // The index of the key in effect at the frame.
    size_t keyAt(int frame) const;
};

// A clip of a clip file: its frames, labels, frame actions, own drawing and layers. Every clip
// made from it ("an instance of its class") is built afresh from this description.
struct ClipSymbol {
    std::string name;
    int totalFrames = 1;
    std::map<std::string, int> labels;
    std::vector<std::vector<FrameAction>> actions;  // [frame - 1]
    std::vector<ClipRect> drawing;
    std::vector<LayerDef> layers;

    // The frame named by the label, 0 when there is none.
    int frameOfLabel(const std::string& label) const;
};

}  // namespace rt
