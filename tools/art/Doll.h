#pragma once
#include "tools/art/DollGeometry.h"
#include "tools/art/Painter.h"

// The doll's layers. Each draws variant k (1..7, as in the file names) into a fresh painter of
// the layer size in DollGeometry.h.
namespace art::doll {

void drawBody(Painter& p);
void drawFace(Painter& p, int k);
void drawHair(Painter& p, int k);
void drawTop(Painter& p, int k);
void drawBottom(Painter& p, int k);  // k == 2: the dungarees, worn over the tops
void drawShoes(Painter& p, int k);

// Shared outlines of the body, so clothes follow it exactly.
void torsoPath(cairo_t* cr, double hemY, double flare);
Spot lerp(Spot a, Spot b, double t);

inline constexpr Color kSkin = Color::hex(0xF9CFAE);
inline constexpr Color kSkinLine = Color::hex(0xD9937A);

}  // namespace art::doll
