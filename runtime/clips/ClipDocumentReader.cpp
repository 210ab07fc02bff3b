/*
 * Parses a clip document into a ClipFile and refuses faulty input by throwing ClipLoadError, in
 * most cases with a line number. Elements are read in document order: pictures are loaded as they
 * are met, and symbols are collected with their layers, keys and frame actions. Once the symbols
 * are known, clip layers are linked to the symbols they name, then the size of an instance is
 * counted, and last the root symbol is chosen. The linking must come before the counting, because
 * counting follows the links and relies on there being no cycles.
 */
#include "runtime/clips/ClipDocumentReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "runtime/graphics/BitmapData.h"
#include "runtime/text/StyleSheet.h"

namespace rt {

namespace {
// Limits that keep a hostile file from exhausting memory.
constexpr double kMaxFrames = 100000;
constexpr uint64_t kMaxObjects = 100000;  // display objects one instance of a symbol makes

// The layer properties one element sets. An empty field means "not mentioned", which differs from
// a default: a key that gives only x must leave the scale of the earlier keys alone.
struct PartialState {
    std::optional<bool> visible;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::shared_ptr<BitmapData> picture;
    // Merges a second description of the same frame into this one; where both set a property, the
    // argument wins.
    void over(const PartialState& o) {
        if (o.visible) visible = o.visible;
        if (o.x) x = o.x;
        if (o.y) y = o.y;
        if (o.scaleX) scaleX = o.scaleX;
        if (o.scaleY) scaleY = o.scaleY;
        if (o.rotation) rotation = o.rotation;
        if (o.alpha) alpha = o.alpha;
        if (o.picture) picture = o.picture;
    }
    // Writes just the properties that are set, so the others in s carry on from the key before.
    void applyTo(LayerState& s) const {
        if (visible) s.visible = *visible;
        if (x) s.x = *x;
        if (y) s.y = *y;
        if (scaleX) s.scaleX = *scaleX;
        if (scaleY) s.scaleY = *scaleY;
        if (rotation) s.rotation = *rotation;
        if (alpha) s.alpha = *alpha;
        if (picture) s.picture = picture;
    }
};
}  // namespace

// Reads one document into a ClipFile.
class ClipDocumentReader {
public:
    // Keeps references to both arguments, which must outlive the reader.
    ClipDocumentReader(const std::string& xml, const ClipFile::PictureSource& pictures) : xml_(xml), source_(pictures) {}

