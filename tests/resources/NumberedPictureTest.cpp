// The fifth stored picture, the numbered one, as the player sees it: tile n shows the
// number n in black on the white ground, with a halo of one colour per row. Read through
// the drawing kit's BMP reader, as the program reads it; no Qt.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Bmp.h"

#ifndef VARROWIN_RESOURCE_DIR
#error "VARROWIN_RESOURCE_DIR must name the resources folder"
#endif

namespace {

constexpr int CellSize = 32;

int Red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xff);
}
int Green(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xff);
}
int Blue(std::uint32_t p) {
    return static_cast<int>(p & 0xff);
}
int Brightest(std::uint32_t p) {
    return std::max({Red(p), Green(p), Blue(p)});
}
int Chroma(std::uint32_t p) {
    return Brightest(p) - std::min({Red(p), Green(p), Blue(p)});
}

// Ink: the black of the numbers, apart from their halo's edge.
bool IsInk(std::uint32_t p) {
    return Brightest(p) < 90;
}

// The hue of a colour, in degrees: kept when the colour is mixed with white or black.
double Hue(std::uint32_t p) {
    const double r = Red(p), g = Green(p), b = Blue(p);
    return std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180 / 3.14159265358979;
}

double HueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360);
    return std::min(d, 360 - d);
}

class NumberedPicture : public testing::Test {
  protected:
    void SetUp() override {
        const std::string path = std::string(VARROWIN_RESOURCE_DIR) + "/pictures/picture5.bmp";
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
        ASSERT_EQ(ReadBmp(file, picture_), "") << path;
        ASSERT_EQ(picture_.Width(), 4 * CellSize);
        ASSERT_EQ(picture_.Height(), 4 * CellSize);
    }

    std::uint32_t At(int x, int y) const { return picture_.ScanLine(y)[x] & 0xffffff; }

    // The glyphs of the cell's number, left to right: the ink of each run of columns that
    // hold ink, cut to its bounding box, one string a row ('#' ink, '.' not).
    std::vector<std::vector<std::string>> Glyphs(int row, int column) const {
        const int left = column * CellSize;
        const int top = row * CellSize;
        auto columnHasInk = [&](int x) {
            for (int y = top; y < top + CellSize; ++y) {
                if (IsInk(At(x, y)))
                    return true;
            }
            return false;
        };
        std::vector<std::vector<std::string>> glyphs;
        for (int x = left; x < left + CellSize;) {
            if (!columnHasInk(x)) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < left + CellSize && columnHasInk(x))
                ++x;
            std::vector<std::string> rows;
            for (int y = top; y < top + CellSize; ++y) {
                std::string line;
                for (int i = from; i < x; ++i)
                    line += IsInk(At(i, y)) ? '#' : '.';
                if (line.find('#') != std::string::npos || !rows.empty())
                    rows.push_back(line);
            }
            while (!rows.empty() && rows.back().find('#') == std::string::npos)
                rows.pop_back();
            glyphs.push_back(rows);
        }
        return glyphs;
    }

    TBitmap picture_;
};

// Pixels in which two glyphs differ, laid over each other at their top-left corners or
// one pixel off in either direction, whichever matches best: the same digit drawn at
// another fraction of a pixel moves its edges by one.
int Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const int height = static_cast<int>(std::max(a.size(), b.size())) + 1;
    int width = 0;
    for (const auto* g : {&a, &b}) {
        for (const std::string& line : *g)
            width = std::max(width, static_cast<int>(line.size()) + 1);
    }
    auto ink = [](const std::vector<std::string>& g, int x, int y) {
        return y >= 0 && x >= 0 && y < static_cast<int>(g.size()) &&
               x < static_cast<int>(g[y].size()) && g[y][x] == '#';
    };
    int best = width * height;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int differ = 0;
            for (int y = -1; y < height; ++y) {
                for (int x = -1; x < width; ++x)
                    differ += ink(a, x, y) != ink(b, x + dx, y + dy);
            }
            best = std::min(best, differ);
        }
    }
    return best;
}

std::string Show(const std::vector<std::string>& glyph) {
    std::ostringstream s;
    for (const std::string& line : glyph)
        s << "\n  " << line;
    return s.str();
}

