// The window-design loader: a design builds its components with their properties and
// handlers, and every name or value that does not resolve fails naming file and line.
#include <gtest/gtest.h>

#include <QFont>
#include <QPushButton>
#include <QWidget>

#include "tests/support/AppFixture.h"
#include "tests/support/TestForm.h"

namespace {

using DesignTest = AppTest;

// Menu names Menu1 before the object of that name appears, so the reference can be resolved only
// once the components exist. TabOrder deliberately disagrees with the file order of Memo1 and
// Button1, which keeps tab order and stacking apart in the checks.
const char* const GoodDesign = R"(object TestForm: TTestForm
  Caption = 'It''s a test'
  ClientWidth = 200
  ClientHeight = 100
  Font.Height = -12
  Font.Name = 'Arial'
  Menu = Menu1
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 4
    Top = 6
    Caption = 'ＭＳ ゴシック'
    Font.Style = [fsBold, fsItalic]
    ParentFont = False
  end
  object Memo1: TMemo
    Left = 300
    Lines.Strings = (
      'one'
      'two')
    TabOrder = 1
  end
  object Button1: TButton
    Caption = '&&OK'
    TabOrder = 0
    OnClick = Click
  end
  object Menu1: TMainMenu
    object Bar1: TMenuItem
      Caption = 'Bar'
      object Item1: TMenuItem
        Caption = 'Item'
        GroupIndex = 2
      end
    end
  end
end
)";

TEST_F(DesignTest, BuildsComponentsWithTheirValuesAndHandlers) {
    // The list names every component and handler of the design. Both directions are checked by the
    // loader: a component without a published field fails, and so does a published field or
    // handler that the design does not use.
    TTestForm form(Application, GoodDesign,
                   {"Label1", "Memo1", "Button1", "Menu1", "Bar1", "Item1", "FormCreate", "Click"});
    EXPECT_EQ(form.Name(), "TestForm");
    // A doubled quote inside a design string stands for one quote.
    EXPECT_EQ(form.Caption(), "It's a test");
    EXPECT_EQ(form.ClientWidth(), 200);
    // An ASSERT, because the lines below dereference the pointer and a null one would crash the
    // run instead of failing the test.
    ASSERT_NE(form.Label1, nullptr);
    EXPECT_EQ(form.Label1->Caption(), "ＭＳ ゴシック");
    EXPECT_EQ(form.Label1->Left(), 4);
    EXPECT_EQ(form.Label1->Top(), 6);
    EXPECT_FALSE(form.Label1->ParentFont());
    // Read from the Qt widget and not from the component, so this shows that the set [fsBold,
    // fsItalic] reached what is drawn.
    EXPECT_TRUE(form.Label1->Widget()->font().bold());
    EXPECT_TRUE(form.Label1->Widget()->font().italic());
    EXPECT_EQ(form.Memo1->Lines()->Count(), 2);
    EXPECT_EQ(form.Memo1->Lines()->Strings(1), "two");
    EXPECT_EQ(form.Button1->Caption(), "&&OK");
    // Compares pointers: the name Menu1 in the design must have become the very component stored
    // in the published field.
    EXPECT_EQ(form.Menu(), form.Menu1);
    // Counts direct children, and must hold before Items(0) is asked for.
    ASSERT_EQ(form.Bar1->Count(), 1);
    EXPECT_EQ(form.Bar1->Items(0), form.Item1);
    // Stacking follows the file: later components lie above earlier ones.
    ASSERT_EQ(form.ControlCount(), 3);
    EXPECT_EQ(form.Controls(0), form.Label1);
    // Button1 has TabOrder 0 and still comes last, so the order here is that of the file and not
    // of the tabs.
    EXPECT_EQ(form.Controls(2), form.Button1);
    // Clicks through Qt, so the path from the widget's signal to the bound handler is tested as a
    // whole. The static_cast is unchecked and relies on the button's widget being a QPushButton.
    static_cast<QPushButton*>(form.Button1->Widget())->click();
    // Compares the complete list, so a second call or an entry from another handler would fail as
    // well.
    EXPECT_EQ(form.calls, std::vector<std::string>{"Click Button1"});
}

