/*
 * Plays clips built from symbols: it makes their children, moves the playhead, and runs the
 * actions and scripts of the frames it enters. fromSymbol builds the whole tree before it starts
 * any of it. Later frame changes, from ENTER_FRAME, a goto or a click, meet in enter(), which
 * applies the layers' key frames and then runs the frame's actions. An action that asks for
 * another frame only records it in pending_, and the loop in enter() takes it up, so jumps do not
 * nest.
 */
#include "runtime/clips/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"

namespace rt {

namespace {
// A position with its fraction dropped: a 32-bit integer, or a real where none holds it.
Value wholePart(double v) {
    const double whole = std::trunc(v);
    // -12.7 gives the integer -12, while 3000000000 is beyond 32 bits and stays a real. NaN fails
    // both comparisons and also stays a real.
    if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())
        return Value(static_cast<int32_t>(whole));
    return Value(whole);
}

void drawRects(Graphics& g, const std::vector<ClipRect>& rects) {
    // List order is drawing order: a later rectangle covers an earlier one.
    for (const auto& r : rects) {
        g.beginFill(r.color, r.alpha);
        if (r.corner > 0) g.drawRoundRect(r.x, r.y, r.width, r.height, r.corner);
        else g.drawRect(r.x, r.y, r.width, r.height);
        g.endFill();
    }
}
}  // namespace

MovieClip::MovieClip() {
    addEventListener(Event::ENTER_FRAME, [this](Event&) { onEnterFrame(); });
}

MovieClip::MovieClip(const std::shared_ptr<const ClipSymbol>& symbol) : MovieClip() {
    symbol_ = symbol;
    // At least one frame, because goTo clamps to the range 1 to total_, which must not be empty.
    total_ = std::max(1, symbol->totalFrames);
}

MovieClip::~MovieClip() = default;

std::shared_ptr<MovieClip> MovieClip::fromSymbol(const std::shared_ptr<const ClipSymbol>& symbol) {
    if (!symbol) return std::make_shared<MovieClip>();
    std::shared_ptr<MovieClip> clip(new MovieClip(symbol));
    // Building comes first for the whole tree, so that frame actions find the children they name.
    clip->build();
    clip->start();
    return clip;
}

std::shared_ptr<MovieClip> MovieClip::newInstance() const {
    // Starts again from the symbol: frame, fields and scripts of this clip are not carried over.
    return symbol_ ? fromSymbol(symbol_) : std::make_shared<MovieClip>();
}

// Makes the drawing and the layer children, with their frame 1 state, without running actions.
void MovieClip::build() {
    drawRects(graphics(), symbol_->drawing);
    for (const LayerDef& layer : symbol_->layers) {
        std::shared_ptr<DisplayObject> child;
        switch (layer.kind) {
            case LayerDef::Kind::Bitmap:
                child = std::make_shared<Bitmap>(nullptr, "auto", layer.smoothing);
                break;
            case LayerDef::Kind::Shape: {
                auto shape = std::make_shared<Shape>();
                drawRects(shape->graphics(), layer.rects);
                child = shape;
                break;
            }
            case LayerDef::Kind::Text: {
                auto field = std::make_shared<TextField>();
                const ClipText& t = layer.text;
                field->setDefaultTextFormat(t.format);
                field->setWidth(t.width);
                field->setHeight(t.height);
                field->setWordWrap(t.wordWrap);
                field->setMultiline(t.multiline);
                field->setSelectable(t.selectable);
                field->setEmbedFonts(t.embedFonts);
                if (t.input) field->setType(TextFieldType::Input);
                field->setMaxChars(t.maxChars);
                if (t.border) {
                    field->setBorder(true);
                    field->setBorderColor(*t.border);
                }
                if (t.background) {
                    field->setBackground(true);
                    field->setBackgroundColor(*t.background);
                }
                // The markup goes in last, when format, size and wrapping are already set.
                field->setHtmlText(t.html);
                child = field;
                break;
            }
            case LayerDef::Kind::Clip: {
                std::shared_ptr<MovieClip> inner(new MovieClip(layer.symbol));
                // Only built here; the outermost clip's start() reaches it later.
                inner->build();
                child = inner;
                break;
            }
        }
        if (!layer.name.empty()) child->setName(layer.name);
        addChild(child);
        // layers_, appliedKeys_ and the symbol's layers share one index, so every layer must add
        // exactly one entry to each. The child is held weakly here.
        layers_.push_back(child);
        // SIZE_MAX matches no key, which makes the first applyLayers set every layer that has
        // keys.
        appliedKeys_.push_back(SIZE_MAX);
    }
    // Must follow addChild, since applyLayers skips children whose parent is not this clip.
    applyLayers(1);
}

// Runs frame 1 of the clips inside first, then this clip's.
void MovieClip::start() {
    for (const auto& weak : layers_)
        if (auto inner = std::dynamic_pointer_cast<MovieClip>(weak.lock())) inner->start();
    pending_ = 0;
    // Frame 1 is already laid out by build(), so only its actions run. With entering_ set, a goto
    // among them is just noted in pending_, and enter() carries it out once the flag is down.
    entering_ = true;
    bool jumped = runActions(1);
    entering_ = false;
    if (jumped) enter(pending_);
}

