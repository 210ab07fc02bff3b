/*
 * Turns HTML-like markup into styled text and writes styled text back as markup. Parsing is one
 * pass: readTag and readEntity recognise what starts at '<' or '&', everything else gathers as
 * plain text, and handle changes the current format that later text receives. Opening a tag saves
 * that format on a stack and closing it restores it, so nesting needs no tree. Paragraphs become
 * line breaks between lines, and write reverses this with one paragraph per line and one group of
 * nested tags per format run.
 */
#include "runtime/text/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "runtime/text/StyleSheet.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {
std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
}

size_t readEntity(const std::string& html, size_t pos, char32_t& cp);

// Attribute values carry entities too ("a.php?x=1&amp;y=2").
std::string decodeEntities(const std::string& value) {
    if (value.find('&') == std::string::npos) return value;
    std::string out;
    for (size_t i = 0; i < value.size();) {
        char32_t cp = 0;
        // A length of 0 means the '&' starts no entity, so it is copied as it stands: "a&b" stays
        // "a&b".
        size_t len = value[i] == '&' ? readEntity(value, i, cp) : 0;
        if (len) {
            appendUtf8(out, cp);
            i += len;
        } else {
            out.push_back(value[i++]);
        }
    }
    return out;
}

// Comments are given the name "!--" and declarations "!". Neither is a tag handle knows, so both
// vanish from the text.
struct Tag {
    std::string name;  // lower case, without the '/'
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;  // names in lower case
};

// A tag (not a comment) is at most this long; a longer one is kept as text. Without a bound,
// text full of "<" that never closes would be scanned to its end once per "<".
constexpr size_t kMaxTagLength = 4096;

// Where c first occurs in html[from, limit), or npos.
size_t findBefore(const std::string& html, char c, size_t from, size_t limit) {
    if (from >= limit) return std::string::npos;
    size_t at = std::string_view(html).substr(from, limit - from).find(c);
    return at == std::string_view::npos ? std::string::npos : from + at;
}