struct Malformed {
    // Also the source of the test's name, so it must stay unique after everything but letters and
    // digits has become an underscore.
    const char* what;
    const char* design;
    // The fields and handlers TTestForm publishes for this case. They have to fit the design apart
    // from the one fault under test, or another error may be reported first.
    std::vector<std::string> names;
    const char* message;  // expected within the Exception's message
};

class MalformedDesign : public AppTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedDesign, FailsNamingFileAndLine) {
    // A reference is enough: GoogleTest keeps the parameter alive while the test runs.
    const Malformed& m = GetParam();
    try {
        // Loading happens in the constructor, so reaching the next line means that the damaged
        // design was accepted.
        TTestForm form(Application, m.design, m.names);
        FAIL() << "loaded: " << m.what;
    } catch (const Exception& e) {
        // A search and not an equality, so a case may give just the beginning of a long message,
        // as the one for a handler of another kind does.
        EXPECT_NE(e.Message().find(m.message), std::string::npos) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDesign,
    ::testing::Values(
        Malformed{"unknown class",
                  "object F: TTestForm\n  object Label1: TLabelX\n  end\nend\n",
                  {"Label1"},
                  "test.dfm line 2: unknown class TLabelX"},
        Malformed{"unknown property",
                  "object F: TTestForm\n  object Label1: TLabel\n    Colour = 1\n  end\nend\n",
                  {"Label1"},
                  "test.dfm line 3: unknown property Colour of TLabel"},
        Malformed{"unknown handler",
                  "object F: TTestForm\n  object Button1: TButton\n    OnClick = Clack\n"
                  "  end\nend\n",
                  {"Button1"},
                  "test.dfm line 3: no handler Clack in TTestForm"},
        Malformed{"handler of another kind",
                  "object F: TTestForm\n  OnKeyDown = Click\n  object Button1: TButton\n"
                  "  end\nend\n",
                  {"Button1", "Click"},
                  "test.dfm line 2: OnKeyDown: handler does not take the arguments"},
        Malformed{"event the class lacks",
                  "object F: TTestForm\n  object Label1: TLabel\n    OnKeyDown = FormKeyDown\n"
                  "  end\nend\n",
                  {"Label1", "FormKeyDown"},
                  "test.dfm line 3: unknown event OnKeyDown of TLabel"},
        Malformed{"value of the wrong kind",
                  "object F: TTestForm\n  object Label1: TLabel\n    Left = '8'\n  end\nend\n",
                  {"Label1"},
                  "test.dfm line 3: Left: expected an integer"},
        Malformed{"unknown name among the values",
                  "object F: TTestForm\n  object Label1: TLabel\n\n    Align = alMiddle\n"
                  "  end\nend\n",
                  {"Label1"},
                  "test.dfm line 4: Align: unknown value 'alMiddle'"},
        Malformed{"unknown style in a set",
                  "object F: TTestForm\n  Font.Style = [fsBold, fsHeavy]\nend\n",
                  {},
                  "test.dfm line 2: Font.Style: unknown value 'fsHeavy'"},
        Malformed{"unknown border icon in a set",
                  "object F: TTestForm\n  BorderIcons = [biSystemMenu,\n    biClose]\nend\n",
                  {},
                  "test.dfm line 2: BorderIcons: unknown value 'biClose'"},
        Malformed{"unterminated object",
                  "object F: TTestForm\n  object Label1: TLabel\n    Left = 1\n",
                  {"Label1"},
                  "test.dfm line 2: object Label1 has no 'end'"},
        Malformed{"unterminated string",
                  "object F: TTestForm\n  Caption = 'Varrowin\nend\n",
                  {},
                  "test.dfm line 2: string without its closing quote"},
        Malformed{"component without a field",
                  "object F: TTestForm\n  object Label9: TLabel\n  end\nend\n",
                  {},
                  "test.dfm line 2: no published field Label9 in TTestForm"},
        Malformed{"field of another class",
                  "object F: TTestForm\n  object Label1: TButton\n  end\nend\n",
                  {"Label1"},
                  "test.dfm line 2: field Label1 cannot hold a TButton"},
        Malformed{"field the design lacks",
                  "object F: TTestForm\n  object Label1: TLabel\n  end\nend\n",
                  {"Label1", "Button1"},
                  "test.dfm line 4: no component for the published field Button1"},
        Malformed{"handler bound to nothing",
                  "object F: TTestForm\nend\n",
                  {"Click"},
                  "test.dfm line 2: the handler Click is bound to no event"},
        Malformed{"form of another class",
                  "object F: TOtherForm\nend\n",
                  {},
                  "test.dfm line 1: the form is a TTestForm, not a TOtherForm"},
        Malformed{"menu item inside a label",
                  "object F: TTestForm\n  object Label1: TLabel\n    object Item1: TMenuItem\n"
                  "    end\n  end\nend\n",
                  {"Label1", "Item1"},
                  "test.dfm line 3: Label1 cannot hold a TMenuItem"},
        Malformed{"menu that does not exist",
                  "object F: TTestForm\n  Menu = Menu1\nend\n",
                  {},
                  "test.dfm line 2: no main menu named Menu1"},
        Malformed{"picture that does not exist",
                  "object F: TTestForm\n  object Image1: TImage\n"
                  "    Picture.File = 'pictures/none.bmp'\n  end\nend\n",
                  {"Image1"},
                  "test.dfm line 3: Picture.File: Cannot read the picture :/pictures/none.bmp"},
        // Found by the design fuzz: a design cut short is blamed on its last line of
        // text, not on the empty line after it.
        Malformed{"design cut short",
                  "object F: TTestForm\n  Caption\n\n\n",
                  {},
                  "test.dfm line 2: expected '='"},
        // Found by the design fuzz: sizes beyond a widget's overflow the rectangle's
        // edges, and a font's height overflows as it changes sign.
        Malformed{"control wider than a widget can be",
                  "object F: TTestForm\n  object Label1: TLabel\n    Left = 8\n"
                  "    Width = 2147483647\n  end\nend\n",
                  {"Label1"},
                  "test.dfm line 4: Width: integer out of range 0..16777215: 2147483647"},
        Malformed{"form of negative width",
                  "object F: TTestForm\n  ClientWidth = -2147483648\nend\n",
                  {},
                  "test.dfm line 2: ClientWidth: integer out of range 0..16777215"},
        Malformed{"font of the lowest height",
                  "object F: TTestForm\n  Font.Height = -2147483648\nend\n",
                  {},
                  "test.dfm line 2: Font.Height: integer out of range -4096..4096"},
        Malformed{"text after the end",
                  "object F: TTestForm\nend\nend\n",
                  {},
                  "test.dfm line 3: text after the form's 'end'"}),
    [](const ::testing::TestParamInfo<Malformed>& info) {
        std::string name;
        for (char c : std::string(info.param.what)) {
            // "unknown class" becomes "unknown_class", since GoogleTest does not accept spaces in
            // a test name. The cast keeps isalnum from being given a negative char.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST_F(DesignTest, ReadsTheEmbeddedDesignOrItsOverride) {
    // A design that is not embedded fails by its name; an override stands in for it.
    TTestForm form(Application, "object F: TTestForm\nend\n");
    try {
        LoadDesign(form, "Missing.dfm", DesignBindings("TTestForm"));
        FAIL();
    } catch (const Exception& e) {
        // The whole message is compared. It has no line number, because there is no text in which
        // a line could be named.
        EXPECT_EQ(e.Message(), "cannot read the window design Missing.dfm");
    }
    {
        // The override lasts as long as this object, so it needs a name and a block of its own: an
        // unnamed temporary would be gone before LoadDesign runs.
        const ScopedDesign standIn("Missing.dfm",
                                   "object F: TTestForm\n  Caption = 'stand-in'\nend\n");
        LoadDesign(form, "Missing.dfm", DesignBindings("TTestForm"));
        EXPECT_EQ(form.Caption(), "stand-in");
    }
    // Once it has gone, the name fails again.
    EXPECT_THROW(LoadDesign(form, "Missing.dfm", DesignBindings("TTestForm")), Exception);
}

}  // namespace
