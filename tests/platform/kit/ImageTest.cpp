// Tests of the image control: its canvas made at first use, stored pictures read from a
// file or from Qt's resources (the program's own as Qt decodes them; the decoding itself
// is the BMP reader's test), Refresh as the point where frames are shown, and a paint
// only after a drawing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit/Exception.h"
#include "platform/kit/FramePacing.h"
#include "platform/kit/Image.h"
#include "tests/support/BmpFile.h"
#include "tests/support/EventCounter.h"

namespace {

TEST(Image, FirstUseOfCanvasMakesAWhiteBitmapOfTheControlsSizeThen) {
    // Sized, or at the class library's default size, 105×105, which its widget has too.
    for (const QSize given : {QSize(128, 64), QSize()}) {
        const QSize size = given.isValid() ? given : QSize(105, 105);
        TImage image;
        EXPECT_EQ(image.Picture(), nullptr);
        if (given.isValid()) {
            image.SetWidth(given.width());
            image.SetHeight(given.height());
        }
        EXPECT_EQ(image.Widget()->size(), size);
        TCanvas* canvas = image.Canvas();
        ASSERT_NE(image.Picture(), nullptr);
        EXPECT_EQ(image.Picture()->Width(), size.width());
        EXPECT_EQ(image.Picture()->Height(), size.height());
        EXPECT_EQ(image.Picture()->Canvas(), canvas);
        EXPECT_EQ(canvas->Pixels(0, 0), clWhite);
        EXPECT_EQ(canvas->Pixels(size.width() - 1, size.height() - 1), clWhite);
        // A later resize of the control leaves the bitmap as it is.
        image.SetWidth(32);
        EXPECT_EQ(image.Canvas(), canvas);
        EXPECT_EQ(image.Picture()->Width(), size.width());
    }
}

class StoredPicture : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }

    // A 4-bit file of 3×2 pixels, bottom row first: row 0 is colours 1 2 3 (red, green,
    // blue), row 1 colours 4 5 0 (yellow, cyan, black). fixtures/four.bmp holds the same.
    std::string WriteFourBitFile() {
        BmpFile four{.width = 3, .height = 2, .bitsPerPixel = 4};
        four.table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
        four.table.resize(16, 0);
        four.rows = {0x45, 0x00, 0, 0, 0x12, 0x30, 0, 0};
        const Bytes bytes = four.Build();
        std::string path = PathOf("four.bmp");
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

  private:
    QTemporaryDir dir_;
};

// The file is read from its path; its bitmap, at the picture's own size, is the canvas.
TEST_F(StoredPicture, AFileIsReadFromItsPathAtThePicturesOwnSize) {
    TImage image;
    image.SetWidth(16);
    image.SetHeight(16);
    image.LoadFromFile(WriteFourBitFile());
    ASSERT_NE(image.Picture(), nullptr);
    EXPECT_EQ(image.Picture()->Width(), 3);
    EXPECT_EQ(image.Picture()->Height(), 2);
    EXPECT_EQ(image.Canvas(), image.Picture()->Canvas());
    const TCanvas& canvas = *image.Canvas();
    EXPECT_EQ(canvas.Pixels(0, 0), RGBColor(255, 0, 0));
    EXPECT_EQ(canvas.Pixels(1, 0), RGBColor(0, 255, 0));
    EXPECT_EQ(canvas.Pixels(2, 0), RGBColor(0, 0, 255));
    EXPECT_EQ(canvas.Pixels(0, 1), RGBColor(255, 255, 0));
    EXPECT_EQ(canvas.Pixels(1, 1), RGBColor(0, 255, 255));
    EXPECT_EQ(canvas.Pixels(2, 1), RGBColor(0, 0, 0));
}

TEST(Image, AStoredPictureIsReadFromAQtResourcePath) {
    // The same 3×2 picture as WriteFourBitFile, built into the test binary.
    TImage image;
    image.LoadFromFile(":/fixtures/four.bmp");
    ASSERT_NE(image.Picture(), nullptr);
    EXPECT_EQ(image.Picture()->Width(), 3);
    EXPECT_EQ(image.Canvas()->Pixels(2, 0), RGBColor(0, 0, 255));
    EXPECT_EQ(image.Canvas()->Pixels(1, 1), RGBColor(0, 255, 255));
}

