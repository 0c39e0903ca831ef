// ui: the game window's layout, which InitView gives it over its design: both views and
// the RESET button graphics::BoardSize wide, the client area as wide as the play area
// with its margin on both sides, and as high as the sample view's bottom, the status bar
// and a gap. The end-to-end harness places things in the window from here too.
#pragma once

#include "graphics/Scene.h"

struct TClientSize {
    int width;
    int height;
};

// The client area for the play area's left edge, the sample view's top and the status
// bar's height, as the design places them.
constexpr TClientSize GameClientSize(int areaLeft, int sampleTop, int statusHeight) {
    constexpr int gapBelowStatus = 4;
    return {graphics::BoardSize + 2 * areaLeft,
            sampleTop + graphics::BoardSize + statusHeight + gapBelowStatus};
}
