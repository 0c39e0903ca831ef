// End-to-end harness: the screen readers.
#include "tests/testkit/Readers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "graphics/Scene.h"

namespace e2e {

namespace {

constexpr int kTile = graphics::TileSize;

// Luminance as a grey level 0..255 (Rec. 709 weights).
int Grey(QRgb c) {
    // The weights add up to 10000, so white comes out as exactly 255. The division truncates: pure
    // red gives 542130 / 10000 = 54.
    return (2126 * qRed(c) + 7152 * qGreen(c) + 722 * qBlue(c)) / 10000;
}

// Tests all 32x32 pixels, the outer ring included, where CellShows leaves that ring out. The
// caller must have made sure that the cell lies within the shot, since the pixels are read without
// a bounds check.
bool CellBlack(const QImage& shot, QPoint at, int tolerance) {
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            if (!Near(shot.pixel(at.x() + x, at.y() + y), qRgb(0, 0, 0), tolerance)) {
                return false;
            }
        }
    }
    return true;
}

// Whether the cell at `at` shows the inner pixels of the picture's tile (0-based).
bool CellShows(const QImage& shot, QPoint at, const QImage& picture, int tile, int tolerance) {
    // The picture holds its tiles four to a row, so tile 6 starts at x = 2 * 32 = 64, y = 1 * 32 =
    // 32.
    const int px = tile % 4 * kTile;
    const int py = tile / 4 * kTile;
    // Runs over 1..30 in both directions: the game's tiles carry a bevel on their outermost pixels
    // which the picture lacks, so comparing the ring would reject a correct tile.
    for (int y = 1; y < kTile - 1; ++y) {
        for (int x = 1; x < kTile - 1; ++x) {
            if (!Near(shot.pixel(at.x() + x, at.y() + y), picture.pixel(px + x, py + y),
                      tolerance)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

QImage LoadPicture(const std::string& resourceDir, int number) {
    // A file that cannot be loaded gives a null image, not an exception, so a caller has to test
    // for it before handing the picture to the readers below, which take its pixels directly.
    return QImage(QString::fromStdString(resourceDir + "/pictures/picture" +
                                         std::to_string(number) + ".bmp"))
        .convertToFormat(QImage::Format_RGB32);
}

bool Near(QRgb a, QRgb b, int tolerance) {
    // Each channel is held to the tolerance separately and alpha plays no part. With tolerance 2,
    // 10 against 12 passes, while 10 against 13 fails even if the other two channels are equal.
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

Cells ReadBoard(const QImage& shot, QPoint at, const QImage& picture, int tolerance) {
    Cells cells{};
    // A board that would stick out of the shot reads as sixteen kUnknown cells, never as a partial
    // board. This check also keeps the pixel reads of CellBlack and CellShows in range.
    if (!shot.rect().contains(QRect(at, QSize(4 * kTile, 4 * kTile)))) {
        return cells;
    }
    for (int cell = 0; cell < 16; ++cell) {
        const QPoint c = at + QPoint(cell % 4 * kTile, cell / 4 * kTile);
        // Black is tried before the tiles, so a fully black cell counts as the empty one even if
        // some tile of the picture is black inside its ring.
        if (CellBlack(shot, c, tolerance)) {
            cells[cell] = kBlack;
            continue;
        }
        // The first match wins, so two tiles with the same inner pixels would both read as the
        // lower number. With no match the cell keeps the 0 it was initialised with, which is
        // kUnknown.
        for (int tile = 0; tile < 16; ++tile) {
            if (CellShows(shot, c, picture, tile, tolerance)) {
                // Index 4 becomes tile 5, but index 15 cannot become 16, because that value
                // already means a black cell; it gets 17 instead.
                cells[cell] = tile == 15 ? kLastOfPicture : tile + 1;
                break;
            }
        }
    }
    return cells;
}

Cells SolvedCells() {
    Cells cells{};
    for (int i = 0; i < 16; ++i) {
        // The last step stores 16, which is kBlack, so the empty cell needs no case of its own.
        cells[i] = i + 1;
    }
    return cells;
}

std::string Format(const Cells& cells) {
    std::ostringstream out;
    for (int i = 0; i < 16; ++i) {
        out << (i != 0 ? " " : "") << cells[i];
    }
    return out.str();
}

std::optional<int> BlankOf(const Cells& cells) {
    // Counting first means that the find below must succeed. The index is 0-based: 5 is the second
    // cell of the second row.
    if (std::count(cells.begin(), cells.end(), kBlack) != 1) {
        return std::nullopt;
    }
    return static_cast<int>(std::find(cells.begin(), cells.end(), kBlack) - cells.begin());
}

std::string BoardProblems(const QImage& shot, QPoint at, const QImage& picture, bool whole,
                          int tolerance) {
    const Cells cells = ReadBoard(shot, at, picture, tolerance);
    if (whole) {
        const QRect r(at, picture.size());
        // The bounds test comes first because a false value here skips both loops and with them
        // the pixel reads. The comparison covers cell edges too, which ReadBoard ignores; the
        // cells serve only for the message.
        bool same = shot.rect().contains(r);
        for (int y = 0; same && y < r.height(); ++y) {
            for (int x = 0; same && x < r.width(); ++x) {
                same = Near(shot.pixel(at.x() + x, at.y() + y), picture.pixel(x, y), tolerance);
            }
        }
        return same ? "" : "the play area is not the whole picture: " + Format(cells);
    }
    // A copy is sorted so that the message can still show the cells in screen order. Fifteen
    // different tiles and one black cell sort to 1..16; an unknown cell (0), a 17 or a duplicate
    // breaks that sequence.
    Cells sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    return sorted == SolvedCells()
               ? ""
               : "the play area does not hold each tile once and one black cell: " + Format(cells);
}

std::string SampleProblems(const QImage& shot, QPoint at, const QImage& picture, int tolerance) {
    const Cells cells = ReadBoard(shot, at, picture, tolerance);
    // Compared unsorted, unlike the play area, because here each tile must also be in its own
    // place.
    return cells == SolvedCells()
               ? ""
               : "the sample view does not show the solved tiles: " + Format(cells);
}

std::optional<QPoint> FindSample(const QImage& screen, const QImage& picture, int tolerance) {
    // The first pixel inside tile 0's ring serves as a cheap filter: most positions on a screen
    // can be dropped after one comparison, before CellShows and then the full ReadBoard are tried.
    const QRgb first = picture.pixel(1, 1);
    for (int y = 0; y + 4 * kTile <= screen.height(); ++y) {
        for (int x = 0; x + 4 * kTile <= screen.width(); ++x) {
            if (!Near(screen.pixel(x + 1, y + 1), first, tolerance) ||
                !CellShows(screen, {x, y}, picture, 0, tolerance)) {
                continue;
            }
            if (ReadBoard(screen, {x, y}, picture, tolerance) == SolvedCells()) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------
// Menus

std::vector<MenuRow> ReadMenuRows(const QImage& dropDown) {
    // Dark pixels: left of x 24 the check column, then the text up to 16 pixels before
    // the right edge (where a submenu's arrow is).
    constexpr int kDark = 110, kCheckColumn = 24, kArrowColumn = 16, kGap = 3;
    const int h = dropDown.height();
    // Text and check marks are kept apart so that a mark alone never opens an item.
    std::vector<bool> text(static_cast<std::size_t>(h), false);
    std::vector<bool> check(static_cast<std::size_t>(h), false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < dropDown.width() - kArrowColumn; ++x) {
            if (Grey(dropDown.pixel(x, y)) < kDark) {
                (x < kCheckColumn ? check : text)[static_cast<std::size_t>(y)] = true;
            }
        }
    }
    std::vector<MenuRow> rows;
    int gap = 0;
    bool open = false;
    for (int y = 0; y < h; ++y) {
        if (text[static_cast<std::size_t>(y)]) {
            if (!open) {
                rows.push_back({y, y, false});
                open = true;
            }
            // Only rows with text move the bottom, so blank rows after an item are not counted in
            // it. Text on rows 10 to 14 and 18 makes one item, 10..18, as its three blank rows are
            // within kGap; a fourth would have closed it at 14.
            rows.back().bottom = y;
            gap = 0;
        } else if (open && ++gap > kGap) {
            open = false;
        }
    }
    for (MenuRow& row : rows) {
        // A mark may reach a little above or below its text, so the band is widened by kGap and
        // clamped to the image.
        for (int y = std::max(0, row.top - kGap); y <= std::min(h - 1, row.bottom + kGap); ++y) {
            row.marked = row.marked || check[static_cast<std::size_t>(y)];
        }
    }
    return rows;
}

std::vector<MenuBarItem> ReadMenuBar(const QImage& bar) {
    // An item's caption is one word; its letters stand closer than the items do.
    constexpr int kDark = 110, kGap = 6;
    std::vector<MenuBarItem> items;
    int gap = 0;
    bool open = false;
    for (int x = 0; x < bar.width(); ++x) {
        bool dark = false;
        for (int y = 0; y < bar.height() && !dark; ++y) {
            // One dark pixel anywhere in the column is enough, so thin strokes count.
            dark = Grey(bar.pixel(x, y)) < kDark;
        }
        if (dark) {
            if (!open) {
                items.push_back({x, x});
                open = true;
            }
            // With a caption ending at column 30, dark pixels at 37 still belong to it (six blank
            // columns), while at 38 they start a new item.
            items.back().right = x;
            gap = 0;
        } else if (open && ++gap > kGap) {
            open = false;
        }
    }
    return items;
}

// ---------------------------------------------------------------------------------
// The status bar

TextFingerprint ReadText(const QImage& band) {
    // Dark: at most 45 % grey, which the bar's face and its bevel's shadow are not.
    constexpr int kDark = 115;
    auto dark = [&](int x, int y) { return Grey(band.pixel(x, y)) <= kDark; };
    QRect box;
    for (int y = 0; y < band.height(); ++y) {
        for (int x = 0; x < band.width(); ++x) {
            if (dark(x, y)) {
                // Uniting with a null rectangle gives the other one, so the box starts at the
                // first dark pixel and grows from there. Its position is relative to the band, so
                // the same text shifted within the band has a different fingerprint.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    TextFingerprint fingerprint{box, 0};
    // FNV-1a over the dark pattern inside the box.
    unsigned long long hash = 1469598103934665603ULL;
    // The pattern is hashed as one run of bits without row ends, so a 2x3 and a 3x2 box could hash
    // alike; operator== compares the box as well. The multiplication is meant to wrap, which
    // unsigned arithmetic defines.
    for (int y = box.top(); !box.isEmpty() && y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            hash = (hash ^ (dark(x, y) ? 1U : 0U)) * 1099511628211ULL;
        }
    }
    // Zero matches a default-constructed fingerprint, so two bands without text compare equal.
    fingerprint.hash = box.isEmpty() ? 0 : hash;
    return fingerprint;
}

std::string TextFingerprint::ToString() const {
    if (Empty()) {
        return "no text";
    }
    std::ostringstream out;
    // The box is written before std::hex, which stays in force on the stream and would turn its
    // numbers hexadecimal too.
    out << box.width() << "x" << box.height() << "+" << box.x() << "+" << box.y() << " #"
        << std::hex << hash;
    return out.str();
}

// ---------------------------------------------------------------------------------
// Device pixels

QImage AtDeviceScale(const QImage& view, double scale) {
    // Neighbouring pixels share an edge, so the output has neither gaps nor overlaps. At scale 1.5
    // the edges are 0, 2, 3, 5, so the first three pixels become 2, 1 and 2 device pixels wide.
    const auto d = [scale](int x) { return static_cast<int>(std::floor(x * scale + 0.5)); };
    const QImage in = view.convertToFormat(QImage::Format_RGB32);
    QImage out(d(in.width()), d(in.height()), QImage::Format_RGB32);
    for (int y = 0; y < in.height(); ++y) {
        for (int r = d(y); r < d(y + 1); ++r) {
            for (int x = 0; x < in.width(); ++x) {
                for (int c = d(x); c < d(x + 1); ++c) {
                    out.setPixel(c, r, in.pixel(x, y));
                }
            }
        }
    }
    return out;
}

std::optional<QPoint> FindExactly(const QImage& screen, const QImage& view) {
    // Both images are brought to four bytes a pixel, so that a row of the view can be compared as
    // one block of memory.
    const QImage s = screen.convertToFormat(QImage::Format_RGB32);
    const QImage v = view.convertToFormat(QImage::Format_RGB32);
    const auto rowBytes = static_cast<std::size_t>(v.width()) * 4;
    for (int y = 0; y + v.height() <= s.height(); ++y) {
        for (int x = 0; x + v.width() <= s.width(); ++x) {
            bool same = true;
            for (int r = 0; r < v.height() && same; ++r) {
                same = std::memcmp(s.constScanLine(y + r) + static_cast<std::ptrdiff_t>(x) * 4,
                                   v.constScanLine(r), rowBytes) == 0;
            }
            if (same) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

QImage Ink(const QImage& region) {
    const QRect box = ReadText(region).box;
    // The margin is clipped to the region, because QImage::copy would fill the part outside with
    // pixels that were never on the screen.
    return box.isEmpty() ? QImage()
                         : region.copy(box.adjusted(-1, -1, 1, 1).intersected(region.rect()));
}

bool Magnified(const QImage& image, int period) {
    // The crop may start anywhere within a period, so each starting phase is tried, and one phase
    // must hold across the whole image. At period 3, phase 0 compares the pairs 0-1, 3-4, 6-7; an
    // image cut one column later needs phase 2.
    const auto repeats = [&](int count, auto same) {
        for (int phase = 0; phase < period; ++phase) {
            bool all = true;
            for (int i = phase; all && i + 1 < count; i += period) {
                all = same(i, i + 1);
            }
            if (all) {
                return true;
            }
        }
        return false;
    };
    const bool columns = repeats(image.width(), [&](int a, int b) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(a, y) != image.pixel(b, y)) {
                return false;
            }
        }
        return true;
    });
    const bool rows = repeats(image.height(), [&](int a, int b) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, a) != image.pixel(x, b)) {
                return false;
            }
        }
        return true;
    });
    return columns && rows;
}

std::string ForeignColours(const QImage& screen, QRect region, const QImage& colours) {
    std::set<QRgb> known;
    const QImage c = colours.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // Alpha is forced to opaque here and in the lookup below, so that only red, green and
            // blue decide whether a colour is known.
            known.insert(c.pixel(x, y) | 0xFF000000u);
        }
    }
    // Parts of the region beyond the screen are ignored; if nothing is left, the loops do not run
    // and the result is "".
    region = region.intersected(screen.rect());
    int foreign = 0;
    std::string first;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = screen.pixel(x, y) | 0xFF000000u;
            if (known.count(p) == 0) {
                // Each foreign pixel is counted, but only the first is described: the leftmost one
                // in the topmost row that has any.
                if (foreign++ == 0) {
                    char text[64];
                    std::snprintf(text, sizeof text, "#%06x at %d,%d", p & 0xFFFFFFu, x, y);
                    first = text;
                }
            }
        }
    }
    return foreign == 0 ? "" : std::to_string(foreign) + " pixels, the first " + first;
}

}  // namespace e2e
