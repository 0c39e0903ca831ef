// Tests of the image control: its canvas made at first use, stored pictures decoded from
// BMP files (the program's own as Qt decodes them), Refresh as the point where frames are
// shown, and a paint only after a drawing.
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

namespace {

TEST(Image, FirstUseOfCanvasMakesAWhiteBitmapOfTheControlsSizeThen) {
    // Sized, or at the class library's default size, 105×105, which its widget has too.
    for (const QSize given : {QSize(128, 64), QSize()}) {
        // A default QSize is invalid (-1 by -1), so isValid picks out the case in which no size is
        // set and the control keeps its default.
        const QSize size = given.isValid() ? given : QSize(105, 105);
        TImage image;
        // This has to be checked before the call of Canvas, which is what creates the bitmap.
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
        // The canvas handed out belongs to the picture, so drawing through either route reaches
        // the same pixels.
        EXPECT_EQ(image.Picture()->Canvas(), canvas);
        EXPECT_EQ(canvas->Pixels(0, 0), clWhite);
        // The far corner shows that the white fill covers the bitmap up to its last column and
        // row.
        EXPECT_EQ(canvas->Pixels(size.width() - 1, size.height() - 1), clWhite);
        // A later resize of the control leaves the bitmap as it is.
        image.SetWidth(32);
        // The same pointer comes back after the resize, so a canvas pointer that a caller has kept
        // still refers to the picture in use.
        EXPECT_EQ(image.Canvas(), canvas);
        EXPECT_EQ(image.Picture()->Width(), size.width());
    }
}

// The colour of pixel (x, y) of the 8-bit fixture: a 256-entry table indexed by a value
// that differs between neighbours.
QRgb Indexed8Colour(int x, int y) {
    // Neighbours in a row differ by 1 and those in a column by 3, so a shifted or swapped row
    // shows up. Pixel (2, 1) gives i = 5 and the colour (5, 250, 185).
    const int i = (x + 3 * y) & 255;
    return qRgb(i, 255 - i, (i * 37) & 255);
}

class StoredPicture : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }

    // BMP rows are padded to a multiple of 4 bytes, so a width such as 37 gives rows of 40 bytes
    // and also tests that the decoder skips the padding.
    std::string Write8BitBmp(int width, int height) {
        QImage picture(width, height, QImage::Format_Indexed8);
        std::vector<QRgb> table;
        table.reserve(256);
        for (int i = 0; i < 256; ++i) {
            // With y = 0 the index equals i, so entry i holds the colour of index i. The pixel
            // loop below must use the same index formula as Indexed8Colour, or the expected
            // colours no longer match.
            table.push_back(Indexed8Colour(i, 0));
        }
        picture.setColorTable(QList<QRgb>(table.begin(), table.end()));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // For an Indexed8 image setPixel takes an index into the colour table, not a
                // colour.
                picture.setPixel(x, y, static_cast<uint>((x + 3 * y) & 255));
            }
        }
        std::string path = PathOf("eight.bmp");
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
        return path;
    }

    // A 4-bit BMP, 3×2, bottom-up, made by hand (Qt writes no 4-bit BMP): row 0 is
    // colours 1 2 3, row 1 colours 4 5 0.
    std::string Write4BitBmp() {
        // Six colours are given and the other ten entries are zero. All 16 are still written,
        // because the pixel offset and the header's colour count both rely on a full table.
        const QRgb table[16] = {qRgb(0, 0, 0),   qRgb(255, 0, 0),   qRgb(0, 255, 0),
                                qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 255, 255)};
        QByteArray data;
        // BMP numbers are little-endian: the low byte goes first, and put32 sends the low half
        // first. 118 is written as the bytes 76 00 00 00 in hexadecimal.
        const auto put16 = [&](int v) {
            data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        };
        const auto put32 = [&](int v) {
            put16(v & 0xFFFF);
            put16((v >> 16) & 0xFFFF);
        };
        // File header, info header and 16 palette entries of 4 bytes: 14 + 40 + 64 = 118. The two
        // rows of 4 bytes bring the file to 126 bytes.
        const int offset = 14 + 40 + 16 * 4;
        const int rowBytes = 4;  // 3 pixels of 4 bits, padded to 4 bytes
        data.append("BM");
        put32(offset + rowBytes * 2);
        put32(0);
        put32(offset);
        put32(40);  // BITMAPINFOHEADER
        put32(3);
        // A positive height marks the rows as stored from the bottom up, which is why row 1 is
        // appended before row 0.
        put32(2);
        put16(1);
        put16(4);
        put32(0);  // BI_RGB
        put32(rowBytes * 2);
        put32(2835);
        put32(2835);
        put32(16);
        put32(0);
        for (QRgb c : table) {
            // A palette entry is stored as blue, green, red and a reserved zero byte.
            data.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        }
        // The length is passed because the literal holds zero bytes, at which a plain C string
        // would end. The high half of a byte is the left pixel: 0x45 gives 4 then 5, and the next
        // byte starts with 0.
        data.append(QByteArray("\x45\x00\x00\x00", 4));  // bottom row first: 4 5 0
        data.append(QByteArray("\x12\x30\x00\x00", 4));  // then the top row: 1 2 3
        std::string path = PathOf("four.bmp");
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and its buffer flushed, when the local QFile is destroyed on return,
        // so the caller finds it complete.
        file.write(data);
        return path;
    }

  private:
    // GoogleTest makes a new fixture object for each test, so each has its own directory, deleted
    // with its files when the fixture goes.
    QTemporaryDir dir_;
};