std::shared_ptr<DisplayObject> MovieClip::layerChild(size_t layer) const {
    return layer < layers_.size() ? layers_[layer].lock() : nullptr;
}

std::string MovieClip::currentLabel() const {
    if (!symbol_) return {};
    // Only a label on exactly this frame counts, not the last one passed. If two share the frame,
    // the first in alphabetical order wins.
    for (const auto& [label, frame] : symbol_->labels)
        if (frame == current_) return label;
    return {};
}

// These set the flag only; the playhead itself moves at the next ENTER_FRAME.
void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::goTo(int frame, bool playAfter) {
    playing_ = playAfter;
    frame = std::clamp(frame, 1, total_);
    // Going to the current frame changes the playing state but does not run its actions again. If
    // a jump is already pending, the request must still go through to replace it: on frame 3, a
    // script that asks for 5 and then 3 enters 3 again.
    if (frame == current_ && pending_ == 0) return;
    enter(frame);
}

void MovieClip::gotoAndStop(int frame) { goTo(frame, false); }
void MovieClip::gotoAndPlay(int frame) { goTo(frame, true); }

void MovieClip::gotoAndStop(const std::string& label) {
    // 0 can stand for "no such label" because frames count from 1. The clip then keeps its frame
    // and its playing state.
    int f = symbol_ ? symbol_->frameOfLabel(label) : 0;
    if (f) goTo(f, false);
    else Trace::debug("MovieClip " + name() + ": no frame labelled \"" + label + "\"");
}

void MovieClip::gotoAndPlay(const std::string& label) {
    int f = symbol_ ? symbol_->frameOfLabel(label) : 0;
    if (f) goTo(f, true);
    else Trace::debug("MovieClip " + name() + ": no frame labelled \"" + label + "\"");
}

// Both stop the clip, even at the first or last frame, where it cannot move further.
void MovieClip::nextFrame() { goTo(std::min(current_ + 1, total_), false); }
void MovieClip::prevFrame() { goTo(std::max(current_ - 1, 1), false); }

void MovieClip::addFrameScript(int frame, FrameScript script) {
    // Frames outside the clip are ignored, and an empty script removes the one set before. Setting
    // a script on the current frame does not run it until the frame is entered again.
    if (frame < 1 || frame > total_) return;
    if (script) scripts_[frame] = std::move(script);
    else scripts_.erase(frame);
}

Value MovieClip::field(const std::string& name) const {
    auto it = fields_.find(name);
    // An unset field reads as a default Value; hasField is used where the difference matters.
    return it == fields_.end() ? Value() : it->second;
}

void MovieClip::setField(const std::string& name, Value value) { fields_[name] = std::move(value); }

void MovieClip::onEnterFrame() {
    // A clip of one frame never enters it again from here, so its actions are not repeated.
    if (!playing_ || total_ <= 1) return;
    // Wraps around: with three frames the playhead goes 1, 2, 3, 1.
    enter(current_ == total_ ? 1 : current_ + 1);
}

void MovieClip::enter(int frame) {
    pending_ = frame;
    if (entering_) return;  // asked from a frame action: the loop below takes it
    entering_ = true;
    int entries = 0;
    while (pending_ != 0) {
        int f = pending_;
        // Cleared before the actions run, so a value found afterwards is a new request.
        pending_ = 0;
        // Two frames that jump to each other would loop forever. After kMaxJumps entries in one
        // call the next request is dropped and the clip stops where it is.
        if (++entries > kMaxJumps) {
            playing_ = false;
            Trace::debug("MovieClip " + name() + ": frame actions kept jumping; stopped on frame " +
                         std::to_string(current_));
            break;
        }
        // Set before the actions run, because nextFrame and prevFrame count from it.
        current_ = f;
        applyLayers(f);
        runActions(f);
    }
    entering_ = false;
}

void MovieClip::applyLayers(int frame) {
    if (!symbol_) return;
    for (size_t i = 0; i < layers_.size() && i < symbol_->layers.size(); ++i) {
        const LayerDef& def = symbol_->layers[i];
        size_t k = def.keyAt(frame);
        // State is written only when the key changes. With keys at 1 and 5, frames 2 to 4 leave
        // the child alone, so changes made by code or actions last until another key takes effect.
        // The second test covers a layer without keys.
        if (k == appliedKeys_[i] || k >= def.keys.size()) continue;
        auto child = layers_[i].lock();
        if (!child || child->parent() != this) continue;  // taken out by code: the layer is gone
        // Recorded only after the parent check, so a skipped child does not count as updated.
        appliedKeys_[i] = k;
        const LayerState& s = def.keys[k].state;
        child->setVisible(s.visible);
        child->setX(s.x);
        child->setY(s.y);
        child->setScaleX(s.scaleX);
        child->setScaleY(s.scaleY);
        child->setRotation(s.rotation);
        child->setAlpha(s.alpha);
        // A key without a picture keeps the one already shown.
        if (auto* bitmap = dynamic_cast<Bitmap*>(child.get()); bitmap && s.picture) bitmap->setBitmapData(s.picture);
    }
}

