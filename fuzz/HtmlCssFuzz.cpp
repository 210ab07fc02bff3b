// Style sheets and the HTML subset of text fields. The input is CSS text, a NUL byte and HTML
// text; without a NUL byte the whole input is read as both.
//   - Markup never fails: every character has its format.
//   - Markup written from parsed text parses back to the same characters, character formats
//     and paragraph formats (a paragraph's alignment and leading are its first character's).
//   - A text field takes the markup, with and without the sheet, and lays it out.
#include <cmath>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextField.h"
#include "runtime/text/Utf8.h"

using wobfuzz::fail;

namespace {

bool sameNumber(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

// Character fields compared character by character; alignment and leading belong to the
// paragraph, whose format is that of its first character.
bool sameCharacterFormat(const rt::TextFormat& a, const rt::TextFormat& b) {
    return a.font == b.font && sameNumber(a.size, b.size) && a.color == b.color && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.url == b.url;
}

bool sameParagraphFormat(const rt::TextFormat& a, const rt::TextFormat& b) {
    return a.align == b.align && sameNumber(a.leading, b.leading);
}

void checkComplete(const rt::StyledText& text, const char* what) {
    if (text.formats.size() != text.chars.size()) fail(std::string(what) + ": characters without their formats");
}

void checkWrittenMarkup(const rt::StyledText& first, const rt::TextFormat& base) {
    const std::string markup = rt::HtmlText::write(first);
    rt::StyledText second = rt::HtmlText::parse(markup, base);
    checkComplete(second, "written markup");
    if (second.chars != first.chars)
        fail("written markup reads back as other text:\n" + rt::u32ToUtf8(first.chars) + "\n" + markup);
    size_t paragraph = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        if (i > 0 && first.chars[i - 1] == U'\n') paragraph = i;
        // A line break's own format is not written (an empty paragraph has no format to keep).
        if (first.chars[i] == U'\n') continue;
        if (i == paragraph && !sameParagraphFormat(first.formats[i], second.formats[i]))
            fail("written markup changes the paragraph format at character " + std::to_string(i) + ":\n" + markup);
        if (!sameCharacterFormat(first.formats[i], second.formats[i]))
            fail("written markup changes the format at character " + std::to_string(i) + ":\n" + markup);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string css = cut == std::string::npos ? input : input.substr(0, cut);
    const std::string html = cut == std::string::npos ? input : input.substr(cut + 1);

    auto sheet = std::make_shared<rt::StyleSheet>();
    sheet->parseCSS(css);
    for (const std::string& name : sheet->styleNames()) {
        rt::CssStyle style = sheet->getStyle(name);
        rt::StyleSheet::transform(style);
        sheet->setStyle(name, style);
    }

    const rt::TextFormat base = rt::TextFormat::defaults();
    rt::StyledText plain = rt::HtmlText::parse(html, base);
    checkComplete(plain, "markup");
    checkWrittenMarkup(plain, base);
    checkComplete(rt::HtmlText::parse(html, base, sheet.get()), "styled markup");

    rt::TextField field;
    field.setWidth(200);
    field.setWordWrap(true);
    field.setMultiline(true);
    field.setHtmlText(html);
    field.textWidth();
    field.setHtmlText(field.htmlText());
    field.setStyleSheet(sheet);
    field.setHtmlText(html);
    field.textWidth();
    return 0;
}
