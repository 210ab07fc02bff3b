#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

class DisplayObject;
class Stage;

// Draws a stage's tree into an opaque frame of the window's size: the stage colour first, then
// every visible object in tree order, each through its concatenated transform (stage to window
// first) with the alphas of its ancestors multiplied in, and through its filters (see
// FilterPainter). Invisible and fully transparent subtrees are skipped.
class Renderer {
public:
    explicit Renderer(Stage& stage);

    // Draws a new frame unless nothing that shows has changed since the last one: the change
    // stamp of the stage's own tree (changes in other trees do not count), the content version
    // of every visible object, the window size, the stage colour and its layout. Returns
    // whether it drew.
    bool renderIfChanged();
    // Draws a new frame whatever changed.
    void render();

    // The last frame (1 x 1 black before the first).
    const BitmapData& frame() const { return *frame_; }
    std::shared_ptr<BitmapData> framePicture() const { return frame_; }
    uint64_t framesDrawn() const { return framesDrawn_; }

private:
    struct Signature {
        uint64_t stamp = 0;
        int width = 0, height = 0;
        uint32_t color = 0;
        Matrix layout;
        std::vector<std::pair<const DisplayObject*, uint64_t>> contents;
        bool operator==(const Signature&) const = default;
    };
    void takeSignature(Signature& out) const;

    Stage& stage_;
    std::shared_ptr<BitmapData> frame_;
    Signature last_;
    Signature scratch_;
    bool drawn_ = false;
    uint64_t framesDrawn_ = 0;
};

// Draws a display subtree into a picture ("a snapshot"), through m, cut to clip (target
// coordinates) when given. The object is drawn as it is: its own position, scale, rotation,
// alpha and visibility in its parent and its own filters do not count; those of everything
// inside it do. With smoothing every picture in the subtree is sampled bilinearly.
void drawDisplayObject(BitmapData& target, DisplayObject& obj, const Matrix& m, const Rectangle* clip, bool smoothing);

}  // namespace rt
