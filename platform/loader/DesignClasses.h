// platform/design: the component classes a window design may create, each with the class name
// a design gives it. The loader creates components from this list; a form that publishes
// fields for any design (as a test may) can take its classes from it too.
#pragma once

#include "platform/controls/Bevel.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/controls/Memo.h"
#include "platform/controls/StatusBar.h"
#include "platform/kit/Image.h"
#include "platform/kit/Menu.h"

// Calls visit.template operator()<T>(name) for each class T a design may create.
template <class Visit>
void ForEachDesignClass(Visit&& visit) {
    visit.template operator()<TLabel>("TLabel");
    visit.template operator()<TBevel>("TBevel");
    visit.template operator()<TImage>("TImage");
    visit.template operator()<TSpeedButton>("TSpeedButton");
    visit.template operator()<TButton>("TButton");
    visit.template operator()<TEdit>("TEdit");
    visit.template operator()<TMemo>("TMemo");
    visit.template operator()<TStatusBar>("TStatusBar");
    visit.template operator()<TMainMenu>("TMainMenu");
    visit.template operator()<TMenuItem>("TMenuItem");
}
