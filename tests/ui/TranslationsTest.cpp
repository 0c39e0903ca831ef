// Both windows in every language the program ships, in English and in the
// pseudo-language (accented, 40 % longer, between brackets): every text measured with the
// font its control draws it in against the room the control gives it (the menu bar, the
// drop-downs, the buttons, the labels, the status bar, the About window), every glyph
// found in the fonts, and in the pseudo-language every text shown come through the
// catalogue. The catalogues are the build's (share/locale), chosen through LANGUAGE over
// the tests' own locale.
#include <QAccessible>
#include <QAction>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QToolButton>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>

#include "platform/kit/Catalogue.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/TestLocale.h"

namespace {

// The shipped languages (po/LINGUAS), English and the pseudo-language.
std::vector<std::string> Languages() {
    std::vector<std::string> languages{"en", "en@pseudo"};
    std::ifstream linguas(VARROWIN_SOURCE_DIR "/po/LINGUAS");
    for (std::string line; std::getline(linguas, line);) {
        if (!line.empty() && line[0] != '#') {
            languages.push_back(line);
        }
    }
    return languages;
}

// A text as a control shows it: "&&" shows one "&", a lone "&" marks a mnemonic.
QString Shown(QString text) {
    text.replace("&&", QChar(0xE000));
    text.remove('&');
    text.replace(QChar(0xE000), "&");
    return text;
}

// What is wrong with a text on one line in `font`: the characters no font has a glyph
// for, under the same fallback as drawing.
std::string MissingGlyphs(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::string missing;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                missing = "no glyph in " + run.rawFont().familyName().toStdString();
            }
        }
    }
    return missing;
}

class Translations : public ProgramTest, public testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        ::setenv("LC_ALL", TestLocale, 1);
        ::setenv("LANGUAGE", GetParam().c_str(), 1);
        OpenCatalogues(VARROWIN_LOCALE_DIR);
        ProgramTest::SetUp();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        ::unsetenv("LANGUAGE");
        ::unsetenv("LC_ALL");
        OpenCatalogues(VARROWIN_LOCALE_DIR);
    }

    // Notes a text that `widget` shows in `font`, with the room it has (its width in
    // pixels) and the room it needs.
    void Measure(const std::string& where, const QString& text, const QFont& font, int room,
                 int need) {
        texts_.push_back({where, text});
        const std::string quoted = where + " \"" + text.toStdString() + "\"";
        if (text.isEmpty()) {
            faults_.push_back(quoted + ": empty");
        }
        if (need > room) {
            faults_.push_back(quoted + ": needs " + std::to_string(need) + " px, has " +
                              std::to_string(room));
        }
        if (const std::string missing = MissingGlyphs(text, font); !missing.empty()) {
            faults_.push_back(quoted + ": " + missing);
        }
    }

    void MeasureButton(const std::string& where, QPushButton* button) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QString text = Shown(button->text());
        Measure(where, text, button->font(), contents.width(),
                button->fontMetrics().horizontalAdvance(text));
    }

    // A label that sizes itself: whole, and inside `right` (the window's width less its
    // margin, or where the next control begins).
    void MeasureLabel(const std::string& where, QLabel* label, int right) {
        const QString text = label->text();
        Measure(where, text, label->font(), right - label->x(),
                label->fontMetrics().horizontalAdvance(text));
        if (label->width() < label->fontMetrics().horizontalAdvance(text)) {
            faults_.push_back(where + ": the label is narrower than its text");
        }
    }

    void MeasureStatus(const std::string& where) {
        auto* label = Form1->StatusBar->Widget()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        const QString text = label->text();
        Measure(where, text, label->font(), label->contentsRect().width(),
                label->fontMetrics().horizontalAdvance(text));
    }

    void MeasureMenuBar() {
        QMenuBar* bar = Form1->Menu()->MenuBar();
        for (QAction* action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            const QString text = Shown(action->text());
            QFont font = bar->font();
            font.setBold(action->font().bold());
            // The bar gives an item the room its text needs, or hides it behind the
            // extension button when the bar is too narrow: an item must end inside it.
            const int end = place.isEmpty() ? bar->width() + 1 : place.right() + 1;
            Measure("menu bar", text, font, bar->width(), end);
        }
        auto* more = bar->findChild<QToolButton*>("qt_menubar_ext_button");
        if (more != nullptr && more->isVisible()) {
            faults_.push_back("menu bar: its items do not fit, the extension button shows");
        }
    }

    void MeasureDropDown(const std::string& where, QMenu* menu) {
        menu->ensurePolished();
        menu->adjustSize();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            const QString text = Shown(action->text());
            QFont font = menu->font();
            font.setBold(action->font().bold());
            Measure(where, text, font, menu->actionGeometry(action).width(),
                    QFontMetrics(font).horizontalAdvance(text));
        }
    }

    // The About window as it shows: its labels size themselves once on the screen.
    void MeasureAbout() {
        TForm2* about = Form2;
        about->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about->Window()));
        MeasureButton("About window's button",
                      static_cast<QPushButton*>(about->Btn_Close->Widget()));
        const int width = about->ClientWidth();
        MeasureLabel("About window's home page label",
                     static_cast<QLabel*>(about->Label_HP->Widget()), width - 8);
        MeasureLabel("About window's version", static_cast<QLabel*>(about->Lbl_ver->Widget()),
                     about->Btn_Close->Left());
        MeasureLabel("About window's name", static_cast<QLabel*>(about->LabelAbout->Widget()),
                     about->Btn_Close->Left());
        const QString title = about->Window()->windowTitle();
        Measure("About window's title", title, about->Window()->font(), 1, 0);
        about->Window()->hide();
    }

    void MeasureAll() {
        MeasureMenuBar();
        MeasureDropDown("Settings drop-down", Form1->MM_Settings->SubMenu());
        MeasureDropDown("Key sub-menu", Form1->KeyR->SubMenu());
        MeasureButton("RESET button", static_cast<QPushButton*>(Form1->SB_Reset->Widget()));
        MeasureLabel("sample label", static_cast<QLabel*>(Form1->Label_Sample->Widget()),
                     Form1->ClientWidth() - Form1->Label_Sample->Left());
        Form1->Img_sample_DC(nullptr);
        MeasureStatus("status line after a double click on the sample");
        Form1->Button1Click(nullptr);
        MeasureStatus("status line of a solved board");
        MeasureAbout();
        Measure("task bar title", Form1->Window()->windowIconText(), Form1->Window()->font(), 1, 0);
        for (QWidget* widget : {Form1->IMG_area->Widget(), Form1->IMG_samp->Widget(),
                                Form1->Memo1->Widget(), Form2->Image_about->Widget()}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            const QString name = accessible->text(QAccessible::Name);
            Measure("screen reader's name", name, widget->font(), 1, 0);
        }
    }

    struct ShownText {
        std::string where;
        QString text;
    };
    std::vector<ShownText> texts_;
    std::vector<std::string> faults_;
};

