#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clips/ClipSymbol.h"
#include "runtime/display/Sprite.h"
#include "runtime/dynamic/Value.h"

namespace rt {

// A sprite with a timeline. Frames are numbered from 1. While playing, the clip moves one frame
// on at every display frame (it listens for ENTER_FRAME, which reaches clips off the stage too)
// and wraps from the last frame to the first; a clip of one frame stays put.
//
// Entering a frame applies the layer key frames that take effect there and then runs the
// frame's actions (data actions of the symbol, then scripts added with addFrameScript). A goto
// made by a frame action leaves the rest of that frame's actions undone and runs the target
// frame's; a goto to the frame the clip is already on changes only playing or stopped. Jumps
// that never settle are cut off after kMaxJumps entries with a debug line, the clip stopped.
class MovieClip : public Sprite {
public:
    static constexpr int kMaxJumps = 100;
    using FrameScript = std::function<void(MovieClip&)>;

    // A clip of one empty frame.
    MovieClip();
    ~MovieClip() override;

    // A new clip built from the symbol, on frame 1 with frame 1's actions run (those of the
    // clips inside it first).
    static std::shared_ptr<MovieClip> fromSymbol(const std::shared_ptr<const ClipSymbol>& symbol);
    // A fresh clip of the same symbol ("a new instance of its class"); an empty clip when this
    // one was not made from a symbol.
    std::shared_ptr<MovieClip> newInstance() const;
    const std::shared_ptr<const ClipSymbol>& symbol() const { return symbol_; }

    int currentFrame() const { return current_; }
    int totalFrames() const { return total_; }
    // Clips are loaded whole: every frame is loaded.
    int framesLoaded() const { return total_; }
    bool isPlaying() const { return playing_; }
    // The label of the current frame, empty when it has none.
    std::string currentLabel() const;

    void play();
    void stop();
    // Frames outside 1..totalFrames are taken as the nearest end; an unknown label changes nothing.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // Runs `script` after the data actions whenever the playhead enters the frame (null removes).
    void addFrameScript(int frame, FrameScript script);

    // Per-instance fields by name.
    Value field(const std::string& name) const;
    bool hasField(const std::string& name) const { return fields_.count(name) != 0; }
    void setField(const std::string& name, Value value);

    // Layer children by layer index (the same as child indexes for clips from symbols).
    std::shared_ptr<DisplayObject> layerChild(size_t layer) const;

private:
    explicit MovieClip(const std::shared_ptr<const ClipSymbol>& symbol);
    void build();
    void start();
    void enter(int frame);
    void goTo(int frame, bool playAfter);
    void applyLayers(int frame);
    bool runActions(int frame);
    void run(const FrameAction& action);
    void wireChildClick(const std::string& child, int frame);
    void onEnterFrame();

    std::shared_ptr<const ClipSymbol> symbol_;
    int current_ = 1;
    int total_ = 1;
    bool playing_ = true;
    bool entering_ = false;
    int pending_ = 0;
    bool clickListening_ = false;
    int clickFrame_ = 2;
    // Children wired by gotoOnChildClick, with the frame a click on each goes to.
    std::map<const DisplayObject*, int> childClickFrames_;
    std::vector<std::weak_ptr<DisplayObject>> layers_;
    std::vector<size_t> appliedKeys_;
    std::map<int, FrameScript> scripts_;
    std::map<std::string, Value> fields_;
};

}  // namespace rt
