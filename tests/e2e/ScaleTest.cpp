// End-to-end: crisp at every scale, on a private X server, under each setting a desktop
// or a user gives the scale by: the Xft.dpi resource (on the server's resource database,
// as a desktop's settings daemon or xrdb puts it there, kept by -noreset between the
// runs), QT_SCREEN_SCALE_FACTORS (a desktop's per-screen factor) and QT_SCALE_FACTOR (the
// user's own). The factor that Xft.dpi gives rounds to a whole one (Qt's Round policy;
// 120 dpi: 1; 144, 168 and 192 dpi: 2); the other two apply as they are, the screens'
// factors with the text at the size Xft.dpi asks for (Plasma's 150 %: 144 dpi and 1.5).
// Under each, the window is the client size times that scale, and every bitmap maps its
// pixel x to the device columns [D(x), D(x+1)), D(x) = floor(x s + 1/2), rows alike, from
// the device pixel nearest its corner: the sample view is the 1x one so mapped, each cell
// of the play area one of its cells so mapped (the tiles' bevels included, no blend
// anywhere), and the etched line under the menu bar whole device rows of its two colours.
// Text is drawn at the device's scale, not magnified from 1x; a slide shows the moving
// tile with the same device pixels in every frame.
// Leaves window-<setting>.png, and the texts as status- and menu-<setting>.png, for a
// person to look at.
#include <QColor>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

// One way the scale is set, and the scale Qt draws the window at under it (measured).
struct Setting {
    const char* name;  // for messages and file names
    int dpi;           // Xft.dpi
    Environment environment;
    double scale;
};

const Setting kPlain{"dpi-96", 96, {}, 1};
const Setting kDpi192{"dpi-192", 192, {}, 2};
const Setting kScreenFactor150{"screen-factor-1.5", 96, {{"QT_SCREEN_SCALE_FACTORS", "1.5"}}, 1.5};
// 150 % as Plasma and MATE set it on X11: the fonts' dots per inch and the screen's factor.
const Setting kDesktop150{
    "dpi-144-screen-factor-1.5", 144, {{"QT_SCREEN_SCALE_FACTORS", "screen=1.5;"}}, 1.5};

const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        kPlain,
        {"dpi-120", 120, {}, 1},
        {"dpi-144", 144, {}, 2},
        {"dpi-168", 168, {}, 2},
        kDpi192,
        {"screen-factor-1.25", 96, {{"QT_SCREEN_SCALE_FACTORS", "1.25"}}, 1.25},
        kScreenFactor150,
        {"screen-factor-1.75", 96, {{"QT_SCREEN_SCALE_FACTORS", "1.75"}}, 1.75},
        {"screen-factor-2", 96, {{"QT_SCREEN_SCALE_FACTORS", "2"}}, 2},
        kDesktop150,
        {"factor-1.25", 96, {{"QT_SCALE_FACTOR", "1.25"}}, 1.25},
        {"factor-1.5", 96, {{"QT_SCALE_FACTOR", "1.5"}}, 1.5},
        {"factor-1.75", 96, {{"QT_SCALE_FACTOR", "1.75"}}, 1.75},
    };
    return settings;
}

// The device pixel where logical pixel x begins.
int D(int x, double scale) {
    return static_cast<int>(std::floor(x * scale + 0.5));
}

class ScaleTest : public testing::Test {
  protected:
    ScaleTest() : folder_(TestFolder()), session_(Options()) {}

    static XSessionOptions Options() {
        XSessionOptions o;
        o.screen = {1024, 1024};
        o.noReset = true;
        return o;
    }

    struct Shown {
        QImage window;  // the game's window, in device pixels
        GameLayout layout;
    };

    // Runs the game under the setting and returns its window once still; with
    // `statusText`, once a double click on the sample view has put a text in the status
    // bar.
    Shown Show(const Setting& setting, bool statusText = false) {
        session_.X().SetResources("Xft.dpi:\t" + std::to_string(setting.dpi) + "\n");
        GameOptions options = GameIn(folder_);
        options.scale = setting.scale;
        options.environment = setting.environment;
        Game game(session_, options);
        QImage shot = game.Still();
        if (statusText) {
            game.X().MoveTo(game.Window(), game.Layout().sample.center());
            game.X().Click(1, 2);
            shot = game.Changed(shot);
        }
        Keep(shot, folder_, std::string("window-") + setting.name + ".png");
        Shown shown{shot, game.Layout()};
        session_.X().Close(game.Window());
        EXPECT_EQ(game.ExitWithin(), 0) << setting.name;
        return shown;
    }