TEST_P(Translations, EveryTextFitsItsControlWithEveryGlyph) {
    EXPECT_EQ(Run([this] {
                  MeasureAll();
                  Form1->Close();
              }),
              0);
    EXPECT_TRUE(faults_.empty()) << GetParam() << ":\n" << testing::PrintToString(faults_);
    EXPECT_GE(texts_.size(), 20U);
}

// Qt's own texts follow the program's language: the last item of the home page's edit
// box's context menu, in English without Qt's catalogue.
class QtsOwnTexts : public Translations {};

TEST_P(QtsOwnTexts, FollowTheProgramsLanguage) {
    const std::map<std::string, QString> selectAll = {{"en", "Select All"},
                                                      {"de", "Alles auswählen"},
                                                      {"fr", "Tout sélectionner"},
                                                      {"ja", "すべてを選択"}};
    const auto expected = selectAll.find(GetParam());
    ASSERT_NE(expected, selectAll.end());
    EXPECT_EQ(Run([&] {
                  auto* edit = static_cast<QLineEdit*>(Form2->Ed_URL->Widget());
                  const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
                  const QList<QAction*> items = menu->actions();
                  const QString last =
                      items.isEmpty() ? QString() : items.last()->text().section('\t', 0, 0);
                  EXPECT_EQ(last.toStdString(), expected->second.toStdString());
                  Form1->Close();
              }),
              0);
}

// In the pseudo-language every text is bracketed: one that is not came from elsewhere
// than the catalogue. Names stay names: the program's, the pictures'.
class ThePseudoLanguage : public Translations {};

TEST_P(ThePseudoLanguage, ShowsNoTextFromOutsideTheCatalogue) {
    EXPECT_EQ(Run([this] {
                  MeasureAll();
                  Form1->Close();
              }),
              0);
    const QStringList names = {"Varrowin", "Tesu", "Tesu & Obren", "Salvi & Gondrel",
                               "Simple Pattern!!"};
    for (const ShownText& shown : texts_) {
        const bool pseudo = shown.text.startsWith('[') || shown.text.contains(" [");
        EXPECT_TRUE(pseudo || names.contains(shown.text))
            << shown.where << " shows \"" << shown.text.toStdString()
            << "\", which is not from the catalogue";
        EXPECT_TRUE(!pseudo || shown.text.endsWith(']'))
            << shown.where << " shows \"" << shown.text.toStdString() << "\" cut short";
    }
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Languages, Translations, testing::ValuesIn(Languages()), TestName);
INSTANTIATE_TEST_SUITE_P(Languages, ThePseudoLanguage, testing::Values("en@pseudo"), TestName);
INSTANTIATE_TEST_SUITE_P(Languages, QtsOwnTexts, testing::Values("en", "de", "fr", "ja"), TestName);

}  // namespace
