// A small form for the class library's tests: a few components of each kind, handlers
// that record their calls, and its design given as text.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/controls/Memo.h"
#include "platform/controls/StatusBar.h"
#include "platform/kit/Form.h"
#include "platform/kit/Image.h"
#include "platform/kit/Menu.h"
#include "platform/loader/DesignLoader.h"

// Builds a form from design text for a test and records the events that reach it. The constructor
// gathers the wanted fields and handlers in a DesignBindings, then the loader reads the text with
// them. Handlers that run later append to one list, calls, in the order they fire, so a test can
// compare whole sequences; key codes also go to keys.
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

    std::vector<std::string> calls;
    std::vector<WORD> keys;

    void FormCreate(TObject*) { calls.push_back("FormCreate"); }
    void FormClose(TObject*, TCloseAction&) { calls.push_back("FormClose"); }
    void FormKeyDown(TObject*, WORD& key, TShiftState) {
        keys.push_back(key);
        calls.push_back("KeyDown");
    }
    void Click(TObject* sender) {
        // The sender has to be a TComponent, since static_cast checks nothing at run time. A click
        // sent by a component named Button1 is recorded as "Click Button1".
        calls.push_back("Click " + static_cast<TComponent*>(sender)->Name());
    }
    void DblClick(TObject*) { calls.push_back("DblClick"); }
    void MouseDown(TObject*, TMouseButton, TShiftState shift, int x, int y) {
        // A press at 3,4 with ssDouble in the shift state is recorded as "MouseDown 3,4 double".
        calls.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y) +
                        (shift.Contains(ssDouble) ? " double" : ""));
    }

    // The form publishes only the fields and handlers named in `names`; the loader
    // requires each of them to be used by the design.
    TTestForm(TComponent* owner, const std::string& design, std::vector<std::string> names = {})
        : TForm(owner) {
        DesignBindings b("TTestForm");
        auto want = [&](const std::string& name) {
            for (const std::string& f : names) {
                if (f == name) {
                    return true;
                }
            }
            return false;
        };
        // The slot is a reference to the pointer member, so the binding gets the form's own field
        // and not a copy of its null value. A field left out of names is not bound here.
        auto field = [&](const char* name, auto*& slot) {
            if (want(name)) {
                b.Field(name, slot);
            }
        };
        auto handler = [&](const char* name, auto method) {
            if (want(name)) {
                b.Handler(name, this, method);
            }
        };
        field("Label1", Label1);
        field("Button1", Button1);
        field("Button2", Button2);
        field("Memo1", Memo1);
        field("Edit1", Edit1);
        field("Image1", Image1);
        field("Speed1", Speed1);
        field("Status1", Status1);
        field("Menu1", Menu1);
        field("Bar1", Bar1);
        field("Drop1", Drop1);
        field("Item1", Item1);
        field("Line1", Line1);
        handler("FormCreate", &TTestForm::FormCreate);
        handler("FormClose", &TTestForm::FormClose);
        handler("FormKeyDown", &TTestForm::FormKeyDown);
        handler("Click", &TTestForm::Click);
        handler("DblClick", &TTestForm::DblClick);
        handler("MouseDown", &TTestForm::MouseDown);
        // This comes last, because a binding added after the call could not take part in the
        // loading.
        LoadDesignText(*this, "test.dfm", design, b);
    }
};
