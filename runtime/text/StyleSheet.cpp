/*
 * Reads CSS text into named rules and turns rules into text formats. parseCSS blanks out comments,
 * cuts the source into blocks, selectors and declarations, and stores the result through setStyle;
 * faulty pieces are reported and left out. formatFor goes the other way: it looks up a tag and a
 * class with find, converts their rules with transform and merges them. Rules are kept under
 * trimmed lower-case names, with order_ listing the same names in the order they were first set,
 * so the two must change together.
 */
#include "runtime/text/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runtime/core/Trace.h"

namespace rt {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Takes off one pair of matching quotes; blanks inside them survive, and a lone quote is left
// alone.
std::string unquote(std::string v) {
    v = trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::string stripImportant(std::string v) {
    std::string l = lower(v);
    size_t p = l.rfind("!important");
    // Lowering the case byte by byte keeps the length, so a position found in l is valid in v.
    if (p != std::string::npos) v = v.substr(0, p);
    return trim(v);
}

// Blanks out comments, keeping line breaks so messages still name the right line.
std::string withoutComments(const std::string& css) {
    std::string out = css;
    size_t i = 0;
    while ((i = out.find("/*", i)) != std::string::npos) {
        size_t end = out.find("*/", i + 2);
        size_t stop = end == std::string::npos ? out.size() : end + 2;
        for (size_t k = i; k < stop; ++k)
            if (out[k] != '\n') out[k] = ' ';
        i = stop;
    }
    return out;
}

int lineAt(const std::string& text, size_t pos) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::min(pos, text.size()), '\n'));
}

// Accepts a finite number with no unit, px or pt, and both units give the bare number: "12px" and
// "12 pt" are 12, while "1.5em" fails. On failure out is left as it was.
bool parseNumber(const std::string& text, double& out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || !std::isfinite(v)) return false;
    std::string unit = lower(trim(end));
    if (!unit.empty() && unit != "px" && unit != "pt") return false;
    out = v;
    return true;
}
}  // namespace

std::string StyleSheet::camelCase(const std::string& cssName) {
    std::string out;
    bool upper = false;
    for (char c : trim(cssName)) {
        if (c == '-') {
            // A dash at the front raises no letter: "font-size" gives "fontSize", but "-a-b" gives
            // "aB".
            upper = !out.empty();
            continue;
        }
        out.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                            : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        upper = false;
    }
    return out;
}