// Gives true when an action asked for another frame (the rest of the actions are skipped).
bool MovieClip::runActions(int frame) {
    if (symbol_ && frame >= 1 && static_cast<size_t>(frame) <= symbol_->actions.size()) {
        auto keep = symbol_;  // the actions stay valid whatever they do to this clip
        for (const FrameAction& a : keep->actions[frame - 1]) {
            run(a);
            // A jump also skips the script added for this frame.
            if (pending_ != 0) return true;
        }
    }
    auto it = scripts_.find(frame);
    if (it != scripts_.end()) {
        // Runs a copy, since the script may replace or remove its own entry while it runs.
        FrameScript script = it->second;
        script(*this);
    }
    return pending_ != 0;
}

void MovieClip::run(const FrameAction& a) {
    using K = FrameAction::Kind;
    // A frame number wins over a label. 0 means that neither names a frame, and the goto is then
    // not carried out.
    auto target = [&]() -> int {
        if (a.frame) return a.frame;
        int f = symbol_ ? symbol_->frameOfLabel(a.label) : 0;
        if (!f) Trace::debug("MovieClip " + name() + ": no frame labelled \"" + a.label + "\"");
        return f;
    };
    switch (a.kind) {
        case K::Stop: stop(); break;
        case K::Play: play(); break;
        case K::GotoAndStop:
            if (int f = target()) gotoAndStop(f);
            break;
        case K::GotoAndPlay:
            if (int f = target()) gotoAndPlay(f);
            break;
        case K::NextFrame: nextFrame(); break;
        case K::PrevFrame: prevFrame(); break;
        case K::SetScale:
            setScaleX(a.x);
            setScaleY(a.y);
            break;
        case K::MoveBy:
            // Relative to the present position, so it adds up on each entry: with x at 10 and a
            // step of 5, the clip goes to 15, then 20.
            setX(x() + a.x);
            setY(y() + a.y);
            break;
        case K::MoveTo:
            setX(a.x);
            setY(a.y);
            break;
        case K::RememberStart:
            // Remembering at x = 12.9 stores 12, and the return goes to 12. Each run overwrites
            // the earlier position.
            setField("startX", wholePart(x()));
            setField("startY", wholePart(y()));
            break;
        case K::ReturnToStart:
            // Each axis returns only if its own field exists. These are ordinary fields, so
            // SetField can also supply them as text, hence toNumber.
            if (hasField("startX")) setX(field("startX").toNumber());
            if (hasField("startY")) setY(field("startY").toNumber());
            break;
        case K::PlayOnClick:
            // Frame 2 is the default when the action names none. The handler reads clickFrame_ at
            // the time of the click, so a repeated action changes the goal without adding a second
            // listener.
            clickFrame_ = a.frame > 0 ? a.frame : 2;
            if (!clickListening_) {
                clickListening_ = true;
                addEventListener(MouseEvent::CLICK, [this](Event&) {
                    // The position is restored before playing, so that moves on the following
                    // frames count from the start position.
                    FrameAction back;
                    back.kind = FrameAction::Kind::ReturnToStart;
                    run(back);
                    gotoAndPlay(clickFrame_);
                });
            }
            break;
        case K::SetChildVisible:
            // A missing child is passed over silently. The setting holds until a different key is
            // applied to that child's layer.
            if (auto child = getChildByName(a.name)) child->setVisible(a.flag);
            break;
        case K::SetField: setField(a.name, Value(a.text)); break;
        case K::GotoOnChildClick: wireChildClick(a.name, a.frame); break;
    }
}

// One click handler per child, however often the action runs; running it again with another
// frame only changes where the click goes. The handler holds this clip weakly: the child may
// outlive it once taken out.
void MovieClip::wireChildClick(const std::string& childName, int frame) {
    // The name is resolved now; the click stays with this child object even if it is renamed
    // later.
    auto child = getChildByName(childName);
    if (!child) {
        Trace::debug("MovieClip " + name() + ": no child \"" + childName + "\" to wire a click to");
        return;
    }
    const DisplayObject* key = child.get();
    // try_emplace leaves an existing entry untouched, so `added` tells whether this child still
    // needs its listener.
    auto [it, added] = childClickFrames_.try_emplace(key, frame);
    if (!added) {
        it->second = frame;
        return;
    }
    std::weak_ptr<DisplayObject> self = shared();
    child->addEventListener(MouseEvent::CLICK, [self, key](Event&) {
        auto me = std::static_pointer_cast<MovieClip>(self.lock());
        if (!me) return;
        // The frame is looked up at each click, which lets a later run redirect the handler
        // already in place.
        auto target = me->childClickFrames_.find(key);
        if (target != me->childClickFrames_.end()) me->gotoAndStop(target->second);
    });
}

}  // namespace rt
