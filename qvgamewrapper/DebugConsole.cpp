/*
 * Builds the text field with the first written line and keeps it from then on. A write appends and
 * shows the field, while a click trims or hides it; a hidden field stays a child of the root, so
 * the next write has nothing to rebuild.
 */
#include "qvgamewrapper/DebugConsole.h"

#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"

namespace qvgamewrapper {

void DebugConsole::create() {
    field_ = std::make_shared<rt::TextField>();
    field_->setSelectable(false);
    field_->setMultiline(true);
    field_->setWordWrap(true);
    field_->setBackground(true);
    rt::TextFormat format;
    format.color = kTextColor;
    field_->setDefaultTextFormat(format);
    field_->setWidth(kSide);
    field_->setHeight(kSide);
    // The console lives as long as the root that holds it.
    field_->addEventListener(rt::MouseEvent::CLICK, [this](rt::Event&) { hideText(); });
    root_.addChild(field_);
}

void DebugConsole::write(const std::string& line) {
    if (!field_) create();
    rt::Trace::trace("[DEBUG] " + line);
    field_->appendText(line + "\n");
    field_->setVisible(true);
}

void DebugConsole::hideText() {
    if (!field_) return;
    // Exactly 500 characters empty and hide the field; with 501 the first 500 go and one stays
    // visible.
    if (field_->length() > kDropCharacters) {
        field_->replaceText(0, kDropCharacters, "");
    } else {
        field_->setText("");
        field_->setVisible(false);
    }
}

}  // namespace qvgamewrapper
