#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Point.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

class BitmapData;
struct GraphicsLayer;

enum class GradientType { Linear, Radial };

// A recorded list of vector drawing commands, as kept by sprites and shapes, rendered on demand.
//
// Fills: the shapes and lines drawn between beginFill/beginGradientFill and endFill (or the next
// begin*/clear) make one fill with the even-odd rule, so a shape drawn inside another of the same
// fill cuts a hole; an open line path is closed for filling. Lines use the current lineStyle; a NaN
// thickness means no line, 0 a line one target pixel wide. Commands with NaN or infinite
// coordinates are not recorded. A gradient runs over the square
// [-819.2, 819.2]^2 mapped by its box matrix (see createGradientBox); ratios are 0..255.
class Graphics {
public:
    static constexpr double kNoLine = std::numeric_limits<double>::quiet_NaN();
    // The largest rasterised picture kept between renders (16 MiB).
    static constexpr int64_t kMaxKeptRasterPixels = int64_t{1} << 22;

    // One recorded command.
    struct Command {
        enum class Kind { BeginFill, BeginGradient, EndFill, LineStyle, MoveTo, LineTo, Rect, RoundRect, Ellipse };
        Kind kind = Kind::MoveTo;
        double x = 0, y = 0, w = 0, h = 0, ew = 0, eh = 0;
        uint32_t rgb = 0;
        double alpha = 1.0;
        double thickness = kNoLine;
        GradientType gradient = GradientType::Linear;
        std::vector<uint32_t> colors;
        std::vector<double> alphas;
        std::vector<double> ratios;
        Matrix box;
    };

    // The gradient box matrix: the gradient spans width x height with its top-left at (tx, ty),
    // rotated by rotation radians around the box centre.
    static Matrix createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);

    void clear();
    void beginFill(uint32_t rgb, double alpha = 1.0);
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<double> ratios, const Matrix& box = Matrix{});
    void lineStyle(double thickness = kNoLine, uint32_t rgb = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void drawRect(double x, double y, double width, double height);
    // ellipseHeight NaN means the same as ellipseWidth.
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void endFill();

    // Bounds in local coordinates, lines (half their thickness) included; empty when nothing is drawn.
    Rectangle bounds() const;
    // True when the local point lies inside a filled area.
    bool hitTest(Point local) const;
    bool empty() const { return commands_.empty(); }
    const std::vector<Command>& commands() const { return commands_; }
    uint64_t version() const { return version_; }

    // Rasterises the commands into target through m, anti-aliased, blended source over with the
    // alpha multiplier, cut to clip (target coordinates, pixels whose centres lie inside) when
    // given. The shapes are painted premultiplied and turned back to straight alpha before our
    // own blend, so a partly covered or partly transparent colour can be one step off the colour
    // that blending the same straight pixel would give. The rasterised picture is kept (up to
    // kMaxKeptRasterPixels) and blended again while the commands, m and the painted area stay
    // the same.
    void render(BitmapData& target, const Matrix& m, double alpha = 1.0, const Rectangle* clip = nullptr) const;

private:
    void add(Command c);
    // The painted layers and bounds of the current commands, worked out once per version.
    const std::vector<GraphicsLayer>& layers() const;

    std::vector<Command> commands_;
    uint64_t version_ = 0;
    // The last rasterised picture in straight alpha, for the commands, transform and area it was
    // painted for.
    struct Raster {
        uint64_t version = 0;
        Matrix m;
        IntRect area;
        std::vector<uint32_t> pixels;
        // Set when every pixel is this one opaque colour (a plain rectangle on whole pixels):
        // blending it at full alpha is a fill.
        std::optional<uint32_t> solid;
    };
    std::shared_ptr<const Raster> rasterise(const std::vector<GraphicsLayer>& layers, const Matrix& m,
                                            const IntRect& area) const;
    static void blendRaster(BitmapData& target, const Raster& raster, uint32_t m255);
    mutable std::shared_ptr<const Raster> raster_;
    mutable std::shared_ptr<const std::vector<GraphicsLayer>> layers_;
    mutable uint64_t layersVersion_ = 0;
    mutable Rectangle bounds_;
    mutable uint64_t boundsVersion_ = 0;
    mutable bool boundsKnown_ = false;
};

}  // namespace rt
