#pragma once
#include "tools/art/Painter.h"

namespace art {

// The four stable backgrounds behind the doll (k = 1..4), 1024 x 600.
void drawStableScene(Painter& p, int k);
// The loading screen's backdrop, 1024 x 600.
void drawPreloaderScene(Painter& p);
// A friendly horse's head facing right (flip: facing left), about 160 x 200 at scale 1,
// with (x, y) the top of its forehead.
void drawHorseHead(Painter& p, double x, double y, double scale, Color coat, Color mane, bool flip);

}  // namespace art
