// The window-design reader without Qt: the tree it builds (objects, properties and
// their lines, in file order) and the syntax faults it refuses, each named by its line.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/design/DesignTree.h"

namespace {

// Reads one design that holds each form of value and checks the tree built from it, then feeds the
// reader a table of broken designs and compares the messages. The first test walks the members by
// index, so its checks depend on the order of the lines in the text. The fault cases are pairs of
// text and message, run one by one through a single parameterised test.
TEST(DesignTree, KeepsObjectsAndPropertiesInFileOrderWithTheirLines) {
    const DesignObject form = ReadDesignTree("test.dfm",
                                             "object Form1: TForm1\n"
                                             "  Left = -12\n"
                                             "  object Label1: TLabel\n"
                                             "    Caption = 'It''s'\n"
                                             "  end\n"
                                             "  Font.Style = [fsBold, fsItalic]\n"
                                             "  Lines.Strings = (\n"
                                             "    'a' 'b')\n"
                                             "  OnClick = Click\n"
                                             "end\n");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.className, "TForm1");
    EXPECT_EQ(form.line, 1);
    EXPECT_EQ(form.endLine, 10);
    // Stops the test here if the count is off, as the indexing below would run past the end. The
    // nested object counts as one member beside the four properties, and its caption is not
    // counted.
    ASSERT_EQ(form.members.size(), 5u);

    const auto& left = std::get<DesignProperty>(form.members[0].item);
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(left.line, 2);
    EXPECT_EQ(left.value.AsInt(), -12);

    const auto& label = std::get<DesignObject>(form.members[1].item);
    EXPECT_EQ(label.name, "Label1");
    EXPECT_EQ(label.className, "TLabel");
    EXPECT_EQ(label.line, 3);
    EXPECT_EQ(label.endLine, 5);
    // An assertion, since the next two lines dereference the result.
    ASSERT_NE(label.Find("Caption"), nullptr);
    // The doubled quote inside the string stands for a single one, so 'It''s' reads as It's.
    EXPECT_EQ(label.Find("Caption")->AsString(), "It's");
    EXPECT_EQ(label.Find("Caption")->line, 4);

    EXPECT_EQ(std::get<DesignProperty>(form.members[2].item).value.AsSet(),
              (std::vector<std::string>{"fsBold", "fsItalic"}));
    const auto& lines = std::get<DesignProperty>(form.members[3].item);
    EXPECT_EQ(lines.line, 7);
    // Strings in a list are parted by space alone. A comma between them is one of the faults
    // below.
    EXPECT_EQ(lines.value.AsList(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(std::get<DesignProperty>(form.members[4].item).value.AsIdentifier(), "Click");

    ASSERT_EQ(form.Objects().size(), 1u);
    // Compares addresses: Objects() points at the object held in the tree, not at a copy.
    EXPECT_EQ(form.Objects()[0], &label);
    EXPECT_EQ(form.Find("Top"), nullptr);
}

struct SyntaxFault {
    const char* text;
    const char* message;
};

class DesignTreeFault : public ::testing::TestWithParam<SyntaxFault> {};

TEST_P(DesignTreeFault, IsRefusedNamingFileAndLine) {
    try {
        ReadDesignTree("test.dfm", GetParam().text);
        // Reached only if the reader accepts the text. Without it a missing fault would pass
        // unseen, as the comparison sits in the handler.
        ADD_FAILURE() << "read without a fault";
    } catch (const DesignError& e) {
        // The whole message is compared, file and line included. An exception of another type is
        // not caught here and fails the test.
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DesignTreeFault,
    ::testing::Values(
        SyntaxFault{"\n  inherited Form1: TForm1\nend\n",
                    "test.dfm line 2: a design starts with 'object'"},
        SyntaxFault{"", "test.dfm line 1: a design starts with 'object'"},
        SyntaxFault{"object Form1: TForm1\n  Left = 1234567890123\nend\n",
                    "test.dfm line 2: bad number '1234567890123'"},
        SyntaxFault{"object Form1: TForm1\n  Left = -\nend\n", "test.dfm line 2: bad number '-'"},
        SyntaxFault{"object Form1: TForm1\n  Left = #1\nend\n",
                    "test.dfm line 2: unexpected character '#'"},
        SyntaxFault{"object Form1: TForm1\n  Left 1\nend\n", "test.dfm line 2: expected '='"},
        SyntaxFault{"object Form1: TForm1\n  Left = )\nend\n", "test.dfm line 2: expected a value"},
        SyntaxFault{"object Form1: TForm1\n  Font.Style = [fsBold fsItalic]\nend\n",
                    "test.dfm line 2: expected ','"},
        SyntaxFault{"object Form1: TForm1\n  Lines.Strings = ('a', 'b')\nend\n",
                    "test.dfm line 2: expected a string"},
        SyntaxFault{"object Form1 TForm1\nend\n", "test.dfm line 1: expected ':'"},
        // The end of the text is blamed on its last line that holds anything.
        SyntaxFault{"object Form1: TForm1\n  Left = 1\n\n\n",
                    "test.dfm line 1: object Form1 has no 'end'"},
        SyntaxFault{"object Form1: TForm1\n  Left =\n\n\n", "test.dfm line 2: expected a value"},
        SyntaxFault{"object Form1: TForm1\n  object Label1: TLabel\nend\n",
                    "test.dfm line 1: object Form1 has no 'end'"}));

}  // namespace