    std::string folder_;
    XSession session_;
};

TEST_F(ScaleTest, EachSettingShowsWholeDevicePixelsInAWindowOfItsScale) {
    const Shown plain = Show(kPlain);
    const QImage one = plain.window.copy(plain.layout.sample);
    // The etched line's two colours, under the menu bar at 1.
    const QRgb shadow = plain.window.pixel(0, plain.layout.menuHeight);
    const QRgb light = plain.window.pixel(0, plain.layout.menuHeight + 1);
    ASSERT_NE(shadow, light);
    const GameLayout client = GameLayout::Client(GameDesign());
    for (const Setting& setting : Settings()) {
        const double s = setting.scale;
        const std::string at = std::string(" under ") + setting.name;
        const QImage window = Show(setting).window;
        const QImage scaled = AtDeviceScale(one, s);
        const std::optional<QPoint> sample = FindExactly(window, scaled);
        if (!sample) {
            ADD_FAILURE() << "the sample view is not the 1x one in whole device pixels" << at;
            continue;
        }
        // The menu bar's height, in logical pixels (its text follows the font's dots per
        // inch), from where the sample view lies.
        const int menu = static_cast<int>(std::lround(sample->y() / s)) - client.sample.top();
        EXPECT_EQ(*sample, QPoint(D(client.sample.left(), s), D(menu + client.sample.top(), s)))
            << "the sample view's place" << at;
        EXPECT_EQ(window.size(),
                  QSize(static_cast<int>(std::lround(client.client.width() * s)),
                        static_cast<int>(std::lround((menu + client.client.height()) * s))))
            << "the window's size" << at << " (menu bar " << menu << ")";
        // Each cell of the play area is one of the sample view's cells, all different.
        const int side = D(GameLayout::kTile, s);
        const QPoint area(D(client.area.left(), s), D(menu + client.area.top(), s));
        std::set<int> shown;
        for (int cell = 0; cell < 16; ++cell) {
            const QImage pixels = window.copy(
                QRect(area + QPoint(cell % 4 * side, cell / 4 * side), QSize(side, side)));
            int found = 0;
            while (found < 16 &&
                   pixels != scaled.copy(QRect(found % 4 * side, found / 4 * side, side, side))) {
                ++found;
            }
            EXPECT_LT(found, 16) << "the play area's cell " << cell
                                 << " is none of the sample view's cells in whole device pixels"
                                 << at;
            shown.insert(found);
        }
        EXPECT_EQ(shown.size(), 16U) << "the play area repeats a cell" << at;
        // The etched line under the menu bar: logical rows menu and menu + 1, whole device
        // rows of its shadow and its light colour, across the window.
        for (int y = D(menu, s) - 1; y <= D(menu + 2, s); ++y) {
            const bool inShadow = y >= D(menu, s) && y < D(menu + 1, s);
            const bool inLight = y >= D(menu + 1, s) && y < D(menu + 2, s);
            for (int x = 0; x < window.width(); ++x) {
                const QRgb p = window.pixel(x, y);
                if ((p == shadow) != inShadow || (p == light) != inLight) {
                    ADD_FAILURE() << "the etched line's device row " << y << " at " << x << " is "
                                  << QColor(p).name().toStdString() << at;
                    break;
                }
            }
        }
    }
}

