/*
 * Keeps the text and box of a field, edits them from code and from key, text and mouse events, and
 * draws the result. Edits go through changed(), which drops the cached layout, or changedFrom(),
 * which only marks it stale from an index; layout() then rebuilds or repairs it when next asked.
 * Both also raise version_, refit an auto-sized box and bring the scroll position back in range.
 * Scrolling, caret placement and paint() read that one layout, whose lines stay in unscrolled
 * coordinates; scrollShift() converts between those and the box.
 */
#include "runtime/text/TextField.h"

#include <algorithm>
#include <climits>

#include "runtime/display/Stage.h"
#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/Graphics.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/TextPainter.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {
// Key codes of the editing keys.
constexpr int kBackspace = 8, kEnter = 13, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;

// Turns each "\r\n" pair and each lone '\r' into one '\n', so "a\r\nb\rc" becomes "a\nb\nc" and a
// line break counts as one character in every index.
std::u32string plain(const std::string& utf8) {
    std::u32string in = utf8ToU32(utf8), out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == U'\r') {
            out.push_back(U'\n');
            if (i + 1 < in.size() && in[i + 1] == U'\n') ++i;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

// Cuts [begin, end) to a text of n characters with the -1 conventions of the format calls.
bool range(int begin, int end, size_t n, size_t& b, size_t& e) {
    // A negative begin selects the whole text, whatever end is.
    if (begin < 0) {
        b = 0;
        e = n;
    } else {
        b = static_cast<size_t>(begin);
        // With n = 5, (3, -1) gives [3, 4), (3, 9) is cut to [3, 5), and (7, -1) collapses to [5,
        // 5), which returns false.
        e = end < 0 ? b + 1 : static_cast<size_t>(end);
    }
    b = std::min(b, n);
    e = std::min(e, n);
    // b and e are cut to the text even when the result is false; getTextFormat() uses b in that
    // case.
    return b < e;
}
}  // namespace

TextField::TextField() : fonts_(&FontRegistry::shared()) {
    // The lowest priority lets other listeners run first, so one of them can prevent the default
    // and stop the edit; both handlers check for that.
    addEventListener(KeyboardEvent::KEY_DOWN, [this](Event& e) { onKeyDown(e); }, false, INT_MIN);
    addEventListener(TextEvent::TEXT_INPUT, [this](Event& e) { onTextInput(e); }, false, INT_MIN);
    // The caret shows only while the field has the focus.
    for (const char* type : {FocusEvent::FOCUS_IN, FocusEvent::FOCUS_OUT})
        addEventListener(type, [this](Event& e) {
            if (e.target() == this) changed();
        });
    addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) {
        auto* m = e.as<MouseEvent>();
        if (m && type_ == TextFieldType::Input && e.target() == this) {
            // The press is in box coordinates while layout lines are unscrolled, so the shift is
            // added: with a shift of 30, a press at y 5 looks up y 35.
            caret_ = layout().indexAt(m->localX, m->localY + scrollShift());
            changed();
        }
    });
}

TextField::~TextField() = default;

std::string TextField::text() const { return u32ToUtf8(content_.chars); }

void TextField::setText(const std::string& utf8) {
    content_ = {};
    content_.append(plain(utf8), defaultFormat_);
    // Once the text is replaced, the stored markup no longer describes it: htmlText() must write
    // fresh markup and setStyleSheet() must not parse the old one over the new text.
    htmlSource_.reset();
    // The new text may be shorter, and insertTyped() reads the format at caret_ - 1, so the caret
    // may not stay beyond the end.
    caret_ = std::min(caret_, content_.size());
    changed();
}

std::string TextField::htmlText() const {
    if (sheet_ && htmlSource_) return *htmlSource_;
    return HtmlText::write(content_);
}

void TextField::setHtmlText(const std::string& html) {
    content_ = HtmlText::parse(html, defaultFormat_, sheet_.get());
    // Kept even when no sheet is set, so that a sheet given later can style the same markup.
    htmlSource_ = html;
    caret_ = std::min(caret_, content_.size());
    changed();
}

void TextField::appendText(const std::string& utf8) {
    size_t at = content_.size();
    content_.append(plain(utf8), defaultFormat_);
    htmlSource_.reset();
    // Only the tail is new, so the lines of the paragraphs before it are reused.
    changedFrom(at);
}

