// Forms on real widgets: input reaches the handlers the way the game relies on, at any
// screen scale; the key preview; the form's font passed to its controls; an exception
// of a handler shown; closing, and nothing run once the program is ending; forms
// created through the application.
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "tests/support/MainFormTest.h"

namespace {

class FormTest : public MainFormTest {};

TEST_F(FormTest, EachPressOfADoubleClickReachesMouseDown) {
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(TheForm->Image1, {5, 6}));
    EXPECT_EQ(TheForm->calls,
              (std::vector<std::string>{"MouseDown 5,6", "DblClick", "MouseDown 5,6 double"}));
    // A double-click is the left button's; the others' are two presses.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        TheForm->calls.clear();
        QTest::mouseDClick(Window(), button, {}, At(TheForm->Image1, {5, 6}));
        EXPECT_EQ(TheForm->calls,
                  (std::vector<std::string>{"MouseDown 5,6", "MouseDown 5,6 double"}))
            << button;
    }
}

// A click from the window system at a control's first or last device pixel, at the
// screen's scale (the test runs at 1 and at 2), is the control's.
TEST_F(FormTest, AClickAtAControlsFirstOrLastDevicePixelIsTheControls) {
    QWindow* window = Window();
    const qreal scale = window->devicePixelRatio();
    const auto click = [&](QPoint device) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, QPointF(device),
                QPointF(window->mapToGlobal(QPoint(0, 0))) * scale + device, held, Qt::LeftButton,
                type);
        }
    };
    struct Case {
        TControl* control;
        std::string first, last;
    };
    for (const Case& c : {Case{TheForm->Image1, "MouseDown 0,0", "MouseDown 39,39"},
                          Case{TheForm->Speed1, "Click Speed1", "Click Speed1"}}) {
        const QPoint topLeft = At(c.control, {0, 0}) * scale;
        const QPoint end = At(c.control, {c.control->Width(), c.control->Height()}) * scale;
        TheForm->calls.clear();
        click(topLeft);
        click(end - QPoint(1, 1));
        EXPECT_EQ(TheForm->calls, (std::vector<std::string>{c.first, c.last}))
            << c.control->Name() << " at scale " << scale;
    }
}

TEST_F(FormTest, KeyPreviewSeesEveryKeyAndTheFocusedControlGetsItToo) {
    ASSERT_TRUE(TheForm->Button1->Focused()) << "the first tab stop takes the focus";
    TheForm->Memo1->SetFocus();
    QTest::keyClick(Window(), Qt::Key_Left);
    QTest::keyClick(Window(), Qt::Key_X);
    QTest::keyClick(Window(), Qt::Key_7);
    // An auto-repeat of a held key counts as a key of its own.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(TheForm->Memo1->Widget(), &repeat);
    EXPECT_EQ(TheForm->keys, (std::vector<WORD>{VK_LEFT, 'X', '7', VK_DOWN}));
    auto* memo = static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget());
    EXPECT_EQ(memo->toPlainText(), "x7");
}

TEST_F(FormTest, ControlsWithParentFontFollowTheFormsFont) {
    TheForm->Font()->SetSize(12);  // points at 96 pixels per inch
    EXPECT_EQ(TheForm->Font()->Height(), -16);
    EXPECT_EQ(TheForm->Button1->Widget()->font().pixelSize(), 16);
    EXPECT_EQ(TheForm->Memo1->Widget()->font().pixelSize(), 16);
    TheForm->Status1->Font()->SetStyle({fsBold});  // an own font leaves the form's
    TheForm->Font()->SetSize(9);
    EXPECT_EQ(TheForm->Button1->Widget()->font().pixelSize(), 12);
    EXPECT_EQ(TheForm->Status1->Widget()->font().pixelSize(), 16);
    EXPECT_FALSE(TheForm->Status1->ParentFont());
}

TEST_F(FormTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    TheForm->SetCaption("Varrowin");
    TheForm->Button1->SetOnClick([](TObject*) { throw Exception("Out of tiles"); });
    static_cast<QPushButton*>(TheForm->Button1->Widget())->click();
    static_cast<QPushButton*>(TheForm->Button1->Widget())->click();
    Application->SetTitle("Puzzle!!");
    static_cast<QPushButton*>(TheForm->Button1->Widget())->click();
    const std::string untitled = QCoreApplication::applicationName().toStdString();
    EXPECT_EQ(errors,
              (std::vector<std::string>{untitled + ": Out of tiles.", untitled + ": Out of tiles.",
                                        "Puzzle!!: Out of tiles."}));
    // The title names the error boxes; the window keeps the form's caption.
    EXPECT_EQ(Window()->title(), "Varrowin");
}

TEST_F(FormTest, ClosingTheMainFormRunsOnCloseOnceAndDropsQueuedInput) {
    QTimer::singleShot(0, [] {
        // Input already queued when the window closes must reach no handler.
        QCoreApplication::postEvent(TheForm->Memo1->Widget(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        TheForm->Close();
        TheForm->Close();
    });
    Application->Run();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(TheForm->Visible());
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{"FormClose"});
}

TEST_F(FormTest, AWindowSystemCloseTakesTheSamePath) {
    QTimer::singleShot(0, [this] {
        QCloseEvent close;
        QCoreApplication::sendEvent(Window(), &close);
    });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{"FormClose"});
}

// A form that looks itself up through its global while it is being constructed.
struct SelfLookup;
SelfLookup* Looked = nullptr;
struct SelfLookup : TForm {
    explicit SelfLookup(TComponent* owner) : TForm(owner) { foundItself = Looked == this; }
    bool foundItself = false;
};

// A form whose OnCreate fails.
struct FailingCreate;
FailingCreate* Failing = nullptr;
struct FailingCreate : TForm {
    explicit FailingCreate(TComponent* owner) : TForm(owner) {
        SetOnCreate([](TObject*) { throw Exception("No tiles"); });
    }
};

TEST_F(FormTest, AnExceptionOfOnCreateIsShownAndTheFormStillComesUp) {
    Application->SetTitle("Puzzle!!");
    Application->CreateForm(Failing);
    ASSERT_NE(Failing, nullptr);
    EXPECT_EQ(errors, std::vector<std::string>{"Puzzle!!: No tiles."});
}

TEST_F(FormTest, CreateFormSetsTheReferenceBeforeTheConstructorRuns) {
    Application->CreateForm(Looked);
    EXPECT_TRUE(Looked->foundItself);
    EXPECT_EQ(Application->MainForm(), TheForm) << "the first form created stays the main form";
}

}  // namespace