TEST_F(NumberedPicture, EachCellLiesOnTheWhiteGround) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int left = column * CellSize;
            const int top = row * CellSize;
            int white = 0;
            for (int y = top; y < top + CellSize; ++y) {
                for (int x = left; x < left + CellSize; ++x)
                    white += At(x, y) == 0xffffff;
            }
            EXPECT_GE(white, CellSize * CellSize / 6)
                << "tile " << 4 * row + column + 1 << ": only " << white << " white pixels";
            for (const auto [x, y] : {std::array{left, top}, std::array{left + CellSize - 1, top},
                                      std::array{left, top + CellSize - 1},
                                      std::array{left + CellSize - 1, top + CellSize - 1}}) {
                EXPECT_EQ(At(x, y), 0xffffffu)
                    << "tile " << 4 * row + column + 1 << ", corner (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(NumberedPicture, EachRowHasItsHaloColour) {
    struct Halo {
        const char* name;
        std::uint32_t colour;
    };
    const std::array<Halo, 4> halos = {Halo{"green", 0x2ed04a}, Halo{"orange", 0xff8c1a},
                                       Halo{"violet", 0xa450f0}, Halo{"cyan", 0x18c8e8}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Every clearly coloured pixel of the tile is nearest in hue to its row's halo.
            int coloured = 0;
            std::array<int, 4> nearest{};
            for (int y = row * CellSize; y < (row + 1) * CellSize; ++y) {
                for (int x = column * CellSize; x < (column + 1) * CellSize; ++x) {
                    const std::uint32_t p = At(x, y);
                    if (Chroma(p) < 60)
                        continue;
                    ++coloured;
                    const auto best = std::min_element(
                        halos.begin(), halos.end(), [&](const Halo& a, const Halo& b) {
                            return HueDistance(Hue(p), Hue(a.colour)) <
                                   HueDistance(Hue(p), Hue(b.colour));
                        });
                    ++nearest[best - halos.begin()];
                }
            }
            const int tile = 4 * row + column + 1;
            EXPECT_GE(coloured, 100) << "tile " << tile << ": hardly any halo";
            EXPECT_GE(nearest[row], coloured * 95 / 100)
                << "tile " << tile << ": of " << coloured << " coloured pixels only "
                << nearest[row] << " are " << halos[row].name << " (green " << nearest[0]
                << ", orange " << nearest[1] << ", violet " << nearest[2] << ", cyan " << nearest[3]
                << ")";
        }
    }
}

// Tile n shows n: as many glyphs as n has digits, each digit's glyph alike wherever it
// appears (the 1 of tile 1 is the 1 of tiles 10 to 16, the 2 of tile 2 the 2 of tile 12
// ...) and nearer to itself than to any other digit's, and the ten digits' glyphs apart.
TEST_F(NumberedPicture, TileNShowsTheNumberN) {
    std::array<std::vector<std::string>, 10> digitGlyph;
    struct Seen {
        int tile;
        int digit;
        std::vector<std::string> glyph;
    };
    std::vector<Seen> seen;
    for (int tile = 1; tile <= 16; ++tile) {
        const auto glyphs = Glyphs((tile - 1) / 4, (tile - 1) % 4);
        const std::string digits = std::to_string(tile);
        ASSERT_EQ(glyphs.size(), digits.size()) << "tile " << tile;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const int digit = digits[i] - '0';
            if (digitGlyph[digit].empty())
                digitGlyph[digit] = glyphs[i];
            seen.push_back({tile, digit, glyphs[i]});
        }
    }
    int worstOwn = 0;
    for (const Seen& s : seen) {
        const int own = Difference(s.glyph, digitGlyph[s.digit]);
        worstOwn = std::max(worstOwn, own);
        for (int other = 0; other < 10; ++other) {
            if (other == s.digit)
                continue;
            EXPECT_LT(own, Difference(s.glyph, digitGlyph[other]))
                << "tile " << s.tile << ": its " << s.digit << " looks more like the " << other
                << " first seen elsewhere:" << Show(s.glyph) << "\nthe " << s.digit << ":"
                << Show(digitGlyph[s.digit]) << "\nthe " << other << ":" << Show(digitGlyph[other]);
        }
    }
    // The ten digits are ten different glyphs: any two differ more than two copies of one.
    for (int a = 0; a < 10; ++a) {
        for (int b = a + 1; b < 10; ++b) {
            EXPECT_GT(Difference(digitGlyph[a], digitGlyph[b]), worstOwn)
                << "the " << a << " and the " << b << " look alike:" << Show(digitGlyph[a])
                << "\nand" << Show(digitGlyph[b]);
        }
    }
}

}  // namespace