// The status text and a menu title, rasterised at the device's scale: at 2 (Xft.dpi 192)
// and at 1.5 (QT_SCREEN_SCALE_FACTORS, alone and as a desktop sets it beside 144 dpi)
// each is about s times as tall as at 1, and is no 1x text magnified by nearest
// neighbour, which would repeat one column and one row of each period of device pixels
// (2 at 2, 3 at 1.5) at the same place throughout.
TEST_F(ScaleTest, TextIsDrawnAtTheDevicesScaleNotMagnified) {
    struct Texts {
        QImage status;  // "Don't touch!!"
        QImage menu;    // "Settings", the menu bar's second title
    };
    const auto texts = [&](const Setting& setting) {
        const Shown shown = Show(setting, true);
        const QImage bar = shown.window.copy(shown.layout.menuBar);
        const std::vector<MenuBarItem> items = ReadMenuBar(bar);
        Texts t{Ink(shown.window.copy(shown.layout.status)), {}};
        if (items.size() == 2) {
            t.menu = Ink(bar.copy(
                QRect(items[1].left, 0, items[1].right - items[1].left + 1, bar.height())));
        }
        EXPECT_EQ(items.size(), 2U) << "the menu bar's titles under " << setting.name;
        Keep(t.status, folder_, std::string("status-") + setting.name + ".png");
        Keep(t.menu, folder_, std::string("menu-") + setting.name + ".png");
        return t;
    };
    const Texts one = texts(kPlain);
    ASSERT_FALSE(one.status.isNull() || one.menu.isNull()) << "no text at 1";
    struct Case {
        Setting setting;
        int period;
    };
    for (const Case& c : {Case{kDpi192, 2}, Case{kScreenFactor150, 3}, Case{kDesktop150, 3}}) {
        const double s = c.setting.scale;
        const Texts at = texts(c.setting);
        for (const auto& [name, text, text1] : {std::tuple{"status text", at.status, one.status},
                                                std::tuple{"menu title", at.menu, one.menu}}) {
            const std::string where = std::string(name) + " under " + c.setting.name;
            ASSERT_FALSE(text.isNull()) << "no " << where;
            const int height = ReadText(text).box.height();
            const int height1 = ReadText(text1).box.height();
            EXPECT_NEAR(height, s * height1, 0.15 * s * height1 + 1)
                << "the " << where << " is " << height << " device pixels tall, at 1 " << height1;
            EXPECT_FALSE(Magnified(text, c.period)) << "the " << where << " is a 1x text magnified";
            // The check knows a magnified text when it sees one.
            EXPECT_TRUE(Magnified(AtDeviceScale(text1, s), c.period));
        }
    }
}

// A smooth slide at 1.5 does not shimmer: the moving tile's inner 40x40 device pixels
// (taken before it moves) are found, exactly, in every frame the X server reports, where
// a picture scaled per frame would double other device columns at each offset.
TEST_F(ScaleTest, ASlideAtAFractionalFactorKeepsEachTilesDevicePixels) {
    session_.X().SetResources("Xft.dpi:\t96\n");
    GameOptions options = GameIn(folder_);
    options.scale = 1.5;
    options.environment = {{"QT_SCALE_FACTOR", "1.5"}};
    Game game(session_, options);
    const QImage shot = game.Still();
    const GameLayout& layout = game.Layout();
    // The black cell: black all round its middle.
    const auto black = [&](int cell) {
        const QPoint middle = layout.Cell(cell);
        for (int dy = -18; dy <= 18; dy += 6) {
            for (int dx = -18; dx <= 18; dx += 6) {
                if ((shot.pixel(middle + QPoint(dx, dy)) & 0xFFFFFFu) != 0) {
                    return false;
                }
            }
        }
        return true;
    };
    int blank = 0;
    while (blank < 16 && !black(blank)) {
        ++blank;
    }
    ASSERT_LT(blank, 16) << "no black cell on the play area";
    const int mover = blank % 4 > 0 ? blank - 1 : blank + 1;
    const QPoint middle = layout.Cell(mover);
    const QImage piece = shot.copy(QRect(middle - QPoint(20, 20), QSize(40, 40)));
    FrameWatch watch(game.X(), game.Window(), layout.area.adjusted(-2, -2, 2, 2));
    const FrameRecord record = watch.Record([&] { game.ClickAt(middle); });
    EXPECT_GE(record.Changed(), 5) << "the slide showed too few frames to tell";
    for (int i = 0; i < record.Changed(); ++i) {
        EXPECT_TRUE(FindExactly(record.pictures[static_cast<std::size_t>(i)], piece))
            << "frame " << i << " shows the moving tile with other device pixels";
        Keep(record.pictures[static_cast<std::size_t>(i)], folder_,
             "slide-" + std::to_string(i) + ".png");
    }
    session_.X().Close(game.Window());
    EXPECT_EQ(game.ExitWithin(), 0);
}

}  // namespace
}  // namespace e2e