TEST_F(StoredPicture, An8BitBmpIsDecodedAtItsOwnSize) {
    TImage image;
    image.LoadFromFile(Write8BitBmp(37, 21));
    ASSERT_NE(image.Picture(), nullptr);
    ASSERT_EQ(image.Picture()->Width(), 37);
    ASSERT_EQ(image.Picture()->Height(), 21);
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 37; ++x) {
            // Pixels are compared as 32-bit words with the alpha byte set to 255. ASSERT stops at
            // the first difference instead of reporting up to 777 of them.
            ASSERT_EQ(image.Picture()->ScanLine(y)[x], 0xFF000000u | Indexed8Colour(x, y))
                << x << "," << y;
        }
    }
    // After a load Canvas returns the loaded picture's canvas and makes no new white bitmap.
    EXPECT_EQ(image.Canvas(), image.Picture()->Canvas());
}

TEST_F(StoredPicture, A4BitBmpIsDecoded) {
    TImage image;
    image.LoadFromFile(Write4BitBmp());
    const TCanvas& canvas = *image.Canvas();
    EXPECT_EQ(canvas.Pixels(0, 0), RGBColor(255, 0, 0));
    EXPECT_EQ(canvas.Pixels(1, 0), RGBColor(0, 255, 0));
    EXPECT_EQ(canvas.Pixels(2, 0), RGBColor(0, 0, 255));
    EXPECT_EQ(canvas.Pixels(0, 1), RGBColor(255, 255, 0));
    EXPECT_EQ(canvas.Pixels(1, 1), RGBColor(0, 255, 255));
    EXPECT_EQ(canvas.Pixels(2, 1), RGBColor(0, 0, 0));
}

TEST(Image, AStoredPictureIsReadFromAQtResourcePath) {
    // The same 3×2 picture as Write4BitBmp, built into the test binary.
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
    // entryList does not descend into subdirectories and returns bare names, so this folder is
    // listed separately and its names get their prefix back.
    for (const QString& name : QDir(resources.filePath("pictures")).entryList({"*.bmp"})) {
        files << "pictures/" + name;
    }
    // Without this count an empty or wrong directory would let the loop pass with nothing
    // compared.
    ASSERT_EQ(files.size(), 6) << "the five pictures and the About picture";
    for (const QString& name : files) {
        const QString path = resources.filePath(name);
        // Format_RGB32 keeps 0xFF in the top byte, which makes its rows comparable word for word
        // with ScanLine. A failed load stays null through the conversion and is caught by the next
        // check.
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
    // Closing flushes the bytes, so the loader meets a file with unreadable content and not an
    // empty one.
    junk.close();
    for (const std::string& path : {missing, PathOf("junk.bmp"), std::string(":/no/such.bmp")}) {
        TImage image;
        try {
            image.LoadFromFile(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        }
        // A failed load leaves the control without a picture, as it was before the call.
        EXPECT_EQ(image.Picture(), nullptr);
    }
}

TEST(ImageRefresh, CountsFramesAndShowsEachToTheHook) {
    TImage image;
    image.SetWidth(2);
    image.SetHeight(1);
    std::vector<std::string> calls;
    image.SetFrameHook([&](const TBitmap& frame) {
        // The pixel is read while the hook runs, so each entry records what the bitmap held at
        // that Refresh. Red is the low byte of a colour, hence RGBColor(5, 0, 0) prints as 5.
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
    // Canvas has not been called, so there is no bitmap to pass to the hook. Refresh still counts,
    // and it must not create a bitmap itself.
    image.Refresh();
    EXPECT_EQ(image.RefreshCount(), 1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(image.Picture(), nullptr);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }
};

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
             // Here the image is only the source; the drawing marks the other bitmap as changed.
             other.Canvas()->CopyRect(TRect(0, 0, 4, 4), image.Canvas(), TRect(0, 0, 4, 4));
         },
         0},
        {"drawn on", [](TImage& image) { image.Canvas()->FillRect(TRect(0, 0, 4, 4)); }, 1},
        {"drawn on twice",
         [](TImage& image) {
             image.Canvas()->FillRect(TRect(0, 0, 4, 4));
             // Both drawings happen before the event loop runs again, so they share one paint.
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
    // Pacing is switched off for the whole test, so the frame interval plays no part in when the
    // Refresh case paints.
    const ScopedFramePacing unpaced(false);
    for (const Case& c : cases) {
        TImage image;
        image.SetWidth(16);
        image.SetHeight(16);
        // The bitmap is made before the window is shown, so its first appearance is not counted
        // against the case that merely asks for the canvas.
        image.Canvas();
        image.Widget()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(image.Widget())) << c.name;
        // The paints caused by showing the window are let through here, before the counter is
        // installed.
        QTest::qWait(50);
        const PaintCounter counter(image.Widget());
        c.act(image);
        // Running the event loop delivers any pending paint. In the refreshed case a paint left
        // over after Refresh would raise the count to 2.
        QTest::qWait(50);
        EXPECT_EQ(counter.paints, c.paints) << c.name;
    }
}

}  // namespace