    std::shared_ptr<ClipFile> read() {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_buffer(xml_.data(), xml_.size());
        if (!parsed) {
            throw ClipLoadError("the document is not well-formed XML (" + std::string(parsed.description()) + ") at line " +
                            std::to_string(lineAt(parsed.offset)));
        }
        pugi::xml_node root = doc.document_element();
        if (std::string(root.name()) != "clips") fail(root, "the document element must be <clips>");
        // The version may be left out; if given, it must be exactly "1".
        if (auto v = root.attribute("version"); v && std::string(v.value()) != "1")
            fail(root, "version " + std::string(v.value()) + " is not known (this reader knows version 1)");
        auto file = std::shared_ptr<ClipFile>(new ClipFile());
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            std::string name = n.name();
            if (name == "picture") readPicture(n);
            else if (name == "symbol") readSymbol(n, *file);
            else fail(n, "unknown element <" + name + "> in <clips>");
        }
        if (file->symbols_.empty()) fail(root, "the file has no <symbol>");
        // Linking waits until the whole file is read, so a layer may use a symbol defined further
        // down. It also refuses cycles, without which the recursion in objectCount() might not
        // end.
        for (const auto& name : file->order_) resolve(*file, *file->symbols_[name], {});
        // Symbols the root does not use are counted too, so an oversized one refuses the file
        // wherever it stands.
        for (const auto& name : file->order_) objectCount(*file->symbols_[name]);
        // Without a root attribute the first symbol in the document is the root. The order_ list
        // is needed for this, since it keeps the order of definition.
        file->rootName_ = root.attribute("root") ? root.attribute("root").value() : file->order_.front();
        auto rootSymbol = file->symbols_.find(file->rootName_);
        if (rootSymbol == file->symbols_.end()) fail(root, "the root symbol \"" + file->rootName_ + "\" is not defined");
        file->root_ = MovieClip::fromSymbol(rootSymbol->second);
        return file;
    }

private:
    int lineAt(ptrdiff_t offset) const {
        int line = 1;
        for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(xml_.size()); ++i)
            if (xml_[i] == '\n') ++line;
        return line;
    }

    // Never returns, so callers go on after a failed check without a return of their own.
    [[noreturn]] void fail(const pugi::xml_node& n, const std::string& what) const {
        throw ClipLoadError("line " + std::to_string(lineAt(n.offset_debug())) + ": " + what);
    }

    std::string where(const pugi::xml_node& n) const { return "<" + std::string(n.name()) + ">"; }

    // Gives no value for a missing attribute, which lets callers tell "absent" from 0, but throws
    // for a malformed one. strtod stops at the first character it cannot use, so the rest must be
    // spaces: "12 " is read as 12, while "12px" is refused. Infinities, NaN and values out of
    // range are refused as well.
    std::optional<double> number(const pugi::xml_node& n, const char* attr) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return std::nullopt;
        std::string text = a.value();
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        while (end && *end == ' ') ++end;
        if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
            fail(n, std::string(attr) + "=\"" + text + "\" of " + where(n) + " is not a number");
        return v;
    }

    // Frames count from 1, which leaves 0 free to mean "not given" when the attribute is optional.
    // A total of 0 means the symbol declares no length, so only the general limit applies. With a
    // total of 10, "10" passes while "11", "0" and "2.5" are refused.
    int frameNumber(const pugi::xml_node& n, const char* attr, int total, bool required) const {
        auto v = number(n, attr);
        if (!v) {
            if (required) fail(n, where(n) + " needs a " + attr + " attribute");
            return 0;
        }
        if (*v != std::floor(*v) || *v < 1) fail(n, std::string(attr) + "=\"" + n.attribute(attr).value() + "\" of " +
                                                    where(n) + " is not a frame number (1, 2, ...)");
        // Checked before the conversion to int below, which a huge double would overflow.
        if (*v > kMaxFrames) fail(n, std::string(attr) + "=\"" + n.attribute(attr).value() + "\" is more than " +
                                     std::to_string(int(kMaxFrames)) + " frames");
        if (total > 0 && *v > total)
            fail(n, "frame " + std::to_string(int(*v)) + " is beyond the symbol's " + std::to_string(total) + " frames");
        return static_cast<int>(*v);
    }

    std::optional<bool> flag(const pugi::xml_node& n, const char* attr) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return std::nullopt;
        std::string v = a.value();
        if (v == "true") return true;
        if (v == "false") return false;
        fail(n, std::string(attr) + "=\"" + v + "\" of " + where(n) + " must be true or false");
    }

    // An attribute that is present but empty is refused like a missing one, so names read through
    // here are never empty.
    std::string required(const pugi::xml_node& n, const char* attr) const {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a || std::string(a.value()).empty()) fail(n, where(n) + " needs a " + attr + " attribute");
        return a.value();
    }

    void readPicture(const pugi::xml_node& n) {
        std::string name = required(n, "name");
        std::string src = required(n, "src");
        if (pictures_.count(name)) fail(n, "the picture \"" + name + "\" is defined twice");
        // This reason stands when no source was given; a source that is called may replace it with
        // its own.
        std::string why = "no pictures can be read here";
        std::shared_ptr<BitmapData> pic = source_ ? source_(src, why) : nullptr;
        if (!pic) fail(n, "the picture \"" + name + "\" (" + src + ") cannot be loaded: " + why);
        pictures_[name] = pic;
    }

    // Looks only among pictures read so far, so a <picture> must stand before the symbols that use
    // it. Layers that name the same picture share one bitmap.
    std::shared_ptr<BitmapData> picture(const pugi::xml_node& n) const {
        std::string name = n.attribute("picture").value();
        auto it = pictures_.find(name);
        if (it == pictures_.end()) fail(n, "the picture \"" + name + "\" is not defined (a <picture> must come first)");
        return it->second;
    }

    // Omitted position and size are 0, alpha is 1 and the corner is 0. A zero size is accepted, a
    // negative one is not.
    ClipRect rect(const pugi::xml_node& n) const {
        ClipRect r;
        r.x = number(n, "x").value_or(0);
        r.y = number(n, "y").value_or(0);
        r.width = number(n, "width").value_or(0);
        r.height = number(n, "height").value_or(0);
        if (r.width < 0 || r.height < 0) fail(n, "a <rect> cannot have a negative size");
        if (auto c = n.attribute("color")) {
            if (!parseCssColor(c.value(), r.color)) fail(n, "color=\"" + std::string(c.value()) + "\" is not a colour");
        }
        r.alpha = number(n, "alpha").value_or(1);
        r.corner = number(n, "corner").value_or(0);
        return r;
    }

    // A text layer: the field's box and format from attributes, its markup from the layer's
    // <text> child (CDATA keeps the markup as written) or its text attribute.
    ClipText text(const pugi::xml_node& n) const {
        ClipText t;
        t.width = number(n, "width").value_or(100);
        t.height = number(n, "height").value_or(100);
        if (t.width < 0 || t.height < 0) fail(n, "a text <layer> cannot have a negative size");
        t.wordWrap = flag(n, "wordWrap").value_or(false);
        t.multiline = flag(n, "multiline").value_or(false);
        t.selectable = flag(n, "selectable").value_or(false);
        t.embedFonts = flag(n, "embedFonts").value_or(false);
        if (auto type = n.attribute("type")) {
            std::string v = type.value();
            if (v != "input" && v != "dynamic") fail(n, "type=\"" + v + "\" of a text <layer> must be dynamic or input");
            t.input = v == "input";
        }
        if (auto m = number(n, "maxChars")) {
            if (*m < 0 || *m != std::floor(*m)) fail(n, "maxChars of a text <layer> must be a whole number, 0 or more");
            // The cap keeps the conversion within int: 3000000000 becomes 1000000000.
            t.maxChars = static_cast<int>(std::min(*m, 1e9));
        }
        for (const char* which : {"border", "background"}) {
            if (auto c = n.attribute(which)) {
                uint32_t rgb = 0;
                if (!parseCssColor(c.value(), rgb))
                    fail(n, std::string(which) + "=\"" + c.value() + "\" of a text <layer> is not a colour");
                (std::string(which) == "border" ? t.border : t.background) = rgb;
            }
        }
        if (auto f = n.attribute("font")) t.format.font = f.value();
        // Size, bold and italic stay unset when their attributes are missing, so the format
        // records no choice for them.
        t.format.size = number(n, "size");
        if (auto c = n.attribute("color")) {
            uint32_t rgb = 0;
            if (!parseCssColor(c.value(), rgb)) fail(n, "color=\"" + std::string(c.value()) + "\" is not a colour");
            t.format.color = rgb;
        }
        t.format.bold = flag(n, "bold");
        t.format.italic = flag(n, "italic");
        if (auto a = n.attribute("align")) {
            t.format.align = parseTextAlign(a.value());
            if (!t.format.align) fail(n, "align=\"" + std::string(a.value()) + "\" must be left, center, right or justify");
        }
        pugi::xml_node child = n.child("text");
        // A <text> child wins over the text attribute, even when the child is empty.
        t.html = child ? child.text().get() : n.attribute("text").value();
        return t;
    }

    // Serves both a <layer> element and its <key> children, so the two understand the same
    // properties.
    PartialState state(const pugi::xml_node& n, bool allowPicture) const {
        PartialState s;
        s.visible = flag(n, "visible");
        s.x = number(n, "x");
        s.y = number(n, "y");
        s.scaleX = number(n, "scaleX");
        s.scaleY = number(n, "scaleY");
        // The common scale is read last and replaces both axes: scaleX="2" with scale="3" gives 3
        // for x and y.
        if (auto sc = number(n, "scale")) s.scaleX = s.scaleY = sc;
        s.rotation = number(n, "rotation");
        s.alpha = number(n, "alpha");
        if (n.attribute("picture")) {
            if (!allowPicture) fail(n, "only bitmap layers show pictures");
            s.picture = picture(n);
        }
        return s;
    }

    // Builds one action from its element. The total passed in is the declared length, 0 if none,
    // because the real length is not known until the whole symbol has been read.
    FrameAction action(const pugi::xml_node& n, int total) const {
        auto kind = FrameAction::kindFromName(n.name());
        if (!kind) fail(n, "unknown frame action <" + std::string(n.name()) + ">");
        FrameAction a;
        a.kind = *kind;
        using K = FrameAction::Kind;
        switch (a.kind) {
            case K::GotoAndStop:
            case K::GotoAndPlay:
                a.frame = frameNumber(n, "frame", total, false);
                a.label = n.attribute("label").value();
                // A label is accepted unchecked here, since it may belong to a frame further down;
                // readSymbol() looks it up once the labels are complete.
                if (!a.frame && a.label.empty()) fail(n, where(n) + " needs a frame or a label attribute");
                break;
            case K::PlayOnClick: a.frame = n.attribute("frame") ? frameNumber(n, "frame", total, true) : 2; break;
            case K::SetScale: {
                auto v = number(n, "value");
                // Each axis falls back to value and then to 1: value="2" x="3" scales by 3 across
                // and 2 down.
                a.x = number(n, "x").value_or(v.value_or(1));
                a.y = number(n, "y").value_or(v.value_or(1));
                break;
            }
            case K::MoveBy:
            case K::MoveTo:
                a.x = number(n, "x").value_or(0);
                a.y = number(n, "y").value_or(0);
                break;
            case K::SetChildVisible:
                a.name = required(n, "name");
                a.flag = flag(n, "visible").value_or(true);
                break;
            case K::GotoOnChildClick:
                a.name = required(n, "child");
                a.frame = frameNumber(n, "frame", total, true);
                break;
            case K::SetField:
                a.name = required(n, "name");
                a.text = n.attribute("value").value();
                break;
            default: break;
        }
        return a;
    }

    // Reads one layer and appends it to the symbol, raising maxFrame to the last frame it
    // mentions. Changes are first gathered per frame in a map, then turned into full states in
    // frame order, so <key> elements may come in any order.
    void readLayer(const pugi::xml_node& n, ClipSymbol& sym, int declaredTotal, int& maxFrame) {
        LayerDef layer;
        std::string kind = required(n, "kind");
        if (kind == "bitmap") layer.kind = LayerDef::Kind::Bitmap;
        else if (kind == "shape") layer.kind = LayerDef::Kind::Shape;
        else if (kind == "clip") layer.kind = LayerDef::Kind::Clip;
        else if (kind == "text") layer.kind = LayerDef::Kind::Text;
        else fail(n, "kind=\"" + kind + "\" of <layer> must be bitmap, shape, clip or text");
        if (layer.kind == LayerDef::Kind::Text) layer.text = text(n);
        layer.name = n.attribute("name").value();
        layer.smoothing = flag(n, "smoothing").value_or(false);
        if (layer.kind == LayerDef::Kind::Bitmap && !n.attribute("picture"))
            fail(n, "a bitmap <layer> needs a picture attribute");
        if (layer.kind == LayerDef::Kind::Clip) layer.symbolName = required(n, "symbol");

        std::map<int, PartialState> keys;
        // The layer's own attributes act as the key of frame 1, so that key always exists.
        keys[1] = state(n, layer.kind == LayerDef::Kind::Bitmap);
        int from = frameNumber(n, "from", declaredTotal, false);
        int to = frameNumber(n, "to", declaredTotal, false);
        if (from && to && to < from) fail(n, "to=\"" + std::to_string(to) + "\" comes before from=\"" + std::to_string(from) + "\"");
        bool shown = keys[1].visible.value_or(true);
        // The span becomes visibility keys: from="3" to="5" hides the layer at frame 1, shows it
        // at 3 and hides it again at 6. The original setting is saved first, so a layer with
        // visible="false" stays hidden at 3 too.
        if (from > 1) {
            keys[1].visible = false;
            keys[from].visible = shown;
        }
        if (to) keys[to + 1].visible = false;
        // Uses to rather than to + 1, so the hiding key does not lengthen the symbol by a frame.
        maxFrame = std::max({maxFrame, from, to});
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string cn = c.name();
            if (cn == "text") {
                if (layer.kind != LayerDef::Kind::Text) fail(c, "only text layers hold a <text> element");
            } else if (cn == "rect") {
                if (layer.kind != LayerDef::Kind::Shape) fail(c, "only shape layers hold <rect> elements");
                layer.rects.push_back(rect(c));
            } else if (cn == "key") {
                int f = frameNumber(c, "frame", declaredTotal, true);
                maxFrame = std::max(maxFrame, f);
                // Merges into what the frame already holds, such as a key made by from or to, and
                // the <key> wins. Two keys for one frame combine, the later one taking precedence.
                keys[f].over(state(c, layer.kind == LayerDef::Kind::Bitmap));
            } else {
                fail(c, "unknown element <" + cn + "> in <layer>");
            }
        }
        // One running state passes through the keys, which the map yields in ascending order. With
        // x="10" on the layer and y="3" at frame 5, the stored key for frame 5 holds both.
        LayerState current;
        for (const auto& [frame, partial] : keys) {
            partial.applyTo(current);
            layer.keys.push_back({frame, current});
        }
        sym.layers.push_back(std::move(layer));
    }

    // Reads a symbol and files it under its name. Links to other symbols stay names until
    // resolve() runs.
    void readSymbol(const pugi::xml_node& n, ClipFile& file) {
        auto sym = std::make_shared<ClipSymbol>();
        sym->name = required(n, "name");
        if (file.symbols_.count(sym->name)) fail(n, "the symbol \"" + sym->name + "\" is defined twice");
        // 0 stands for "no declared length"; the length is then the highest frame that a layer or
        // <frame> mentions, at least 1.
        int declared = n.attribute("frames") ? frameNumber(n, "frames", 0, true) : 0;
        int maxFrame = 1;
        std::map<int, std::vector<FrameAction>> actions;
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string cn = c.name();
            if (cn == "rect") {
                sym->drawing.push_back(rect(c));
            } else if (cn == "layer") {
                readLayer(c, *sym, declared, maxFrame);
            } else if (cn == "frame") {
                int f = frameNumber(c, "number", declared, true);
                maxFrame = std::max(maxFrame, f);
                if (actions.count(f)) fail(c, "frame " + std::to_string(f) + " of \"" + sym->name + "\" is given twice");
                if (auto label = c.attribute("label")) {
                    if (sym->labels.count(label.value())) fail(c, "the label \"" + std::string(label.value()) + "\" is used twice");
                    sym->labels[label.value()] = f;
                }
                auto& list = actions[f];
                for (pugi::xml_node a : c.children())
                    if (a.type() == pugi::node_element) list.push_back(action(a, declared));
            } else {
                fail(c, "unknown element <" + cn + "> in <symbol>");
            }
        }
        sym->totalFrames = declared ? declared : maxFrame;
        // Makes one action list per frame, so frame f sits at index f - 1. The index stays in
        // range because f was checked against the declared length or has raised maxFrame.
        sym->actions.resize(sym->totalFrames);
        for (auto& [f, list] : actions) {
            // Goto labels are checked after the last frame is read, which allows jumps to later
            // labels. An action that also gives a frame number skips the check.
            for (const auto& a : list)
                if ((a.kind == FrameAction::Kind::GotoAndStop || a.kind == FrameAction::Kind::GotoAndPlay) &&
                    !a.label.empty() && !a.frame && !sym->labels.count(a.label))
                    fail(n, "symbol \"" + sym->name + "\" has no frame labelled \"" + a.label + "\"");
            sym->actions[f - 1] = std::move(list);
        }
        file.order_.push_back(sym->name);
        // This empties sym, so the name goes into order_ first and is taken from there for nodes_.
        file.symbols_[sym->name] = std::move(sym);
        nodes_[file.order_.back()] = n;
    }

    // Links clip layers to their symbols, refusing a symbol that contains itself.
    void resolve(ClipFile& file, ClipSymbol& sym, std::set<std::string> path) {
        // The path holds the symbols from the starting one down to this one, and is passed by
        // value so that sibling layers do not see each other. A inside B inside A is refused,
        // while two layers showing B are fine.
        if (!path.insert(sym.name).second) fail(nodes_[sym.name], "the symbol \"" + sym.name + "\" contains itself");
        // A symbol used in many places is linked once, which keeps shared nesting from repeating
        // the work.
        if (resolved_.count(sym.name)) return;
        for (auto& layer : sym.layers) {
            if (layer.kind != LayerDef::Kind::Clip) continue;
            auto it = file.symbols_.find(layer.symbolName);
            if (it == file.symbols_.end())
                fail(nodes_[sym.name], "symbol \"" + sym.name + "\" uses the undefined symbol \"" + layer.symbolName + "\"");
            resolve(file, *it->second, path);
            // Set only after the nested symbol resolved without a cycle, so symbols never come to
            // point at each other in a ring.
            layer.symbol = it->second;
        }
        resolved_.insert(sym.name);
    }

    // How many display objects an instance makes, refusing symbols that would make too many
    // (ten layers of ten layers of ... grow fast).
    uint64_t objectCount(const ClipSymbol& sym) {
        // Remembered counts keep heavily shared symbols from being walked again for each use.
        auto it = counts_.find(sym.name);
        if (it != counts_.end()) return it->second;
        uint64_t count = 1;
        for (const auto& layer : sym.layers) {
            // A clip layer adds its symbol's whole count, other layers add 1. A symbol of two
            // bitmaps makes 3 objects with itself, and ten layers of that symbol make 31.
            count += layer.symbol ? objectCount(*layer.symbol) : 1;
            // Testing after each addition stops the sum early: no nested count exceeds the limit,
            // so the total cannot overflow.
            if (count > kMaxObjects)
                fail(nodes_[sym.name], "an instance of \"" + sym.name + "\" would make more than " +
                                           std::to_string(kMaxObjects) + " display objects");
        }
        counts_[sym.name] = count;
        return count;
    }

    std::map<std::string, uint64_t> counts_;
    std::set<std::string> resolved_;
    const std::string& xml_;
    const ClipFile::PictureSource& source_;
    std::map<std::string, std::shared_ptr<BitmapData>> pictures_;
    // Kept for the line numbers of late errors. The nodes are handles into the document held by
    // read(), so they are valid only while it runs.
    std::map<std::string, pugi::xml_node> nodes_;
};

// Uses a new reader for each document, so names and counts never carry over. Both arguments need
// to live only for this call, and a ClipLoadError passes through to the caller.
std::shared_ptr<ClipFile> readClipDocument(const std::string& xml, const ClipFile::PictureSource& pictures) {
    return ClipDocumentReader(xml, pictures).read();
}

}  // namespace rt