// Reads a tag starting at html[pos] == '<'. Gives the position after '>' or npos when the text
// there is not a tag (then it is kept as text). `lastCommentEnd` is where the last "-->" of the
// whole text starts (npos for none), so that unclosed comments fail without a search.
size_t readTag(const std::string& html, size_t pos, Tag& tag, size_t lastCommentEnd) {
    size_t i = pos + 1;
    if (i >= html.size()) return std::string::npos;
    if (html.compare(i, 3, "!--") == 0) {
        // The opening and closing marks may not share dashes, so the end has to lie at or past i +
        // 3. When the last "-->" does, the search below is sure to find one. Comments are exempt
        // from kMaxTagLength.
        if (lastCommentEnd == std::string::npos || lastCommentEnd < i + 3) return std::string::npos;
        size_t end = html.find("-->", i + 3);
        tag.name = "!--";
        return end + 3;
    }
    const size_t limit = std::min(html.size(), pos + kMaxTagLength);
    // No '>' within reach: not a tag, whatever follows (the usual case for a stray "<").
    if (findBefore(html, '>', i, limit) == std::string::npos) return std::string::npos;
    if (html[i] == '!' || html[i] == '?') {
        size_t end = findBefore(html, '>', i, limit);
        if (end == std::string::npos) return std::string::npos;
        tag.name = "!";
        return end + 1;
    }
    if (html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    // A letter must follow '<' or '</', so "a < b > c" and "<3" remain text.
    if (i >= limit || !std::isalpha(static_cast<unsigned char>(html[i]))) return std::string::npos;
    size_t start = i;
    while (i < limit && isNameChar(html[i])) ++i;
    tag.name = lower(html.substr(start, i - start));
    while (i < limit) {
        while (i < limit && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
        if (i >= limit) return std::string::npos;
        if (html[i] == '>') return i + 1;
        // A '/' is no name character, so "<br/>" reads as the name "br" and then this mark.
        if (html[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        size_t nameStart = i;
        while (i < limit && isNameChar(html[i])) ++i;
        if (i == nameStart) {
            ++i;  // a stray character inside the tag: skip it
            continue;
        }
        std::string name = lower(html.substr(nameStart, i - nameStart));
        while (i < limit && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
        std::string value;
        if (i < limit && html[i] == '=') {
            ++i;
            while (i < limit && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
            if (i < limit && (html[i] == '"' || html[i] == '\'')) {
                char q = html[i++];
                // A '>' inside quotes belongs to the value. If the quote does not close within the
                // limit, the '<' is kept as text after all.
                size_t end = findBefore(html, q, i, limit);
                if (end == std::string::npos) return std::string::npos;
                value = html.substr(i, end - i);
                i = end + 1;
            } else {
                // An unquoted value runs to the next blank or '>', so the slashes of a path stay
                // part of it.
                size_t vs = i;
                while (i < limit && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>') ++i;
                value = html.substr(vs, i - vs);
            }
        }
        // An attribute without '=' is stored with an empty value, and a repeated one keeps its
        // last value.
        tag.attributes[name] = decodeEntities(value);
    }
    return std::string::npos;
}

// Decodes the entity at html[pos] == '&'; gives the length read, 0 when it is no entity.
size_t readEntity(const std::string& html, size_t pos, char32_t& cp) {
    size_t semi = html.find(';', pos);
    // The distance limit leaves room for a body of up to 11 characters; a ';' further on belongs
    // to ordinary text.
    if (semi == std::string::npos || semi - pos > 12) return 0;
    std::string body = html.substr(pos + 1, semi - pos - 1);
    if (body.empty()) return 0;
    if (body[0] == '#') {
        bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        // For "&#65;" the body is "#65", the digits are "65", cp becomes 'A' and the length
        // returned is 5.
        std::string digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        // Checked by hand because strtoul would also accept a sign or blanks, and would stop
        // quietly at a wrong character.
        for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
                return 0;
        unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        // Zero, surrogates and values past the end of Unicode are no characters to store, so
        // U+FFFD takes their place. A number too large for strtoul comes back as its maximum and
        // ends up here too.
        cp = (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) ? 0xFFFD : static_cast<char32_t>(v);
        return semi - pos + 1;
    }
    static const std::map<std::string, char32_t> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
    };
    // Names match in any case, so "&AMP;" works like "&amp;".
    auto it = named.find(lower(body));
    if (it == named.end()) return 0;
    cp = it->second;
    return semi - pos + 1;
}

// Holds the state of one parse: current_ is the format the next text gets, and stack_ holds, for
// each open tag, the format to return to. The result is moved out at the end of run, so a parser
// serves one text.
class Parser {
public:
    Parser(const TextFormat& base, const StyleSheet* sheet) : sheet_(sheet) { current_ = base; }

    StyledText run(const std::string& html) {
        size_t i = 0;
        const size_t lastCommentEnd = html.rfind("-->");
        // Bytes collect here so that a UTF-8 sequence is converted whole, not byte by byte. They
        // must be flushed before a tag is handled, or they would get the format that follows it,
        // and before an entity, or the order would change.
        std::string pendingText;
        auto flush = [&] {
            if (pendingText.empty()) return;
            addText(utf8ToU32(pendingText));
            pendingText.clear();
        };
        while (i < html.size()) {
            char c = html[i];
            if (c == '<') {
                Tag tag;
                size_t next = readTag(html, i, tag, lastCommentEnd);
                if (next != std::string::npos) {
                    flush();
                    handle(tag);
                    i = next;
                    continue;
                }
            } else if (c == '&') {
                char32_t cp = 0;
                size_t len = readEntity(html, i, cp);
                if (len) {
                    flush();
                    addText(std::u32string(1, cp));
                    i += len;
                    continue;
                }
            } else if (c == '\r') {
                flush();
                addText(U"\n");
                // "\r\n" and a lone "\r" both become one line break.
                i += (i + 1 < html.size() && html[i + 1] == '\n') ? 2 : 1;
                continue;
            }
            // A '<' that opens no tag and a '&' that opens no entity also arrive here and are kept
            // as text.
            pendingText.push_back(c);
            ++i;
        }
        flush();
        return std::move(out_);
    }

private:
    void addText(const std::u32string& text) {
        // A break owed by a closed paragraph is written once something follows, so "<p>a</p>"
        // gives "a" without a line break at its end.
        if (pendingBreak_) {
            out_.append(U"\n", current_);
            pendingBreak_ = false;
        }
        out_.append(text, current_);
    }

    // Must run before the tag changes current_, since the saved copy is what the closing tag
    // restores.
    void push(const std::string& name) {
        stack_.push_back({name, current_});
        ++openCount_[name];
    }

    void styled(const std::string& tag, const Tag& t) {
        if (!sheet_) return;
        auto cls = t.attributes.find("class");
        current_.merge(sheet_->formatFor(tag, cls == t.attributes.end() ? "" : cls->second));
    }

    std::string attr(const Tag& t, const char* name) const {
        auto it = t.attributes.find(name);
        return it == t.attributes.end() ? "" : it->second;
    }
    bool hasAttr(const Tag& t, const char* name) const { return t.attributes.count(name) != 0; }

    void handle(const Tag& t) {
        const std::string& n = t.name;
        if (t.closing) {
            // Set even when no such tag is open, so a stray "</p>" still ends the line.
            if (n == "p" || n == "li") pendingBreak_ = true;
            // Only a tag that is open is searched for, so stray closing tags cost nothing.
            if (openCount_[n] == 0) return;
            // Searches from the innermost tag outwards and closes all tags opened inside the
            // match: in "<b><i>x</b>y" the "</b>" ends the italic as well, and y is plain.
            for (size_t k = stack_.size(); k-- > 0;) {
                if (stack_[k].name == n) {
                    current_ = stack_[k].saved;
                    // The counts must follow stack_ exactly, since they decide whether a closing
                    // tag is searched for.
                    for (size_t j = k; j < stack_.size(); ++j) --openCount_[stack_[j].name];
                    stack_.resize(k);
                    break;
                }
            }
            return;
        }
        if (n == "br") {
            addText(U"\n");
            return;
        }
        if (n == "p" || n == "li") {
            // Starts a new line unless the text is empty or already at a line start.
            // "<p>a</p><p>b</p>" gives "a\nb"; an empty paragraph between the two adds its own
            // break and gives "a\n\nb". The break is added before push, so it has the format
            // outside the new paragraph.
            if (pendingBreak_ || (!out_.empty() && out_.chars.back() != U'\n')) {
                out_.append(U"\n", current_);
                pendingBreak_ = false;
            }
        }
        static const char* known[] = {"p", "li", "font", "b", "i", "u", "span", "a", "textformat"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return n == k; }) == std::end(known))
            return;  // unknown tags are dropped, their content kept
        // Nothing would close such a tag, so its format would last to the end of the text. "<p/>"
        // has still begun a new line above.
        if (t.selfClosing) return;
        push(n);
        // The sheet comes first so that the tag's own attributes, applied below, win over it.
        styled(n, t);
        if (n == "p") {
            if (auto a = parseTextAlign(attr(t, "align")); a) current_.align = a;
        } else if (n == "font") {
            if (hasAttr(t, "face")) current_.font = attr(t, "face");
            std::string size = attr(t, "size");
            if (!size.empty()) {
                char* end = nullptr;
                double v = std::strtod(size.c_str(), &end);
                if (end != size.c_str() && std::isfinite(v)) {
                    // A sign makes the size relative: with a current size of 12, "+2" gives 14 and
                    // "-3" gives 9. Without a current size the default one is the base. Results of
                    // 0 or less are ignored.
                    if (size[0] == '+' || size[0] == '-') v += current_.size.value_or(TextFormat::defaults().size.value());
                    if (v > 0) current_.size = v;
                }
            }
            uint32_t rgb = 0;
            // A colour that cannot be read leaves the one in force.
            if (parseCssColor(attr(t, "color"), rgb)) current_.color = rgb;
        } else if (n == "b") {
            current_.bold = true;
        } else if (n == "i") {
            current_.italic = true;
        } else if (n == "u") {
            current_.underline = true;
        } else if (n == "a") {
            // Without an href the url becomes empty, and write makes no link for an empty url.
            current_.url = attr(t, "href");
        } else if (n == "textformat") {
            std::string leading = attr(t, "leading");
            double v = leading.empty() ? 0 : std::strtod(leading.c_str(), nullptr);
            if (!leading.empty() && std::isfinite(v)) current_.leading = v;
        }
    }

    struct Open {
        std::string name;
        TextFormat saved;
    };
    const StyleSheet* sheet_;
    TextFormat current_;
    std::vector<Open> stack_;
    std::map<std::string, size_t> openCount_;  // entries of stack_ by tag name
    StyledText out_;
    bool pendingBreak_ = false;
};

// The shortest text that reads back as exactly the same number.
std::string number(double v) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    // The shortest form of a double takes at most 24 characters.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string colorText(uint32_t rgb) {
    char buf[16];
    // The mask drops bits above the 24 colour bits, which keeps the text at six digits: 0xFF gives
    // "#0000FF".
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFF);
    return buf;
}
}  // namespace

StyledText HtmlText::parse(const std::string& html, const TextFormat& base, const StyleSheet* sheet) {
    return Parser(base, sheet).run(html);
}

// Works byte by byte, which is sound for UTF-8 since bytes of longer sequences are never ASCII.
// Going through the source once keeps the '&' of a replacement from being escaped again.
std::string HtmlText::escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Writes a paragraph for each line. Text ending in a line break gets a last empty paragraph, which
// parse needs to restore that break; empty text gives no markup at all.
std::string HtmlText::write(const StyledText& text) {
    std::string out;
    size_t i = 0;
    const size_t n = text.size();
    if (n == 0) return out;
    while (true) {
        size_t end = text.chars.find(U'\n', i);
        if (end == std::u32string::npos) end = n;
        // Alignment belongs to the paragraph and is taken from its first character, or from the
        // line break when the line is empty. After a final line break there is no character left
        // to ask, hence the test.
        TextAlign align = i < n ? text.formats[i].align.value_or(TextAlign::Left) : TextAlign::Left;
        out += "<p align=\"";
        out += textAlignName(align);
        out += "\">";
        size_t r = i;
        while (r < end) {
            // A stretch of one format: the rest of its run inside this paragraph.
            const FormatRuns::Run& run = text.formats.runs()[text.formats.runAt(r)];
            const TextFormat& f = run.format;
            // A run may go on past the line break, so it is cut here and its tags open again in
            // the next paragraph.
            const size_t e = std::min(run.end, end);
            // Each inner tag is added to the end of open and the front of close, which keeps the
            // nesting balanced: bold underlined red gives font, b, u and then u, b, font.
            std::string open, close;
            std::string font;
            if (f.font) font += " face=\"" + escape(*f.font) + "\"";
            if (f.size) font += " size=\"" + number(*f.size) + "\"";
            if (f.color) font += " color=\"" + colorText(*f.color) + "\"";
            if (!font.empty()) {
                open += "<font" + font + ">";
                close = "</font>" + close;
            }
            if (f.leading && *f.leading != 0) {
                // Here the sides are swapped so that textformat encloses the font tag already in
                // open.
                open = "<textformat leading=\"" + number(*f.leading) + "\">" + open;
                close += "</textformat>";
            }
            if (f.url && !f.url->empty()) {
                open += "<a href=\"" + escape(*f.url) + "\">";
                close = "</a>" + close;
            }
            if (f.bold.value_or(false)) {
                open += "<b>";
                close = "</b>" + close;
            }
            if (f.italic.value_or(false)) {
                open += "<i>";
                close = "</i>" + close;
            }
            if (f.underline.value_or(false)) {
                open += "<u>";
                close = "</u>" + close;
            }
            out += open + escape(u32ToUtf8(std::u32string_view(text.chars).substr(r, e - r))) + close;
            r = e;
        }
        out += "</p>";
        if (end >= n) break;
        // Steps over the line break itself; the next opening paragraph brings it back when parsed.
        i = end + 1;
    }
    return out;
}

}  // namespace rt
