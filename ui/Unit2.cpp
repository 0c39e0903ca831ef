// ui: the About window.
#include "ui/Unit2.h"

#include "platform/kit/Accessible.h"
#include "platform/kit/Catalogue.h"
#include "platform/loader/DesignLoader.h"
#include "ui/Product.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* Owner) : TForm(Owner) {
    DesignBindings bindings("TForm2");
    Publish(bindings);
    LoadDesign(*this, "Unit2.dfm", bindings);
}

TForm2::~TForm2() = default;

void TForm2::Publish(DesignBindings& b) {
    b.Field("Btn_Close", Btn_Close);
    b.Field("Image_about", Image_about);
    b.Field("LabelAbout", LabelAbout);
    b.Field("Lbl_ver", Lbl_ver);
    b.Field("Ed_URL", Ed_URL);
    b.Field("Label_HP", Label_HP);

    b.Handler("FormCreate", this, &TForm2::FormCreate);
    b.Handler("Btn_CloseClick", this, &TForm2::Btn_CloseClick);
}

void TForm2::FormCreate(TObject*) {
    // TRANSLATORS: The About window's version line: %s is the version ("1.10"). About 70
    // pixels wide, beside the OK button.
    Lbl_ver->SetCaption(Fill(Translate("Ver. %s"), VersionText));
    Ed_URL->SetText(HomePage);
    LabelAbout->SetCaption(ProductName);
    // TRANSLATORS: The About window's title: %s is the program's name, "Varrowin".
    Form2->SetCaption(Fill(Translate("About %s"), ProductName));
    // For screen readers: the picture by the words it shows, the address by the label
    // above it.
    // TRANSLATORS: The screen reader's name of the About window's picture, which shows
    // the program's name: %s is that name, "Varrowin".
    SetAccessibleName(Image_about, Fill(Translate("%s, a sliding picture puzzle"), ProductName));
    SetAccessibleName(Ed_URL, Label_HP->Caption());
}

void TForm2::Btn_CloseClick(TObject*) {
    Close();
}
