// End-to-end harness: where things are in the game's windows, derived in one place
// from the window designs (resources/designs/) and the window as shown, so that no
// test copies a number out of a design.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <map>
#include <string>

#include "graphics/Scene.h"

namespace e2e {

// The integer properties of a window design's components ("Left", "Top", "Width",
// "ClientWidth" ...), by component name; the form itself under its own name.
class Design {
  public:
    // Reads a design file; throws std::runtime_error when it cannot be read or parsed.
    static Design Read(const std::string& path);

    // Throws std::out_of_range for a component or property the design lacks.
    int Value(const std::string& component, const std::string& property) const;
    QRect Bounds(const std::string& component) const;
    // The form's client size (ClientWidth x ClientHeight).
    QSize ClientSize() const;

  private:
    std::string form_;
    std::map<std::string, std::map<std::string, int>> values_;
};

// The game window, in its pixels (device pixels at `scale`), the menu bar at the top.
struct GameLayout {
    // The side of each view, four tiles: the program sizes both views to it.
    static constexpr int kBoard = graphics::BoardSize;
    static constexpr int kTile = graphics::TileSize;

    // From the game's design (Unit1) and the height of the window as shown: the client
    // area below the menu bar is the design's views laid out as the program does
    // (ui/WindowLayout.h; the status bar at the bottom).
    // A fractional scale (QT_SCALE_FACTOR=1.5) places things to the nearest pixel.
    static GameLayout Of(const Design& design, int windowHeight, double scale = 1);
    // The client area below the menu bar alone, at 1 (as a toolkit's central widget
    // counts it): no menu bar.
    static GameLayout Client(const Design& design);

    double scale = 1;
    QSize client;        // below the menu bar, in logical pixels
    int menuHeight = 0;  // in device pixels
    QRect menuBar;       // the menu bar
    QRect area;          // the play area
    QRect sample;        // the sample view
    QRect status;        // the status bar
    QRect reset;         // the RESET button

    QSize Window() const;
    // The middle of the play area's cell (column, row), counted from 0.
    QPoint Cell(int column, int row) const;
    QPoint Cell(int index) const { return Cell(index % 4, index / 4); }
};

// The About window, in its logical pixels (it has no menu bar).
struct AboutLayout {
    static AboutLayout Of(const Design& design);  // from the About design (Unit2)
    QSize client;
    QRect ok;  // the OK button
};

}  // namespace e2e
