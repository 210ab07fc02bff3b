#include "engine/complexcodes/CodeText.h"

#include <algorithm>


namespace lumora {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Removes the leading run of white space when there is one, else the trailing run.
std::string trimOneRun(std::string_view piece) {
    size_t begin = 0;
    size_t end = piece.size();
    if (!piece.empty() && isSpace(piece.front())) {
        while (begin < end && isSpace(piece[begin])) ++begin;
    } else {
        while (end > begin && isSpace(piece[end - 1])) --end;
    }
    return std::string(piece.substr(begin, end - begin));
}

// For every "[" the index of the "]" that closes it, or npos when it is never closed.
std::vector<size_t> matchBrackets(std::string_view text) {
    std::vector<size_t> close(text.size(), std::string_view::npos);
    std::vector<size_t> open;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            open.push_back(i);
        } else if (text[i] == ']' && !open.empty()) {
            close[open.back()] = i;
            open.pop_back();
        }
    }
    return close;
}

}  // namespace

std::string CodeText::findCommandString(std::string_view code) {
    size_t comma = code.find(',');
    if (comma != std::string_view::npos) return std::string(code.substr(0, comma));
    if (code.empty()) return {};
    return std::string(code.substr(0, code.size() - 1));
}

std::string CodeText::findVariablesString(std::string_view code) {
    size_t comma = code.find(',');
    if (comma == std::string_view::npos) return {};
    size_t begin = comma + 1;
    size_t end = code.size() - 1;  // the closing "]" goes, whatever it is
    if (end <= begin) return {};
    return std::string(code.substr(begin, end - begin));
}

CodeText::Command CodeText::splitCommand(std::string_view command) {
    size_t open = command.find('[');
    if (open == std::string_view::npos) return {std::string(command), {}};
    std::string_view rest = command.substr(open + 1);
    size_t second = rest.find('[');
    return {std::string(command.substr(0, open)), std::string(rest.substr(0, second))};
}

std::vector<std::string> CodeText::splitVariables(std::string_view text) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    const size_t n = text.size();
    const auto close = matchBrackets(text);

    // lastGroupOpen[i]: the rightmost closed "[" at or after i within the run of characters other
    // than comma and space that holds i. A group starting at i takes that "[" (the longest prefix).
    std::vector<size_t> lastGroupOpen(n + 1, std::string_view::npos);
    for (size_t i = n; i-- > 0;) {
        char c = text[i];
        if (c == ',' || c == ' ') continue;
        lastGroupOpen[i] = lastGroupOpen[i + 1];
        if (c == '[' && close[i] != std::string_view::npos && lastGroupOpen[i] == std::string_view::npos)
            lastGroupOpen[i] = i;
    }

    auto emit = [&](std::string_view piece) {
        std::string trimmed = trimOneRun(piece);
        if (!trimmed.empty()) pieces.push_back(std::move(trimmed));
    };

    size_t pieceStart = 0;
    size_t i = 0;
    while (i < n) {
        if (text[i] == ',') {
            emit(text.substr(pieceStart, i - pieceStart));
            pieceStart = ++i;
            continue;
        }
        if (lastGroupOpen[i] != std::string_view::npos) {
            size_t end = close[lastGroupOpen[i]] + 1;
            emit(text.substr(pieceStart, i - pieceStart));
            emit(text.substr(i, end - i));
            pieceStart = i = end;
            continue;
        }
        ++i;
    }
    emit(text.substr(pieceStart));
    return pieces;
}

int CodeText::nestingDepth(std::string_view code) {
    int depth = 0, deepest = 0;
    for (char c : code) {
        if (c == '[') deepest = std::max(deepest, ++depth);
        else if (c == ']' && depth > 0) --depth;
    }
    return deepest;
}

}  // namespace lumora
