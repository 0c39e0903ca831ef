// A small form for the class library's tests: a few components of each kind, handlers
// that record their calls, and its design given as text.
#pragma once

#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Design.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Menu.h"

// A form whose design, published fields and recorded events are chosen by each test. The
// constructor fills a binding table with the requested names, then hands it with the design text
// to the loader. The field initialisers run before the constructor body, so what the loader binds
// is not reset, and a field left out of the names stays null and must not be used. The handlers
// append to shared logs that tests compare whole, so their text and order matter.
class TTestForm : public TForm {
  public:
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TMemo* Memo1 = nullptr;
    TEdit* Edit1 = nullptr;
    TImage* Image1 = nullptr;
    TSpeedButton* Speed1 = nullptr;
    TStatusBar* Status1 = nullptr;
    TMainMenu* Menu1 = nullptr;
    TMenuItem* Bar1 = nullptr;
    TMenuItem* Drop1 = nullptr;
    TMenuItem* Item1 = nullptr;
    TMenuItem* Line1 = nullptr;

    // One entry for each handler run, in order. A test that expects an exact list also proves that
    // no other handler ran.
    std::vector<std::string> calls;
    std::vector<WORD> keys;

    void FormCreate(TObject*) { calls.push_back("FormCreate"); }
    void FormClose(TObject*, TCloseAction&) { calls.push_back("FormClose"); }
    void FormKeyDown(TObject*, WORD& key, TShiftState) {
        keys.push_back(key);
        calls.push_back("KeyDown");
    }
    void Click(TObject* sender) {
        // The sender must be a TComponent, as the cast is not checked at run time. Its name tells
        // clicks apart when several components share this handler, as in "Click Button1".
        calls.push_back("Click " + static_cast<TComponent*>(sender)->Name());
    }
    void DblClick(TObject*) { calls.push_back("DblClick"); }
    void MouseDown(TObject*, TMouseButton, TShiftState shift, int x, int y) {
        // A press at (5, 7) is logged as "MouseDown 5,7", with " double" added when the shift
        // state holds ssDouble.
        calls.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y) +
                        (shift.Contains(ssDouble) ? " double" : ""));
    }

    // The form publishes only the fields and handlers named in `names`; the loader
    // requires each of them to be used by the design.
    TTestForm(TComponent* owner, const std::string& design, std::vector<std::string> names = {})
        : TForm(owner) {
        DesignBindings b("TTestForm");
        // Names match exactly. One that fits no field or handler below publishes nothing.
        auto want = [&](const std::string& name) {
            for (const std::string& f : names) {
                if (f == name) {
                    return true;
                }
            }
            return false;
        };
// Spells the name once for both uses: #name is the text looked up and bound, and the bare name is
// the member itself.
#define FIELD(name)           \
    if (want(#name)) {        \
        b.Field(#name, name); \
    }
        FIELD(Label1)
        FIELD(Button1)
        FIELD(Button2) FIELD(Memo1) FIELD(Edit1) FIELD(Image1) FIELD(Speed1) FIELD(Status1)
            FIELD(Menu1) FIELD(Bar1) FIELD(Drop1) FIELD(Item1) FIELD(Line1)
#undef FIELD
#define HANDLER(name)                             \
    if (want(#name)) {                            \
        b.Handler(#name, this, &TTestForm::name); \
    }
                HANDLER(FormCreate) HANDLER(FormClose) HANDLER(FormKeyDown) HANDLER(Click)
                    HANDLER(DblClick) HANDLER(MouseDown)
#undef HANDLER
                        LoadDesignText(*this, "test.dfm", design, b);
    }
};
