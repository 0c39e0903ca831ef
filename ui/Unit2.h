// ui: the About window TForm2: product name, version, picture and home-page address.
#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/kit/Form.h"
#include "platform/kit/Image.h"

// Binds the window's controls and handlers by name to a loaded design, then fills in its texts in
// FormCreate.
class DesignBindings;

class TForm2 : public TForm {
  public:
    TButton* Btn_Close = nullptr;
    TImage* Image_about = nullptr;
    TLabel* LabelAbout = nullptr;
    TLabel* Lbl_ver = nullptr;
    TEdit* Ed_URL = nullptr;
    TLabel* Label_HP = nullptr;

    void FormCreate(TObject* Sender);
    void Btn_CloseClick(TObject* Sender);

    explicit TForm2(TComponent* Owner);
    ~TForm2() override;

  private:
    // Runs before LoadDesign, which is handed the filled bindings.
    void Publish(DesignBindings& bindings);
};

// FormCreate sets the title through this pointer, so it must be set by then.
extern TForm2* Form2;
