// graphics: what the drawing routines draw on: a canvas of a given size, and the way to
// put what was drawn there on the screen. The game window makes one from each of its
// image controls; tests and benchmarks make them from plain bitmaps.
#pragma once

#include <functional>

#include "platform/drawing/Canvas.h"

namespace graphics {

struct Surface {
    TCanvas* Canvas = nullptr;
    int Width = 0;
    int Height = 0;
    // Shows one frame of what the canvas holds (the control's Refresh); it paces the
    // frames of a slide. Must be set.
    std::function<void()> Present;
};

}  // namespace graphics
