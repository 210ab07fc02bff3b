#include "runtime/graphics/Graphics.h"

#include "runtime/graphics/BitmapData.h"

namespace rt {

Matrix Graphics::createGradientBox(double width, double height, double rotation, double tx, double ty) {
    Matrix m = Matrix::scaling(width / 1638.4, height / 1638.4);
    m.rotate(rotation);
    m.translate(tx + width / 2, ty + height / 2);
    return m;
}

void Graphics::add(Command c) {
    commands_.push_back(std::move(c));
    ++version_;
}

void Graphics::clear() {
    commands_.clear();
    ++version_;
}
void Graphics::beginFill(uint32_t, double) {}
void Graphics::beginGradientFill(GradientType, std::vector<uint32_t>, std::vector<double>, std::vector<double>,
                                 const Matrix&) {}
void Graphics::lineStyle(double, uint32_t, double) {}
void Graphics::moveTo(double, double) {}
void Graphics::lineTo(double, double) {}
void Graphics::drawRect(double, double, double, double) {}
void Graphics::drawRoundRect(double, double, double, double, double, double) {}
void Graphics::drawCircle(double, double, double) {}
void Graphics::drawEllipse(double, double, double, double) {}
void Graphics::endFill() {}
Rectangle Graphics::bounds() const { return {}; }
bool Graphics::hitTest(Point) const { return false; }
void Graphics::render(BitmapData&, const Matrix&, double, const Rectangle*) const {}

}  // namespace rt
