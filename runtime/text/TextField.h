#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/StyledText.h"
#include "runtime/text/TextFormat.h"
#include "runtime/text/TextLayout.h"

namespace rt {

enum class TextFieldAutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

// A box of formatted text. Its size is its own (100 x 100 at first), not a scale: setWidth and
// setHeight here change the box. With autoSize the box follows the laid-out text: its height
// always, its width too when wordWrap is off, keeping the left edge, the centre or the right edge.
//
// Input fields take the focus when pressed, insert typed text (TEXT_INPUT) at the caret and
// handle Backspace, Delete, arrows, Home, End and Enter (a line break when multiline); every
// change by the user sends CHANGE. Changes made by code send nothing.
//
// Line breaks read back as '\n'; "\r\n" and "\r" are taken as '\n'.
class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    std::string text() const;
    void setText(const std::string& utf8);
    // Markup written from the current text and formats; with a style sheet, the markup last set.
    std::string htmlText() const;
    void setHtmlText(const std::string& html);
    void appendText(const std::string& utf8);
    // Replaces characters [begin, end) with text in the default format.
    void replaceText(int begin, int end, const std::string& utf8);
    int length() const { return static_cast<int>(content_.size()); }

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    // Applies to text set or typed afterwards.
    void setDefaultTextFormat(const TextFormat& format);
    // Sets the fields the format sets on characters [begin, end): begin -1 means the whole text,
    // end -1 the one character at begin. The range is cut to the text.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // The fields that are the same on all of [begin, end) (same conventions); the default format
    // for an empty text.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    const StyledText& styledText() const { return content_; }

    const std::shared_ptr<StyleSheet>& styleSheet() const { return sheet_; }
    // Markup set afterwards (and the markup already set) is styled by the sheet.
    void setStyleSheet(std::shared_ptr<StyleSheet> sheet);

    TextFieldAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextFieldAutoSize mode);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);

    // The box in local coordinates (before scale).
    double width() const override { return width_; }
    double height() const override { return height_; }
    void setWidth(double w) override;
    void setHeight(double h) override;
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    const TextLayout& layout() const;

    // Vertical scrolling, in lines counted from 1. scrollV is the top line in view; maxScrollV
    // the highest top line there can be (the last line then stands at the bottom of the box);
    // bottomScrollV the last line wholly in view. Setting scrollV keeps it within
    // 1..maxScrollV, and a change that leaves fewer lines to scroll brings it back. Only the lines in view
    // are drawn, so a long text costs no more to draw than a short one.
    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;

    bool border() const { return border_; }
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);
    bool background() const { return background_; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    // Use fonts registered as embedded (falling back to device fonts for other families).
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v);
    // "normal" or "advanced"; both draw anti-aliased glyphs.
    const std::string& antiAliasType() const { return antiAliasType_; }
    void setAntiAliasType(const std::string& v) { antiAliasType_ = v; }

    TextFieldType type() const { return type_; }
    void setType(TextFieldType t);
    // 0: no limit on typed text.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    // Characters the user may type: "a-z0-9", "^0-9" (all but digits), "\\-" for a dash;
    // none means any character, an empty text none at all.
    const std::optional<std::string>& restrict() const { return restrict_; }
    void setRestrict(std::optional<std::string> chars) { restrict_ = std::move(chars); }
    bool allowsTyped(char32_t cp) const;
    int caretIndex() const { return static_cast<int>(caret_); }
    void setCaretIndex(int index);

    // Fonts come from the shared registry unless another is given (tests use their own).
    void setFontRegistry(FontRegistry* fonts);

    void paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const override;
    Rectangle localContentBounds() const override;
    bool hitTestLocal(Point local) const override;
    uint64_t contentVersion() const override { return version_; }
    bool focusOnPress() const override { return type_ == TextFieldType::Input; }

private:
    void changed(bool reparse = false);
    // The text before `index` did not change: the layout is redone from there on only.
    void changedFrom(size_t index);
    // A change that leaves fewer lines to scroll brings scrollV back within range.
    void keepScrollInRange();
    // Only what shows changed (the scroll position), not the text or its layout.
    void repaint();
    // The first line in view, counted from 0, and how far the lines are moved up to show it.
    size_t firstLineInView() const;
    double scrollShift() const;
    void applyAutoSize();
    void insertTyped(const std::u32string& text);
    void onKeyDown(Event& e);
    void onTextInput(Event& e);
    bool hasFocus() const;
    void userChanged();

    StyledText content_;
    TextFormat defaultFormat_;
    std::shared_ptr<StyleSheet> sheet_;
    std::optional<std::string> htmlSource_;  // the markup the text came from, while unchanged
    mutable std::optional<TextLayout> layout_;
    mutable size_t staleFrom_ = SIZE_MAX;  // the layout holds for the text before this index
    int scrollV_ = 1;
    FontRegistry* fonts_;
    double width_ = 100, height_ = 100;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
    bool wordWrap_ = false, multiline_ = false;
    bool border_ = false, background_ = false;
    uint32_t borderColor_ = 0x000000, backgroundColor_ = 0xFFFFFF;
    bool selectable_ = true, embedFonts_ = false;
    std::string antiAliasType_ = "normal";
    TextFieldType type_ = TextFieldType::Dynamic;
    int maxChars_ = 0;
    std::optional<std::string> restrict_;
    size_t caret_ = 0;
    uint64_t version_ = 1;
};

}  // namespace rt