// Goes on after a faulty block where it can, so one call may store rules and return messages too.
// New declarations are added to a rule that exists already.
std::vector<std::string> StyleSheet::parseCSS(const std::string& source) {
    std::vector<std::string> messages;
    const std::string css = withoutComments(source);
    auto report = [&](size_t pos, const std::string& what) {
        std::string m = "Style sheet error at line " + std::to_string(lineAt(css, pos)) + ": " + what;
        Trace::debug(m);
        messages.push_back(std::move(m));
    };
    size_t i = 0;
    while (i < css.size()) {
        size_t open = css.find_first_of("{}", i);
        if (open == std::string::npos) {
            if (!trim(css.substr(i)).empty()) report(i, "\"" + trim(css.substr(i)) + "\" is not followed by a '{' block");
            break;
        }
        std::string selectors = trim(css.substr(i, open - i));
        // The text before a stray '}' is dropped with it, and reading resumes behind it.
        if (css[open] == '}') {
            report(open, "unexpected '}'");
            i = open + 1;
            continue;
        }
        // Find the closing brace, skipping quoted text.
        size_t close = open + 1;
        // Braces inside quotes are part of a value and do not count.
        char quote = 0;
        bool nested = false;
        for (; close < css.size(); ++close) {
            char c = css[close];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '{') {
                // Nesting is noted but depth is not counted, so the scan still ends at the first
                // '}'. For "a{b{c:d}}" that gives one message for the nesting and a second for the
                // '}' left over.
                nested = true;
            } else if (c == '}') {
                break;
            }
        }
        // A quote that is not closed ends here too, as it hides the brace. There is no sure place
        // to resume, so reading stops.
        if (close >= css.size()) {
            report(open, "the block of \"" + selectors + "\" has no closing '}'");
            break;
        }
        // Set before the checks below so that their continue moves on to the next block.
        i = close + 1;
        if (selectors.empty()) {
            report(open, "a block without a selector");
            continue;
        }
        if (nested) {
            report(open, "nested blocks are not supported (in \"" + selectors + "\")");
            continue;
        }
        CssStyle decls;
        std::string body = css.substr(open + 1, close - open - 1);
        size_t start = 0;
        while (start <= body.size()) {
            size_t semi = start;
            // Quotes are tracked again so that a ';' inside a quoted value does not end the
            // declaration.
            char q = 0;
            for (; semi < body.size(); ++semi) {
                char c = body[semi];
                if (q) {
                    if (c == q) q = 0;
                } else if (c == '"' || c == '\'') {
                    q = c;
                } else if (c == ';') {
                    break;
                }
            }
            std::string decl = trim(body.substr(start, semi - start));
            if (!decl.empty()) {
                // The first colon divides name and value, so the value may contain more of them.
                size_t colon = decl.find(':');
                std::string name = colon == std::string::npos ? "" : trim(decl.substr(0, colon));
                if (name.empty()) {
                    report(open + 1 + start, "\"" + decl + "\" in \"" + selectors + "\" is not a property: value pair");
                } else {
                    // The "!important" mark stands outside the quotes and has to go first, or the
                    // value would not end in its quote. When a property is repeated, the last
                    // value wins.
                    decls[camelCase(name)] = unquote(stripImportant(decl.substr(colon + 1)));
                }
            }
            if (semi >= body.size()) break;
            start = semi + 1;
        }
        size_t s = 0;
        while (s <= selectors.size()) {
            size_t comma = selectors.find(',', s);
            std::string sel = trim(selectors.substr(s, comma == std::string::npos ? std::string::npos : comma - s));
            if (sel.empty()) {
                report(open, "an empty selector in \"" + selectors + "\"");
            } else {
                // Starts from what the sheet already has for the selector, so "p{color:red}"
                // followed by "p{leading:2}" keeps both. For a pseudo-class, getStyle may supply
                // the rule stored under the other spelling, which is then copied to this one.
                CssStyle merged = getStyle(sel);
                for (const auto& [k, v] : decls) merged[k] = v;
                setStyle(sel, merged);
            }
            if (comma == std::string::npos) break;
            s = comma + 1;
        }
    }
    return messages;
}

// Pseudo-class rules are written both with and without the class dot ("title:hover" and
// ".title:hover"); either spelling finds the other.
const CssStyle* StyleSheet::find(const std::string& name) const {
    std::string k = lower(trim(name));
    auto it = rules_.find(k);
    // The exact spelling has precedence. A name holding ':' cannot be empty, so reading k[0] is
    // valid.
    if (it == rules_.end() && k.find(':') != std::string::npos)
        it = rules_.find(k[0] == '.' ? k.substr(1) : "." + k);
    return it == rules_.end() ? nullptr : &it->second;
}

CssStyle StyleSheet::getStyle(const std::string& name) const {
    const CssStyle* s = find(name);
    return s ? *s : CssStyle{};
}

bool StyleSheet::hasStyle(const std::string& name) const { return find(name) != nullptr; }

// Replaces the whole style; merging is left to the caller. Setting a name again keeps its place in
// order_, and an empty name is ignored.
void StyleSheet::setStyle(const std::string& name, const CssStyle& style) {
    std::string k = lower(trim(name));
    if (k.empty()) return;
    if (!rules_.count(k)) order_.push_back(k);
    rules_[k] = style;
}