void TextField::replaceText(int begin, int end, const std::string& utf8) {
    size_t n = content_.size();
    size_t b = std::min(static_cast<size_t>(std::max(begin, 0)), n);
    // The end is never below b, so a reversed range removes nothing: (4, 2) in ten characters
    // inserts at 4.
    size_t e = std::clamp(static_cast<size_t>(std::max(end, 0)), b, n);
    content_.erase(b, e);
    std::u32string text = plain(utf8);
    content_.insert(b, text, defaultFormat_);
    htmlSource_.reset();
    // A caret at or after the range moves with its text, and one inside goes to the end of the new
    // text. Replacing [2, 5) by one character takes a caret from 7 to 5 and from 4 to 3, and
    // leaves one at 2 alone.
    if (caret_ >= e) caret_ = caret_ - (e - b) + text.size();
    else if (caret_ > b) caret_ = b + text.size();
    changedFrom(b);
}

// Nothing is laid out again, because the characters already present carry their own formats.
void TextField::setDefaultTextFormat(const TextFormat& format) { defaultFormat_ = format; }

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    size_t b = 0, e = 0;
    // An empty range returns before the markup is dropped, so such a call leaves the field as it
    // was.
    if (!range(begin, end, content_.size(), b, e)) return;
    content_.formats.merge(b, e, format);
    htmlSource_.reset();
    changedFrom(b);
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    size_t b = 0, e = 0;
    if (!range(begin, end, content_.size(), b, e)) {
        // In ten characters, (5, 5) reads character 4 and (0, 0) reads character 0; a range past
        // the end reads the last one.
        if (content_.empty()) return defaultFormat_;
        // An empty range inside the text reads the character before it.
        size_t at = std::min(b > 0 ? b - 1 : 0, content_.size() - 1);
        return content_.formats[at];
    }
    return content_.formats.common(b, e);
}

void TextField::setStyleSheet(std::shared_ptr<StyleSheet> sheet) {
    sheet_ = std::move(sheet);
    if (htmlSource_) {
        // Copied first because setHtmlText() assigns htmlSource_, the very string it would
        // otherwise be reading by reference.
        std::string html = *htmlSource_;
        setHtmlText(html);
    }
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
    autoSize_ = mode;
    changed();
}
void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    changed();
}
void TextField::setMultiline(bool v) {
    multiline_ = v;
    changed();
}
// With autoSize on and wordWrap off, changed() fits the width to the text again, so the value set
// here serves only as the starting width of that fit.
void TextField::setWidth(double w) {
    width_ = std::max(0.0, w);
    changed();
}
// Any autoSize mode replaces this height with that of the text before the call returns.
void TextField::setHeight(double h) {
    height_ = std::max(0.0, h);
    changed();
}
void TextField::setBorder(bool v) {
    border_ = v;
    changed();
}
void TextField::setBorderColor(uint32_t rgb) {
    // Only the low 24 bits are kept: 0xFF112233 becomes 0x112233.
    borderColor_ = rgb & 0xFFFFFF;
    changed();
}
void TextField::setBackground(bool v) {
    background_ = v;
    changed();
}
void TextField::setBackgroundColor(uint32_t rgb) {
    backgroundColor_ = rgb & 0xFFFFFF;
    changed();
}
void TextField::setEmbedFonts(bool v) {
    embedFonts_ = v;
    changed();
}
void TextField::setType(TextFieldType t) {
    type_ = t;
    // The field can be reached with Tab only while the user can type in it.
    setTabEnabled(t == TextFieldType::Input);
    changed();
}
void TextField::setCaretIndex(int index) {
    // Cut to 0..length at both ends; the Right key relies on this when the caret is already at the
    // end.
    caret_ = std::min(static_cast<size_t>(std::max(index, 0)), content_.size());
    changed();
}
void TextField::setFontRegistry(FontRegistry* fonts) {
    // Null selects the shared registry, so layout() can dereference fonts_ without a check. The
    // pointer is not owned here.
    fonts_ = fonts ? fonts : &FontRegistry::shared();
    changed();
}

