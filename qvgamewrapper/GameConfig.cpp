/*
 * Keeps named texts in one table shared by the whole process, filled in bulk by loadVariables or
 * singly by set, and read by get and replaceText. Storing no value erases the entry, so an erased
 * name and one that was never set look the same. replaceText works on its own copy and changes no
 * variable.
 */
#include "qvgamewrapper/GameConfig.h"

#include <map>

#include "qvgamewrapper/QVGameWrapper.h"
#include "qvgamewrapper/TextParts.h"
#include "runtime/core/Trace.h"

namespace qvgamewrapper {
namespace {

std::map<std::string, std::string, std::less<>>& variables() {
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}

}  // namespace

std::optional<std::string> GameConfig::get(std::string_view name) {
    const auto& table = variables();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

void GameConfig::set(std::string_view name, std::optional<std::string> value) {
    auto& table = variables();
    if (!value) {
        if (auto it = table.find(name); it != table.end()) table.erase(it);
        return;
    }
    table.insert_or_assign(std::string(name), std::move(*value));
}

void GameConfig::loadVariables(std::string_view varSetting) {
    auto items = splitText(varSetting, '|');
    // A single item means there was no "|". "a,1;b,2" is therefore split into two variables, while
    // in "a,1;2|b,3" the ";" stays part of the value of a.
    if (items.size() == 1) items = splitText(varSetting, ';');
    for (std::string_view item : items) {
        auto fields = splitText(item, ',');
        std::optional<std::string> value;
        if (fields.size() >= 2) value = std::string(fields[1]);
        QVGameWrapper::textDebug("Adding variable:" + std::string(fields[0]) + " with value:" + value.value_or("null"));
        set(fields[0], std::move(value));
    }
}

std::string GameConfig::replaceText(std::string_view input) {
    std::string text(input);
    for (int replaced = 0;; ++replaced) {
        const std::size_t open = text.find('{');
        if (open == std::string::npos) return text;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string::npos) return text;
        // A variable that holds its own name in braces would expand for ever.
        if (replaced >= kMaxReplacements || text.size() > kMaxTextBytes) {
            rt::Trace::trace("GameConfig.replaceText: stopped after " + std::to_string(replaced) +
                             " replacements with a text of " + std::to_string(text.size()) + " bytes");
            return text;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        // The search restarts at the beginning, so braces brought in by a value are found next. In
        // "{a{b}" the name looked up is "a{b", because the first "{" is paired with the first "}".
        text.replace(open, close - open + 1, get(name).value_or("null"));
    }
}

void GameConfig::reset() { variables().clear(); }

}  // namespace qvgamewrapper
