// ui: the About window.
#include "ui/Unit2.h"

#include "platform/kit/Accessible.h"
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
    Lbl_ver->SetCaption(std::string("Ver. ") + VersionText);
    Ed_URL->SetText(HomePage);
    LabelAbout->SetCaption(ProductName);
    Form2->SetCaption(std::string("About ") + ProductName);
    // For screen readers: the picture by the words it shows, the address by the label
    // above it.
    SetAccessibleName(Image_about, std::string(ProductName) + ", a sliding picture puzzle");
    SetAccessibleName(Ed_URL, Label_HP->Caption());
}

void TForm2::Btn_CloseClick(TObject*) {
    Close();
}