// Three states are possible: no layout (build it all), a layout with a stale index (redo from
// there), or a layout with staleFrom_ at SIZE_MAX (use as is). The members are mutable so that
// const queries can fill them. A later change may replace the lines, so don't hold the reference
// across one.
const TextLayout& TextField::layout() const {
    if (layout_ && staleFrom_ != SIZE_MAX)
        layout_->relayoutFrom(content_, *fonts_, embedFonts_, width_, wordWrap_, staleFrom_);
    staleFrom_ = SIZE_MAX;
    if (!layout_) layout_ = TextLayout::build(content_, *fonts_, embedFonts_, width_, wordWrap_);
    return *layout_;
}

int TextField::maxScrollV() const {
    const auto& lines = layout().lines();
    if (lines.empty()) return 1;
    // The first line whose top lies low enough for the last line to end inside the box.
    const double lowest = lines.back().bottom() - (height_ - 2 * TextLayout::kGutter);
    auto it = std::lower_bound(lines.begin(), lines.end(), lowest,
                               [](const LaidLine& l, double top) { return l.top < top; });
    // When the last line alone is taller than the box the search runs off the end; the cap then
    // leaves that last line as the top one.
    return static_cast<int>(std::min<ptrdiff_t>(it - lines.begin(), ptrdiff_t(lines.size()) - 1)) + 1;
}

// Clamped on reading too, so firstLineInView() is a valid index whenever there are lines.
int TextField::scrollV() const { return std::clamp(scrollV_, 1, maxScrollV()); }

void TextField::setScrollV(int line) {
    int before = scrollV();
    scrollV_ = std::clamp(line, 1, maxScrollV());
    // Compares the positions in effect, so asking to scroll past an end already reached causes no
    // redraw.
    if (scrollV_ != before) repaint();
}

int TextField::bottomScrollV() const {
    const auto& lines = layout().lines();
    if (lines.empty()) return 1;
    const size_t first = firstLineInView();
    const double limit = lines[first].top + (height_ - 2 * TextLayout::kGutter);
    // Finds the first line that ends below the box; its index, counted from 0, equals the number,
    // counted from 1, of the line before it.
    auto it = std::upper_bound(lines.begin() + static_cast<ptrdiff_t>(first), lines.end(), limit,
                               [](double bottom, const LaidLine& l) { return bottom < l.bottom(); });
    // The top line counts even when it is too tall to fit, so the result is never less than
    // scrollV().
    return static_cast<int>(std::max<ptrdiff_t>(it - lines.begin(), ptrdiff_t(first) + 1));
}

size_t TextField::firstLineInView() const { return static_cast<size_t>(scrollV() - 1); }

// Subtracting this from a layout y gives the y in the box, which puts the top line in view at the
// gutter. It is 0 when the text is not scrolled.
double TextField::scrollShift() const {
    const auto& lines = layout().lines();
    return lines.empty() ? 0 : lines[firstLineInView()].top - TextLayout::kGutter;
}

double TextField::textWidth() const { return layout().textWidth(); }
double TextField::textHeight() const { return layout().textHeight(); }
int TextField::numLines() const { return static_cast<int>(layout().lines().size()); }

void TextField::changed(bool) {
    // The order matters: the old layout goes first because applyAutoSize() measures the text, and
    // the scroll range is checked last because it depends on the height just fitted.
    layout_.reset();
    staleFrom_ = SIZE_MAX;
    ++version_;
    applyAutoSize();
    keepScrollInRange();
    DisplayObject::markChanged();
}

void TextField::keepScrollInRange() {
    // Only a scrolled field needs its layout at once to know how far it may still scroll.
    if (scrollV_ > 1) scrollV_ = std::min(scrollV_, maxScrollV());
}

void TextField::changedFrom(size_t index) {
    // Several edits may come before the next layout, so the lowest index wins: edits at 40 and
    // then 12 leave 12. Without a layout there is nothing to mark, as the next one is built whole.
    if (layout_) staleFrom_ = std::min(staleFrom_, index);
    ++version_;
    applyAutoSize();
    keepScrollInRange();
    DisplayObject::markChanged();
}

void TextField::repaint() {
    ++version_;
    DisplayObject::markChanged();
}

