#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/graphics/Graphics.h"

namespace rt {

// The commands of a Graphics turned into what gets painted: layers in drawing order, each a fill
// (one even-odd path of closed subpaths) and the lines drawn with it.
struct PathOp {
    enum class Kind { Move, Line, Curve, Close };
    Kind kind = Kind::Move;
    Point p[3];  // Move/Line: p[0]; Curve: two control points, then the end point
};

struct FillStyle {
    bool gradient = false;
    uint32_t rgb = 0;
    double alpha = 1;
    GradientType type = GradientType::Linear;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;
    Matrix box;
};

struct LineStyle {
    double thickness = 0;  // 0 draws a line one target pixel wide
    uint32_t rgb = 0;
    double alpha = 1;
};

struct GraphicsStroke {
    LineStyle style;
    std::vector<PathOp> path;
};

struct GraphicsLayer {
    std::optional<FillStyle> fill;
    std::vector<PathOp> fillPath;
    std::vector<GraphicsStroke> strokes;
};

std::vector<GraphicsLayer> buildGraphicsLayers(const std::vector<Graphics::Command>& commands);

}  // namespace rt
