// End-to-end harness: readers of what the game shows, each written once: the board
// (its 16 cells, matched against the picture), a drop-down menu's rows and marks, the
// menu bar's items, a fingerprint of the status bar's text, and the pictures and texts
// at a fractional device scale.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// ---------------------------------------------------------------------------------
// The board

// A picture of the game (resources/pictures/picture<number>.bmp), 128x128.
QImage LoadPicture(const std::string& resourceDir, int number);

// Whether two colours differ by at most `tolerance` in each channel.
bool Near(QRgb a, QRgb b, int tolerance);

// What each of a board's 16 cells shows, in reading order: the number of the tile of
// the picture whose inner 30x30 pixels (inside the bevel) it shows, 1..15; kBlack for
// a black cell; kLastOfPicture for the picture's own last cell (shown only with the
// whole picture); kUnknown for anything else.
enum CellValue : int { kUnknown = 0, kBlack = 16, kLastOfPicture = 17 };
using Cells = std::array<int, 16>;

// Reads the 128x128 board whose top-left pixel is `at` of the screenshot. A tolerance
// above 0 admits a compositor's colour steps.
Cells ReadBoard(const QImage& shot, QPoint at, const QImage& picture, int tolerance = 0);
// The solved board as the sample view shows it: 1..15 and a black last cell.
Cells SolvedCells();
// "1 2 3 ... 16", for messages.
std::string Format(const Cells& cells);
// The index of the one black cell; nullopt when there is none or more than one.
std::optional<int> BlankOf(const Cells& cells);

// What is wrong with a play area: it must hold fifteen different tiles of the picture
// and one black cell, or (whole) the whole picture, pixel for pixel. Empty when right.
std::string BoardProblems(const QImage& shot, QPoint at, const QImage& picture, bool whole,
                          int tolerance = 0);
// What is wrong with a sample view: it must show the solved tiles and a black last
// cell. Empty when right.
std::string SampleProblems(const QImage& shot, QPoint at, const QImage& picture, int tolerance = 0);
// Where on a screen the sample view of the picture is (its top-left pixel), found by
// its first tile; nullopt when it is nowhere.
std::optional<QPoint> FindSample(const QImage& screen, const QImage& picture, int tolerance = 0);

// ---------------------------------------------------------------------------------
// Device pixels

// A view (a screenshot of it at scale 1) as a screen of the device scale s shows it with
// no blend: device pixel (c, r) is the view's pixel (x, y) with D(x) <= c < D(x + 1),
// D(x) = floor(x * s + 1/2), rows alike.
QImage AtDeviceScale(const QImage& view, double scale);

// Where `view` lies on the screen pixel for pixel (its top-left pixel); nullopt when
// nowhere.
std::optional<QPoint> FindExactly(const QImage& screen, const QImage& view);

// The box of a text's dark pixels (as ReadText finds them) with a pixel of margin (its
// antialiased edge), cut from `region`; a null image when it holds none.
QImage Ink(const QImage& region);

// Whether `image` can be a 1x image magnified by nearest neighbour to `period` device
// pixels for each whole number of 1x pixels (2 at scale 2, 3 at 1.5): then in each period
// one column repeats the column before it, at the same place in every period, and one row
// likewise. A text drawn at the device's scale repeats no such column and row.
bool Magnified(const QImage& image, int period);

// The pixels of `region` of the screen whose colour `colours` (an image) holds nowhere:
// "" when there are none, else how many and the first.
std::string ForeignColours(const QImage& screen, QRect region, const QImage& colours);

// ---------------------------------------------------------------------------------
// Menus

// One item of a drop-down menu: a band of rows with dark text right of the check
// column, marked when the check column beside it holds dark pixels. Separators hold no
// text and are not items.
struct MenuRow {
    int top = 0;
    int bottom = 0;
    bool marked = false;
    int Middle() const { return (top + bottom) / 2; }
};
// The items of a drop-down menu's screenshot, top to bottom.
std::vector<MenuRow> ReadMenuRows(const QImage& dropDown);

// One item of the menu bar: a run of columns holding its dark text.
struct MenuBarItem {
    int left = 0;
    int right = 0;
    int Middle() const { return (left + right) / 2; }
};
// The items of a menu bar's screenshot, left to right.
std::vector<MenuBarItem> ReadMenuBar(const QImage& bar);

// ---------------------------------------------------------------------------------
// The status bar

// A fingerprint of a text: the box of its dark pixels and a hash of their pattern.
// Two screenshots showing the same text give the same fingerprint; no text gives an
// empty one.
struct TextFingerprint {
    QRect box;
    unsigned long long hash = 0;
    bool Empty() const { return box.isEmpty(); }
    bool operator==(const TextFingerprint& other) const {
        return box == other.box && hash == other.hash;
    }
    std::string ToString() const;
};
TextFingerprint ReadText(const QImage& band);

}  // namespace e2e
