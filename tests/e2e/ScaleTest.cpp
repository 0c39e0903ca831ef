// End-to-end: crisp at every scale. On a private X server, with the desktop's scale
// given as the Xft.dpi resource (kept by -noreset between the runs), a fractional
// scale rounds to a whole one: 144 dpi (150 %) and 192 dpi (200 %) draw at 2, 120 dpi
// (125 %) at 1, 168 dpi (175 %) at 2. At 2 the window is twice as wide and the sample
// view is the 1x sample view with every pixel doubled. An explicit QT_SCALE_FACTOR is
// honoured as it is: at 1.25, 1.5 and 1.75 the sample view is the 1x one with each
// pixel x spanning the device columns [D(x), D(x+1)), D(x) = floor(1.5 x + 1/2), and
// every device pixel of the play area is a colour of the 1x sample view, and a slide
// shows the moving tile with the same device pixels in every frame.
// Leaves sample-<dpi>.png (the sample views) and window-<dpi>.png for a person to look at.
#include <cmath>
#include <optional>
#include <string>

#include "tests/e2e/E2eTest.h"

namespace e2e {
namespace {

class ScaleTest : public testing::Test {
  protected:
    ScaleTest() : folder_(TestFolder()), session_(Options()) {}

    static XSessionOptions Options() {
        XSessionOptions o;
        o.screen = {1024, 1024};
        o.noReset = true;
        return o;
    }

    // Runs the game with that Xft.dpi, checks its width and returns its sample view, in
    // device pixels.
    QImage SampleAt(int dpi, double scale, const Environment& environment = {}) {
        session_.X().SetResources("Xft.dpi:\t" + std::to_string(dpi) + "\n");
        GameOptions options = GameIn(folder_);
        options.scale = scale;
        options.environment = environment;
        Game game(session_, options);
        const QImage shot = game.Still();
        const std::string at = std::to_string(dpi) + (environment.empty() ? "" : "-factor");
        EXPECT_EQ(game.Geometry().width(), game.Layout().Window().width()) << "at " << at;
        EXPECT_EQ(game.Geometry().width(), static_cast<int>(game.Layout().client.width() * scale))
            << "at " << at;
        Keep(shot, folder_, "window-" + at + ".png");
        window_ = shot;
        QImage sample = shot.copy(game.Layout().sample);
        Keep(sample, folder_, "sample-" + at + ".png");
        session_.X().Close(game.Window());
        EXPECT_EQ(game.ExitWithin(), 0) << "at " << at;
        return sample;
    }

    std::string folder_;
    XSession session_;
    QImage window_;  // the last window SampleAt took
};

TEST_F(ScaleTest, AFractionalDesktopScaleRoundsToAWholeOne) {
    const QImage one = SampleAt(96, 1);
    const QImage doubled =
        one.scaled(one.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    struct Case {
        int dpi;
        int scale;
    };
    for (const Case c : {Case{144, 2}, Case{192, 2}, Case{120, 1}, Case{168, 2}}) {
        const QImage sample = SampleAt(c.dpi, c.scale);
        EXPECT_TRUE(sample == (c.scale == 2 ? doubled : one))
            << "at " << c.dpi << " dpi the sample view is not the 1x view "
            << (c.scale == 2 ? "doubled pixel for pixel" : "");
    }
}

TEST_F(ScaleTest, TheUsersOwnFactorAppliesAsItIsPixelForPixel) {
    const QImage one = SampleAt(96, 1);
    const GameLayout client = GameLayout::Client(GameDesign());
    for (const char* factor : {"1.25", "1.5", "1.75"}) {
        const double scale = std::stod(factor);
        SampleAt(96, scale, {{"QT_SCALE_FACTOR", factor}});
        const std::optional<QPoint> sample = FindExactly(window_, AtDeviceScale(one, scale));
        ASSERT_TRUE(sample) << "at " << factor << " the sample view is not the 1x one in whole "
                            << "device pixels";
        // The play area, a device pixel in from each edge (its corner is rounded on its own).
        const auto d = [scale](int x) { return static_cast<int>(std::floor(x * scale + 0.5)); };
        const QPoint area = *sample + QPoint(d(client.area.left()) - d(client.sample.left()),
                                             d(client.area.top()) - d(client.sample.top()));
        EXPECT_EQ(
            ForeignColours(window_, QRect(area, QSize(d(128), d(128))).adjusted(1, 1, -1, -1), one),
            "")
            << "at " << factor << " the play area shows colours that the pictures do not hold";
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
