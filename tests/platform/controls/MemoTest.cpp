// The memo on a real form: Tab leaves it; it keeps the newest lines; lines logged in a
// handler enter its editor when the event loop turns, and before a key typed into it;
// its text laid out in its font from its window's first frame on; pasting.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/MainFormTest.h"

namespace {

class MemoTest : public MainFormTest {};

TEST_F(MemoTest, TabLeavesTheMemoForTheNextTabStop) {
    TheForm->Memo1->SetFocus();
    QTest::keyClick(Window(), Qt::Key_Tab);
    EXPECT_TRUE(TheForm->Button1->Focused());
    EXPECT_EQ(static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget())->toPlainText(), "");
    EXPECT_EQ(TheForm->keys, std::vector<WORD>{VK_TAB});
}

TEST_F(MemoTest, TheMemoKeepsTheNewestLines) {
    TStrings* lines = TheForm->Memo1->Lines();
    for (int i = 1; i <= TMemo::MaxLines + 3; ++i) {
        lines->Add(std::to_string(i));
    }
    EXPECT_EQ(lines->Count(), TMemo::MaxLines);
    EXPECT_EQ(lines->Strings(0), "4");
    EXPECT_EQ(lines->Strings(TMemo::MaxLines - 1), std::to_string(TMemo::MaxLines + 3));
}

// Lines logged while a handler runs wait for the event loop, so that a line logged
// during an animation costs its frames nothing; reading the lines, or a key or click in
// the memo, puts them in first.
TEST_F(MemoTest, TheMemosNewLinesEnterItsEditorWhenTheEventLoopTurns) {
    TStrings* lines = TheForm->Memo1->Lines();
    lines->Clear();
    const QTextDocument* text = static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget())->document();
    lines->Add("one");
    lines->Add("two");
    EXPECT_TRUE(text->isEmpty()) << "the editor was laid out while the handler ran";
    QCoreApplication::processEvents();
    EXPECT_EQ(text->toPlainText(), "one\ntwo");
    lines->Add("three");
    EXPECT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->Strings(2), "three");
}

// A memo's editor takes a new font at once, but lays its text out in it only once its
// window has drawn its first frame, so that the first frame waits for no font it does
// not show; from then on a new font lays the text out at once.
TEST_F(MemoTest, TheMemosTextIsLaidOutInItsFontFromItsWindowsFirstFrameOn) {
    const char* const design = R"(object TestForm: TTestForm
  ClientWidth = 100
  ClientHeight = 100
  object Memo1: TMemo
    Left = 200
    Width = 80
    Height = 80
    Font.Height = -20
  end
end
)";
    auto form = std::make_unique<TTestForm>(nullptr, design, std::vector<std::string>{"Memo1"});
    auto* edit = static_cast<QPlainTextEdit*>(form->Memo1->Widget());
    form->Memo1->Lines()->Add("Memo1");
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->font().pixelSize(), 20);
    EXPECT_NE(edit->document()->defaultFont().pixelSize(), 20)
        << "the text was laid out in the memo's font before its window showed";
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->document()->defaultFont().pixelSize() == 20; }));
    EXPECT_EQ(form->Memo1->Lines()->Strings(0), "Memo1");
    form->Memo1->Font()->SetHeight(-24);
    EXPECT_EQ(edit->document()->defaultFont().pixelSize(), 24);
}

TEST_F(MemoTest, AKeyTypedIntoTheMemoLandsAfterTheLinesLoggedBeforeIt) {
    TStrings* lines = TheForm->Memo1->Lines();
    lines->Clear();
    TheForm->Memo1->SetFocus();
    lines->Add("logged");
    QTest::keyClick(TheForm->Memo1->Widget(), Qt::Key_X);
    EXPECT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Strings(0), "loggedx");
}

TEST_F(MemoTest, PastingIntoTheMemoPastesTextAndSurvivesAClipboardWithNothingInIt) {
    TheForm->Memo1->SetFocus();
    auto* memo = static_cast<QPlainTextEdit*>(TheForm->Memo1->Widget());
    const auto paste = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::sendEvent(memo, &press);
    };
    QGuiApplication::clipboard()->setMimeData(new QMimeData);  // offers no format at all
    paste();
    EXPECT_EQ(memo->toPlainText(), "");
    QGuiApplication::clipboard()->clear();
    paste();
    EXPECT_EQ(memo->toPlainText(), "");
    QGuiApplication::clipboard()->setText("4:4");
    paste();
    EXPECT_EQ(memo->toPlainText(), "4:4");
    QGuiApplication::clipboard()->clear();
}

}  // namespace
