// Modal forms: one takes all input until it closes, by its button or the window
// system's close, and gives the keyboard back to the window and control that had it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "tests/support/MainFormTest.h"

namespace {

class FormModalTest : public MainFormTest {};

const char* const DialogDesign = R"(object Dialog: TTestForm
  BorderStyle = bsDialog
  ClientWidth = 120
  ClientHeight = 40
  Position = poScreenCenter
  object Button2: TButton
    Caption = 'OK'
    OnClick = Click
  end
end
)";

TEST_F(FormModalTest, ShowModalTakesAllInputUntilTheFormCloses) {
    TTestForm dialog(Application, DialogDesign, {"Button2", "Click"});
    dialog.Button2->SetOnClick([&](TObject*) { dialog.Close(); });
    int clicksMeanwhile = -1;
    QTimer::singleShot(0, [&] {
        // The main form is blocked: a click on it reaches no handler.
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Speed1, {5, 5}));
        clicksMeanwhile = static_cast<int>(TheForm->calls.size());
        EXPECT_TRUE(dialog.Window()->isVisible());
        static_cast<QPushButton*>(dialog.Button2->Widget())->click();
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(clicksMeanwhile, 0);
    EXPECT_FALSE(dialog.Visible());
    // A close request of the window system ends it the same way, and it can come again.
    QTimer::singleShot(0, [&] {
        QCloseEvent close;
        QCoreApplication::sendEvent(dialog.Window()->windowHandle(), &close);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_FALSE(Application->Terminated());
}

// Closes `dialog` once it is on the screen, by OK or by the window system's close.
void CloseWhenShown(TTestForm& dialog, bool byButton) {
    QTimer::singleShot(0, [&dialog, byButton] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
        if (byButton) {
            static_cast<QPushButton*>(dialog.Button2->Widget())->click();
        } else {
            QCloseEvent close;
            QCoreApplication::sendEvent(dialog.Window()->windowHandle(), &close);
        }
    });
}

class ModalReturn : public FormModalTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ModalReturn, GivesTheKeyboardBackToTheWindowAndControlThatHadIt) {
    TTestForm dialog(Application, DialogDesign, {"Button2", "Click"});
    dialog.Button2->SetOnClick([&](TObject*) { dialog.Close(); });
    for (TControl* focused :
         {static_cast<TControl*>(TheForm->Memo1), static_cast<TControl*>(TheForm->Button1)}) {
        focused->SetFocus();
        CloseWhenShown(dialog, GetParam());
        dialog.ShowModal();
        // Activation comes back through the window system, a moment later.
        EXPECT_TRUE(QTest::qWaitForWindowActive(TheForm->Window(), 2000)) << focused->Name();
        EXPECT_EQ(QApplication::activeWindow(), TheForm->Window()) << focused->Name();
        EXPECT_EQ(QGuiApplication::focusWindow(), Window()) << focused->Name();
        EXPECT_TRUE(focused->Focused()) << focused->Name();
    }
    // The arrow keys reach the form at once.
    TheForm->keys.clear();
    QTest::keyClick(Window(), Qt::Key_Up);
    EXPECT_EQ(TheForm->keys, std::vector<WORD>{VK_UP});
}

INSTANTIATE_TEST_SUITE_P(ByOkOrCloseBox, ModalReturn, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ok" : "CloseBox"; });

TEST_F(FormModalTest, KeysAndPressesMadeWhileAModalFormIsOpenNeverReachTheOthers) {
    TTestForm dialog(Application, DialogDesign, {"Button2", "Click"});
    dialog.Button2->SetOnClick([&](TObject*) { dialog.Close(); });
    TheForm->Memo1->SetFocus();
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.Window()));
        // What the window system would send to the blocked form, and to the dialog.
        QTest::keyClick(Window(), Qt::Key_Left);
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Image1, {5, 5}));
        QTest::mouseClick(Window(), Qt::LeftButton, {}, At(TheForm->Speed1, {5, 5}));
        QTest::keyClick(dialog.Window()->windowHandle(), Qt::Key_Right);
        QTest::keyClick(dialog.Window()->windowHandle(), Qt::Key_Space);  // OK
    });
    dialog.ShowModal();
    EXPECT_EQ(TheForm->calls, std::vector<std::string>{});
    EXPECT_EQ(TheForm->keys, std::vector<WORD>{});
    EXPECT_EQ(static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget())->toPlainText(), "");
    EXPECT_FALSE(dialog.Visible()) << "Space pressed OK";
}

}  // namespace