void TextField::applyAutoSize() {
    if (autoSize_ == TextFieldAutoSize::None) return;
    const TextLayout& l = layout();
    height_ = l.textHeight() + 2 * TextLayout::kGutter;
    // Wrapped lines were broken to fit width_, so the width stays an input and only the height
    // follows.
    if (wordWrap_) return;
    double newWidth = l.textWidth() + 2 * TextLayout::kGutter;
    // Shrinking from 100 to 60 gives 40: Right moves x by 40, Center by 20, and Left leaves it.
    double delta = width_ - newWidth;
    if (autoSize_ == TextFieldAutoSize::Center) setX(x() + delta / 2);
    else if (autoSize_ == TextFieldAutoSize::Right) setX(x() + delta);
    width_ = newWidth;
    // Without wrapping, the line breaks don't depend on the width, so moving the glyphs for the
    // new width is enough.
    layout_->align(width_);
}

// Reads the set from left to right, and the last entry that matches decides. For "a-z^q", 'q' is
// first allowed by a-z, then refused after '^' turns to excluding.
bool TextField::allowsTyped(char32_t cp) const {
    if (!restrict_) return true;
    const std::u32string r = utf8ToU32(*restrict_);
    if (r.empty()) return false;  // an empty set lets nothing through
    bool include = true;
    // A set that starts with '^' begins from everything allowed: in "^0-9", 'x' matches nothing
    // and stays allowed, while '5' is refused.
    bool allowed = r[0] == U'^';
    for (size_t i = 0; i < r.size(); ++i) {
        char32_t c = r[i];
        if (c == U'^') {
            include = !include;
            continue;
        }
        // A backslash makes the next character literal, so '^' and '-' can be listed; one at the
        // very end stands for itself.
        if (c == U'\\' && i + 1 < r.size()) c = r[++i];
        char32_t last = c;
        // A dash makes a range only with a character after it; in "a-" it is read on the next pass
        // as a plain dash.
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            last = r[i + 2];
            if (last == U'\\' && i + 3 < r.size()) {
                // The end of a range may be escaped as well, which takes one more step of i.
                last = r[i + 3];
                ++i;
            }
            i += 2;
        }
        if (cp >= c && cp <= last) allowed = include;
    }
    return allowed;
}

bool TextField::hasFocus() const {
    Stage* s = stage();
    return s && s->focus().get() == this;
}

void TextField::userChanged() {
    Event change(Event::CHANGE, true);
    dispatchEvent(change);
}

void TextField::insertTyped(const std::u32string& typed) {
    std::u32string text;
    for (char32_t c : typed) {
        if (c == U'\r') c = U'\n';
        // A line break passes only in a multiline field; other control characters, tab included,
        // are dropped.
        if (c == U'\n' ? !multiline_ : (c < 0x20 || c == 0x7F)) continue;
        // Line breaks are not checked against the restrict set; multiline_ alone decides about
        // them.
        if (c != U'\n' && !allowsTyped(c)) continue;
        text.push_back(c);
    }
    if (maxChars_ > 0) {
        // A text set by code may already exceed the limit, and room is then 0 rather than a
        // wrapped unsigned difference. With a limit of 10 and 8 characters present, typing 5 keeps
        // 2.
        size_t room = static_cast<size_t>(maxChars_) > content_.size() ? maxChars_ - content_.size() : 0;
        if (text.size() > room) text.resize(room);
    }
    // When the filters leave nothing, no CHANGE is sent.
    if (text.empty()) return;
    // Typed text continues the format of the character before the caret.
    TextFormat f = caret_ > 0 ? content_.formats[caret_ - 1] : (content_.empty() ? defaultFormat_ : content_.formats[0]);
    // f is a copy taken beforehand, because the insertion alters the runs it was read from.
    content_.insert(caret_, text, f);
    caret_ += text.size();
    htmlSource_.reset();
    changed();
    // Sent last, so listeners read the new text and caret.
    userChanged();
}

void TextField::onTextInput(Event& e) {
    if (type_ != TextFieldType::Input || e.target() != this || e.isDefaultPrevented()) return;
    if (auto* t = e.as<TextEvent>()) insertTyped(utf8ToU32(t->text));
}