TEST(Image, TheProgramsOwnPicturesReadPixelForPixelAsQtReadsThem) {
    const QDir resources(VARROWIN_RESOURCE_DIR);
    QStringList files = resources.entryList({"*.bmp"});
    for (const QString& name : QDir(resources.filePath("pictures")).entryList({"*.bmp"})) {
        files << "pictures/" + name;
    }
    ASSERT_EQ(files.size(), 6) << "the five pictures and the About picture";
    for (const QString& name : files) {
        const QString path = resources.filePath(name);
        const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull()) << name.toStdString();
        TImage image;
        image.LoadFromFile(path.toStdString());
        ASSERT_EQ(image.Picture()->Width(), expected.width()) << name.toStdString();
        ASSERT_EQ(image.Picture()->Height(), expected.height()) << name.toStdString();
        for (int y = 0; y < expected.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(expected.constScanLine(y));
            ASSERT_TRUE(std::equal(row, row + expected.width(), image.Picture()->ScanLine(y)))
                << name.toStdString() << " row " << y;
        }
    }
}

TEST_F(StoredPicture, APictureThatCannotBeReadRaisesAnExceptionNamingThePath) {
    const std::string missing = PathOf("missing.bmp");
    QFile junk(QString::fromStdString(PathOf("junk.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    for (const std::string& path : {missing, PathOf("junk.bmp"), std::string(":/no/such.bmp")}) {
        TImage image;
        try {
            image.LoadFromFile(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        }
        EXPECT_EQ(image.Picture(), nullptr);
    }
}

TEST(ImageRefresh, CountsFramesAndShowsEachToTheHook) {
    TImage image;
    image.SetWidth(2);
    image.SetHeight(1);
    std::vector<std::string> calls;
    image.SetFrameHook([&](const TBitmap& frame) {
        calls.push_back("hook " + std::to_string(frame.Canvas()->Pixels(0, 0)));
    });
    image.Canvas()->Brush.Color = clBlack;
    image.Canvas()->FillRect(TRect(0, 0, 2, 1));
    image.Refresh();
    image.Canvas()->Brush.Color = RGBColor(5, 0, 0);
    image.Canvas()->FillRect(TRect(0, 0, 2, 1));
    image.Refresh();
    EXPECT_EQ(image.RefreshCount(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"hook 0", "hook 5"}));
}

TEST(ImageRefresh, WithoutABitmapCountsButShowsNothing) {
    TImage image;
    int frames = 0;
    image.SetFrameHook([&](const TBitmap&) { ++frames; });
    image.Refresh();
    EXPECT_EQ(image.RefreshCount(), 1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(image.Picture(), nullptr);
}

// A drawing on the image's canvas shows at the next paint, which the event loop makes, or
// at a Refresh, which makes it at once and leaves none for later; asking for the canvas,
// or drawing from it into another bitmap, paints nothing.
TEST(ImageRefresh, OnlyADrawingOnItsCanvasPaintsTheImage) {
    struct Case {
        const char* name;
        std::function<void(TImage&)> act;
        int paints;
    };
    TBitmap other;
    other.SetSize(4, 4);
    const Case cases[] = {
        {"the canvas asked for", [](TImage& image) { image.Canvas(); }, 0},
        {"copied from",
         [&](TImage& image) {
             other.Canvas()->CopyRect(TRect(0, 0, 4, 4), image.Canvas(), TRect(0, 0, 4, 4));
         },
         0},
        {"drawn on", [](TImage& image) { image.Canvas()->FillRect(TRect(0, 0, 4, 4)); }, 1},
        {"drawn on twice",
         [](TImage& image) {
             image.Canvas()->FillRect(TRect(0, 0, 4, 4));
             image.Canvas()->FillRect(TRect(4, 4, 8, 8));
         },
         1},
        {"drawn on and refreshed",
         [](TImage& image) {
             image.Canvas()->FillRect(TRect(0, 0, 4, 4));
             image.Refresh();
         },
         1},
    };
    const ScopedFramePacing unpaced(false);
    for (const Case& c : cases) {
        TImage image;
        image.SetWidth(16);
        image.SetHeight(16);
        image.Canvas();
        EventCounter counter(QEvent::Paint, image.Widget());
        image.Widget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(image.Widget())) << c.name;
        // The first paint, and whatever the event loop holds after it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.count > 0; })) << c.name;
        QCoreApplication::processEvents();
        counter.count = 0;
        c.act(image);
        // The paint a drawing asks for is an event posted to the window: handled here.
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.count, c.paints) << c.name;
    }
}

}  // namespace
