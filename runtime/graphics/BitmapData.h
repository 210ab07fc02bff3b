#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/graphics/KeptDrawings.h"
#include "runtime/graphics/Matrix.h"
#include "runtime/graphics/Point.h"
#include "runtime/graphics/Rectangle.h"

namespace rt {

// Channel selectors for copyChannel; the values are the usual bit flags.
enum class BitmapDataChannel : uint32_t { Red = 1, Green = 2, Blue = 4, Alpha = 8 };

// A grid of 32-bit pixels 0xAARRGGBB with straight (not premultiplied) alpha, stored row by row.
//
// A transparent picture keeps the alpha byte of each pixel. An opaque picture ignores the alpha
// byte of everything written into it and every pixel reads back with alpha 0xFF.
//
// Sizes: each side must be 1..kMaxSide and the area at most kMaxPixels (16M pixels, 64 MiB).
//
// Blending ("source over") of a source pixel s with alpha sa (0..255, already multiplied by any
// alpha multiplier) onto a destination pixel d with alpha da, all in straight alpha:
//   sa == 0   -> d unchanged;  sa == 255 -> s replaces d (with alpha 255).
//   Opaque destination (da taken as 255):
//     c = (s.c * sa + d.c * (255 - sa) + 127) / 255             for each colour channel, alpha stays 255
//   Transparent destination, with W = sa * 255 + da * (255 - sa) (255 times the exact alpha):
//     a  = sa + (da * (255 - sa) + 127) / 255
//     c  = (s.c * sa * 255 + d.c * da * (255 - sa) + W / 2) / W
//   All divisions are integer divisions, so each result is the exact value rounded to nearest
//   (halves up): a = round(sa + da * (1 - sa/255)) and c = round(exact colour), where the exact
//   colour divides by the exact alpha, never by the rounded a, so it lies between s.c and d.c.
//   The opaque formula is the transparent one with da = 255, so both paths agree.
// An alpha multiplier m in [0, 1] scales the source alpha as sa' = (sa * round(m * 255) + 127) / 255,
// so m = 1 leaves sa unchanged and m = 0.5 turns 255 into 128.
//
// Every change bumps version(); the renderer compares versions to skip unchanged pictures.
// After dispose() the picture measures 0 x 0 and every operation does nothing.
// Coordinates that are not numbers (NaN) or infinite make an operation do nothing.
class BitmapData {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t{1} << 24;

    // True when width x height is an allowed size.
    static bool validSize(int64_t width, int64_t height);

    // Throws std::invalid_argument naming the size when it is not allowed.
    static std::shared_ptr<BitmapData> create(int width, int height, bool transparent = true,
                                              uint32_t fill = 0xFFFFFFFF);
    // The same without throwing: nullptr for a size that is not allowed.
    static std::shared_ptr<BitmapData> tryCreate(int width, int height, bool transparent = true,
                                                 uint32_t fill = 0xFFFFFFFF) noexcept;

    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool disposed() const { return disposed_; }
    IntRect rect() const { return {0, 0, width_, height_}; }
    uint64_t version() const { return version_; }

    // 0xRRGGBB of the pixel; 0 outside.
    uint32_t getPixel(int x, int y) const;
    // 0xAARRGGBB of the pixel; 0 outside.
    uint32_t getPixel32(int x, int y) const;
    // Sets the colour and keeps the pixel's alpha; ignored outside.
    void setPixel(int x, int y, uint32_t rgb);
    // Sets colour and alpha (alpha forced to 0xFF on an opaque picture); ignored outside.
    void setPixel32(int x, int y, uint32_t argb);
    // Replaces the pixels of the rectangle (cut to the picture) with argb.
    void fillRect(const IntRect& r, uint32_t argb);

    // Copies src's srcRect to destPoint (rounded down to whole pixels). Onto an opaque picture the
    // source is blended over by its alpha; onto a transparent one it replaces the pixels, alpha
    // included, unless mergeAlpha asks for blending. Cut to both pictures. src may be *this.
    void copyPixels(const BitmapData& src, const IntRect& srcRect, Point destPoint, bool mergeAlpha = false);
    // Copies one channel of src's srcRect into one channel of this picture at destPoint. An opaque
    // source gives alpha 255; writing alpha into an opaque picture does nothing.
    void copyChannel(const BitmapData& src, const IntRect& srcRect, Point destPoint, BitmapDataChannel sourceChannel,
                     BitmapDataChannel destChannel);
    // Blends src over this picture through m (source pixel (u, v) covers the parallelogram that m
    // maps [u, u+1) x [v, v+1) to). A target pixel is covered when m maps some source point to its
    // centre; it then takes the source pixel under that point, or with smoothing a bilinear mix of
    // the four nearest (weights in 1/256 steps, colours mixed premultiplied so clear pixels add no
    // colour, edges clamped). alpha scales the source alpha; clip is in this picture's coordinates
    // and keeps the pixels whose centres lie inside it. Whole-pixel moves blend rows directly and
    // give the same pixels as copyPixels with mergeAlpha.
    // Onto an opaque picture, smoothed drawing that is not a whole-pixel move, and rotated or
    // skewed drawing, are pixman's OVER instead (premultiplied and straight pixels are the same on
    // an opaque target). Its bilinear weights are in 1/128 steps and truncated, so a mixed
    // channel can be one step below the rule above; smoothed scaling keeps the edges clamped and
    // the covered pixels exactly, while a smoothed rotated picture's edge pixels mix with clear
    // beyond it, so its outline is smoothed too. Its nearest sample is the pixel under the centre.
    // The source keeps such a drawing asked for twice the same way (KeptDrawings) and then only
    // blends it: the same pixels, without resampling.
    void draw(const BitmapData& src, const Matrix& m, double alpha = 1.0, const Rectangle* clip = nullptr,
              bool smoothing = false);

    // A new picture with the same size, kind and pixels; nullptr once disposed.
    std::shared_ptr<BitmapData> clone() const;
    void dispose();

    // Same size, kind and pixels.
    bool compare(const BitmapData& other) const;
    bool operator==(const BitmapData& other) const { return compare(other); }

    // Raw pixels, stride() uint32_t per row. The writable form counts as a change (bumps version);
    // call markChanged() after writing through a pointer kept from earlier. An opaque picture's
    // pixels must keep alpha 0xFF.
    uint32_t* data();
    const uint32_t* data() const { return pixels_.data(); }
    const uint32_t* constData() const { return pixels_.data(); }
    int stride() const { return width_; }
    void markChanged() { ++version_; }

private:
    BitmapData(int width, int height, bool transparent, uint32_t fill);
    // Size, kind and pixels of `other`, copied without filling first.
    explicit BitmapData(const BitmapData* other)
        : width_(other->width_), height_(other->height_), transparent_(other->transparent_), pixels_(other->pixels_) {}
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
    // The pixels premultiplied, for pixman: an opaque picture's own, else a copy made again when
    // the picture has changed since the last one.
    const uint32_t* premultipliedPixels() const;
    // Transformed drawing onto this opaque picture through pixman, cut to target; false (nothing
    // drawn) when pixman cannot take the transform.
    bool drawTransformedOntoOpaque(const BitmapData& src, const Matrix& m, uint32_t m255, const IntRect& target,
                                   bool smoothing);
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    uint64_t version_ = 0;
    std::vector<uint32_t> pixels_;
    mutable std::vector<uint32_t> premultiplied_;
    mutable uint64_t premultipliedVersion_ = 0;
    mutable bool premultipliedKnown_ = false;
    mutable std::unique_ptr<KeptDrawings> kept_;
};

}  // namespace rt