void TextField::onKeyDown(Event& e) {
    auto* k = e.as<KeyboardEvent>();
    if (!k || type_ != TextFieldType::Input || e.target() != this || e.isDefaultPrevented()) return;
    // Edits send CHANGE, and only when a character was really removed or added; caret moves send
    // none.
    switch (k->keyCode) {
        case kBackspace:
            if (caret_ > 0) {
                content_.erase(caret_ - 1, caret_);
                --caret_;
                htmlSource_.reset();
                changed();
                userChanged();
            }
            break;
        case kDelete:
            if (caret_ < content_.size()) {
                content_.erase(caret_, caret_ + 1);
                htmlSource_.reset();
                changed();
                userChanged();
            }
            break;
        case kLeft:
            if (caret_ > 0) setCaretIndex(static_cast<int>(caret_) - 1);
            break;
        case kRight:
            setCaretIndex(static_cast<int>(caret_) + 1);
            break;
        case kHome:
            setCaretIndex(0);
            break;
        case kEnd:
            setCaretIndex(length());
            break;
        case kEnter:
            // Goes through insertTyped() so that maxChars_ and the CHANGE event apply to Enter as
            // well.
            if (multiline_) insertTyped(U"\n");
            break;
        default:
            break;
    }
}

Rectangle TextField::localContentBounds() const { return {0, 0, width_, height_}; }

// The whole box is hit, including parts with no text or background.
bool TextField::hitTestLocal(Point local) const { return localContentBounds().contains(local.x, local.y); }

// Draws from back to front: background, border, text, caret.
void TextField::paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const {
    if (background_ || border_) {
        Graphics g;
        if (background_) {
            g.beginFill(backgroundColor_);
            g.drawRect(0, 0, width_, height_);
            g.endFill();
        }
        if (border_) {
            // Four one-pixel bars just inside the box.
            g.beginFill(borderColor_);
            g.drawRect(0, 0, width_, 1);
            g.drawRect(0, height_ - 1, width_, 1);
            // The side bars leave out the corner pixels, which the top and bottom bars already
            // cover.
            g.drawRect(0, 1, 1, height_ - 2);
            g.drawRect(width_ - 1, 1, 1, height_ - 2);
            g.endFill();
        }
        g.render(target, toTarget, alpha, clip);
    }
    const TextLayout& l = layout();
    // Only the lines from the top line in view down to the box's bottom edge are drawn.
    TextPainter::LineRange inView{firstLineInView(), 0, scrollShift()};
    const double bottom = height_ + inView.shiftY;
    // Stops at the first line starting at or below the bottom edge, so a line cut by that edge is
    // still painted.
    inView.end = static_cast<size_t>(
        std::lower_bound(l.lines().begin() + static_cast<ptrdiff_t>(inView.first), l.lines().end(), bottom,
                         [](const LaidLine& line, double y) { return line.top < y; }) -
        l.lines().begin());
    TextPainter::paint(l, target, toTarget, alpha, localContentBounds(), clip, inView);
    // An empty text still has one line in the layout, so an empty focused field shows its caret.
    if (type_ != TextFieldType::Input || !hasFocus() || l.lines().empty()) return;
    const size_t caretLine = l.lineOf(caret_);
    if (caretLine >= inView.first && caretLine < inView.end) {
        const LaidLine& line = l.lines()[caretLine];
        // Takes the character before the caret, or the first one at index 0, so the caret has the
        // colour that typed text will get.
        TextFormat f = getTextFormat(static_cast<int>(caret_ > 0 ? caret_ - 1 : 0), static_cast<int>(caret_ > 0 ? caret_ : 1));
        Graphics caret;
        caret.beginFill(f.resolved().color.value_or(0));
        // Held one pixel inside the right edge, so it stays visible when the text reaches or
        // passes the box.
        caret.drawRect(std::min(l.caretX(caret_), width_ - 1), line.top - inView.shiftY, 1, line.ascent + line.descent);
        caret.endFill();
        // The caret's line may be only partly in view, so the caret is clipped to the box as well
        // as to the given clip.
        Rectangle box = toTarget.transformRect(localContentBounds());
        if (clip) box = box.intersection(*clip);
        caret.render(target, toTarget, alpha, &box);
    }
}

}  // namespace rt