void StyleSheet::removeStyle(const std::string& name) {
    std::string k = lower(trim(name));
    // Removes the exact spelling, without the fallback find has, so hasStyle may still be true for
    // a pseudo-class stored under the other one.
    if (rules_.erase(k)) order_.erase(std::remove(order_.begin(), order_.end(), k), order_.end());
}

void StyleSheet::clear() {
    rules_.clear();
    order_.clear();
}

std::vector<std::string> StyleSheet::styleNames() const { return order_; }

// Fields whose property is absent stay unset, so merging the result leaves earlier values in
// place. A size, colour or leading that cannot be read counts as absent.
TextFormat StyleSheet::transform(const CssStyle& style) {
    TextFormat f;
    auto get = [&](const char* k) -> const std::string* {
        auto it = style.find(k);
        return it == style.end() ? nullptr : &it->second;
    };
    if (auto v = get("fontFamily")) f.font = *v;
    double n = 0;
    if (auto v = get("fontSize"); v && parseNumber(*v, n)) f.size = n;
    uint32_t rgb = 0;
    if (auto v = get("color"); v && parseCssColor(*v, rgb)) f.color = rgb;
    if (auto v = get("fontWeight")) {
        // Bold starts at 600, so "700" is bold and "400" is not. Any other word sets bold to false
        // instead of leaving it unset, which lets a class undo the bold of its tag.
        std::string w = lower(trim(*v));
        double weight = 0;
        if (w == "bold" || w == "bolder" || (parseNumber(w, weight) && weight >= 600)) f.bold = true;
        else f.bold = false;
    }
    if (auto v = get("fontStyle")) {
        std::string w = lower(trim(*v));
        f.italic = w == "italic" || w == "oblique";
    }
    // Searched for within the value, since several decorations may be listed together.
    if (auto v = get("textDecoration")) f.underline = lower(*v).find("underline") != std::string::npos;
    if (auto v = get("textAlign")) f.align = parseTextAlign(trim(*v));
    if (auto v = get("leading"); v && parseNumber(*v, n)) f.leading = n;
    return f;
}

// The class is merged after the tag and wins where both set a field: with
// "p{color:red;font-size:12}" and ".big{font-size:20}", a p of class big is red at size 20.
TextFormat StyleSheet::formatFor(const std::string& tag, const std::string& className) const {
    TextFormat f;
    if (!tag.empty())
        if (const CssStyle* s = find(tag)) f.merge(transform(*s));
    std::string cls = trim(className);
    if (!cls.empty()) {
        if (const CssStyle* s = find("." + cls)) f.merge(transform(*s));
    }
    return f;
}

// Reads "#RGB", "#RRGGBB", the same digits after "0x", or a colour name, in any case. rgb is
// written on success alone, so callers keep their value otherwise.
bool parseCssColor(const std::string& text, uint32_t& rgb) {
    std::string t = lower(trim(text));
    std::string hex;
    if (!t.empty() && t[0] == '#') hex = t.substr(1);
    else if (t.rfind("0x", 0) == 0) hex = t.substr(2);
    if (!hex.empty() || t == "#" || t == "0x") {
        // Testing every digit keeps out signs and blanks that strtoul would accept.
        if (hex.empty() || !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
            return false;
        // The short form doubles each digit: "#f80" becomes "ff8800".
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() != 6) return false;
        rgb = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        return true;
    }
    static const std::map<std::string, uint32_t> names = {
        {"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},    {"lime", 0x00FF00},   {"green", 0x008000},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},  {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
        {"fuchsia", 0xFF00FF}, {"gray", 0x808080}, {"grey", 0x808080},  {"silver", 0xC0C0C0}, {"maroon", 0x800000},
        {"olive", 0x808000}, {"navy", 0x000080},   {"purple", 0x800080}, {"teal", 0x008080},  {"orange", 0xFFA500},
        {"pink", 0xFFC0CB},
    };
    auto it = names.find(t);
    if (it == names.end()) return false;
    rgb = it->second;
    return true;
}

}  // namespace rt
