// Refresh of an image control on a form: the frame is painted before Refresh returns,
// frames are paced to the screen's refresh interval while the window is visible, and no
// queued event is handled meanwhile.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include "TestForm.h"
#include "tests/support/AppFixture.h"

namespace {

// Measures what Refresh does on a real form built from this design text. Event filters on the
// image's widget count the paints and key presses that reach it, and a timer shows whether frames
// are held to the screen's rate. Pacing is switched by a free function rather than on the form, so
// a test turns it on for itself and TearDown turns it off for the next one.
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
        // False passes the event on to the widget; true would swallow the paint.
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
        SetFramePacing(false);
        // The form was built with Application, so it goes before the base class tears down.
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
    // Paints still pending from showing the window are handled here, so that they do not count as
    // the refresh's own.
    QCoreApplication::processEvents();
    int before = counter.paints;
    image->Refresh();
    EXPECT_EQ(counter.paints, before + 1);
    image->Refresh();
    EXPECT_EQ(counter.paints, before + 2);
}

TEST_F(Present, FramesFollowTheScreensRefreshWhileTheWindowIsVisible) {
    const double hz = form_->Window()->screen()->refreshRate();
    ASSERT_GT(hz, 1.0);
    const int frames = 12;
    // Twelve frames span eleven intervals: at 60 Hz, 11 * 1000 / 60 gives 183 ms after truncation.
    // Paced frames must then take at least 181 ms and unpaced ones less than 91.
    const qint64 paced = static_cast<qint64>((frames - 1) * 1000.0 / hz);
    SetFramePacing(true);
    EXPECT_LT(TimeOf(frames), paced / 2) << "a hidden window is not paced";
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Window()));
    EXPECT_GE(TimeOf(frames), paced - 2);
    // The window stays visible, so the time saved below comes from the pacing alone.
    SetFramePacing(false);
    EXPECT_LT(TimeOf(frames), paced / 2);
}

TEST_F(Present, ARefreshHandsNoQueuedEventToTheProgram) {
    SetFramePacing(true);
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Window()));
    QCoreApplication::processEvents();
    // Input made during an animation must wait until the handler that animates ends.
    bool queuedCallRan = false;
    QMetaObject::invokeMethod(
        qApp, [&] { queuedCallRan = true; }, Qt::QueuedConnection);
    // The event queue takes ownership of the posted event, which must therefore be on the heap.
    QCoreApplication::postEvent(image->Widget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier));
    KeyCounter keys;
    image->Widget()->installEventFilter(&keys);
    // Three paced frames include waits, during which a running event loop would deliver both
    // queued items.
    TimeOf(3);
    EXPECT_FALSE(queuedCallRan);
    EXPECT_EQ(keys.presses, 0);
    // Now both arrive, which shows that Refresh held them back and did not drop them.
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedCallRan);
    EXPECT_EQ(keys.presses, 1);
}

}  // namespace
