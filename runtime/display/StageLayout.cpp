/*
 * Works out the stage size and the stage-to-window matrix from the layout's fields, keeping no
 * other state. The mode and the align letters are compared exactly, so both fields must hold
 * canonical spellings; Stage's setters pass them through the canonical functions first.
 */
#include "runtime/display/StageLayout.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Where a span of `inner` goes inside `outer`: at the start, the end or centred.
double place(double outer, double inner, bool atStart, bool atEnd) {
    if (atStart) return 0;
    // Negative when the content is larger than the window, which moves the overhang past the
    // opposite edge.
    if (atEnd) return outer - inner;
    return (outer - inner) / 2;
}
}  // namespace

std::string StageLayout::canonicalScaleMode(const std::string& mode) {
    for (const char* m : {"noScale", "exactFit", "noBorder", "showAll"})
        if (lower(mode) == lower(m)) return m;
    return "";
}

std::string StageLayout::canonicalAlign(const std::string& align) {
    bool t = false, b = false, l = false, r = false;
    for (char ch : align) {
        switch (std::toupper(static_cast<unsigned char>(ch))) {
            // A letter counts only while its opposite is unset: "RLT" sets R, ignores L, sets T
            // and gives "TR".
            case 'T': t = t || !b; break;
            case 'B': b = b || !t; break;
            case 'L': l = l || !r; break;
            case 'R': r = r || !l; break;
            default: break;
        }
    }
    std::string out;
    if (t) out += 'T';
    if (b) out += 'B';
    if (l) out += 'L';
    if (r) out += 'R';
    return out;
}

int StageLayout::stageWidth() const {
    // Each axis falls back on its own, so content may declare only a width.
    if (scaleMode == "noScale" || contentWidth <= 0) return windowWidth;
    return contentWidth;
}

int StageLayout::stageHeight() const {
    if (scaleMode == "noScale" || contentHeight <= 0) return windowHeight;
    return contentHeight;
}

Matrix StageLayout::stageToWindow() const {
    double ww = windowWidth, wh = windowHeight;
    double cw = contentWidth > 0 ? contentWidth : ww;
    double ch = contentHeight > 0 ? contentHeight : wh;
    // Keeps zero sizes out of the divisions below and avoids a scale of 0, which could not be
    // inverted for pointer input.
    if (cw <= 0 || ch <= 0 || ww <= 0 || wh <= 0) return {};

    double sx = 1, sy = 1;
    if (scaleMode == "exactFit") {
        sx = ww / cw;
        sy = wh / ch;
    } else if (scaleMode == "showAll") {
        // For 400x300 content in a 1000x600 window the ratios are 2.5 and 2. The smaller gives
        // 800x600, centred at x 100; "noBorder" takes the larger and gives 1000x750, centred at y
        // -75.
        sx = sy = std::min(ww / cw, wh / ch);
    } else if (scaleMode == "noBorder") {
        sx = sy = std::max(ww / cw, wh / ch);
    }
    bool t = align.find('T') != std::string::npos, b = align.find('B') != std::string::npos;
    bool l = align.find('L') != std::string::npos, r = align.find('R') != std::string::npos;
    return {sx, 0, 0, sy, place(ww, cw * sx, l, r), place(wh, ch * sy, t, b)};
}

}  // namespace rt
