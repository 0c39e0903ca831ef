// The line edit: the text of a window not yet shown is laid out when it is first shown.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/MainFormTest.h"

namespace {

class EditTest : public MainFormTest {};

// A line edit of a window not yet shown keeps its text aside and lays it out, in its
// font, when it is first shown; from then on a new text goes straight in.
TEST_F(EditTest, ALineEditLaysItsTextOutWhenFirstShown) {
    const char* const design = R"(object TestForm: TTestForm
  ClientWidth = 100
  ClientHeight = 100
  object Edit1: TEdit
    Left = 10
    Width = 80
    Height = 20
    Font.Height = -20
    Text = 'Edit1'
  end
end
)";
    auto form = std::make_unique<TTestForm>(nullptr, design, std::vector<std::string>{"Edit1"});
    auto* edit = static_cast<QLineEdit*>(form->Edit1->Widget());
    form->Edit1->SetText("https://varrowin.example.org/tesu");
    EXPECT_EQ(form->Edit1->Text(), "https://varrowin.example.org/tesu");
    EXPECT_EQ(edit->text(), "") << "the hidden line edit laid its text out";
    form->Show();
    EXPECT_EQ(edit->text(), "https://varrowin.example.org/tesu");
    EXPECT_EQ(edit->cursorPosition(), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    form->Edit1->SetText("Edit1");
    EXPECT_EQ(edit->text(), "Edit1");
    EXPECT_EQ(form->Edit1->Text(), "Edit1");
    // The text is laid out in the line edit's font: the caret at its end stands as far
    // from its start as that font makes the text wide.
    auto caret = [edit] {
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = caret();
    edit->end(false);
    EXPECT_EQ(caret() - start, QFontMetrics(edit->font()).horizontalAdvance("Edit1"));
}

}  // namespace
