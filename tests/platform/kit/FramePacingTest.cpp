// Refresh of an image control on a form: the frame is painted before Refresh returns,
// frames are paced to the screen's refresh interval while the window is visible, and no
// queued event is handled meanwhile.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <chrono>

#include "platform/kit/FramePacing.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestForm.h"

namespace {

const char* const Design = R"(object TestForm: TTestForm
  ClientWidth = 60
  ClientHeight = 60
  object Image1: TImage
    Width = 32
    Height = 32
  end
end
)";

class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

class KeyCounter : public QObject {
  public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        presses += e->type() == QEvent::KeyPress;
        return false;
    }
};

class Present : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        form_ =
            std::make_unique<TTestForm>(Application, Design, std::vector<std::string>{"Image1"});
        image = form_->Image1;
        image->Canvas()->Brush.Color = clBlack;
        image->Canvas()->FillRect(TRect(0, 0, 32, 32));
        image->Widget()->installEventFilter(&counter);
    }
    void TearDown() override {
        form_.reset();
        AppTest::TearDown();
    }

    // Milliseconds that `frames` refreshes take.
    qint64 TimeOf(int frames) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < frames; ++i) {
            image->Refresh();
        }
        return timer.elapsed();
    }

    std::unique_ptr<TTestForm> form_;
    TImage* image = nullptr;
    PaintCounter counter;
};

TEST_F(Present, EachRefreshPaintsBeforeItReturns) {
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Window()));
    QCoreApplication::processEvents();
    int before = counter.paints;
    image->Refresh();
    EXPECT_EQ(counter.paints, before + 1);
    image->Refresh();
    EXPECT_EQ(counter.paints, before + 2);
}

TEST(FrameInterval, DividesTheRefreshIntervalByTheWholeNumberThatBringsItNearestSixMs) {
    struct Case {
        double hz;
        double ms;
    };
    const Case cases[] = {
        {60.0, 1000.0 / 60 / 3},    // 16.7 ms: thirds, 5.56 ms
        {50.0, 1000.0 / 50 / 3},    // 20 ms: 6.67 ms
        {75.0, 1000.0 / 75 / 2},    // 13.3 ms: 6.67 ms rather than 4.44
        {120.0, 1000.0 / 120 / 2},  // 8.33 ms: halves, as 4.17 ms lies nearer
        {144.0, 1000.0 / 144},      // 6.94 ms
        {240.0, 1000.0 / 240},      // 4.17 ms: never shorter than a refresh
        {30.0, 1000.0 / 30 / 6},    // 33.3 ms: 5.56 ms
        {0.0, 1000.0 / 60 / 3},     // unknown rate: as 60 Hz
    };
    for (const Case& c : cases) {
        const double ms = std::chrono::duration<double, std::milli>(FrameInterval(c.hz)).count();
        EXPECT_NEAR(ms, c.ms, 0.001) << c.hz << " Hz";
    }
}

TEST_F(Present, FramesFollowTheFrameIntervalWhileTheWindowIsVisible) {
    const double hz = form_->Window()->screen()->refreshRate();
    const int frames = 33;
    const double interval = std::chrono::duration<double, std::milli>(FrameInterval(hz)).count();
    const auto paced = static_cast<qint64>((frames - 1) * interval);
    {
        const ScopedFramePacing pacing(true);
        // Paced frames take at least the intervals between them; unpaced ones less, however
        // slow a busy machine makes each round trip to the display server.
        EXPECT_LT(TimeOf(frames), paced - 1) << "a hidden window is not paced";
        form_->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Window()));
        QTest::qWait(50);  // the first frame then comes late and is shown at once
        const qint64 taken = TimeOf(frames);
        EXPECT_GE(taken, paced - 1);
        // Not the whole refresh interval a frame (three times as long at 60 Hz), even on a
        // busy machine, where a frame can wake a little late.
        EXPECT_LE(taken, paced * 3 / 2) << "frames are paced slower than the frame interval";
    }
    // Unpaced again once the pacing has gone.
    EXPECT_LT(TimeOf(frames), paced - 1);
}

TEST_F(Present, ARefreshHandsNoQueuedEventToTheProgram) {
    const ScopedFramePacing paced(true);
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Window()));
    QCoreApplication::processEvents();
    // Input made during an animation must wait until the handler that animates ends.
    bool queuedCallRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { queuedCallRan = true; }, Qt::QueuedConnection);
    QCoreApplication::postEvent(image->Widget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    KeyCounter keys;
    image->Widget()->installEventFilter(&keys);
    TimeOf(3);
    EXPECT_FALSE(queuedCallRan);
    EXPECT_EQ(keys.presses, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedCallRan);
    EXPECT_EQ(keys.presses, 1);
}

}  // namespace
