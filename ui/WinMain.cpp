// ui: the program's entry routine and its description: the texts of --help and
// --version, and the routine that builds the two windows and runs the message loop.
#include "ui/WinMain.h"

#include "platform/kit/Application.h"
#include "platform/kit/Catalogue.h"
#include "ui/Product.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

ProgramDescription DescribeProgram() {
    const std::string product = std::string(ProductName) + " " + VersionText;
    return {
        .command = "varrowin",
        .applicationId = AppId,
        // TRANSLATORS: What "varrowin --help" prints in a terminal: %1$s is the program's
        // name and version ("Varrowin 1.10"), %2$s its home page's address. Keep the
        // command, the options and the Qt options as they are, and the lines within 80
        // columns, the options' explanations in one column.
        .help = Fill(Translate("Usage: varrowin [option]\n"
                               "%1$s: a sliding picture puzzle. Slide the tiles back into the "
                               "picture with\n"
                               "the mouse or the arrow keys.\n"
                               "\n"
                               "Options:\n"
                               "  -h, --help     print this help and exit\n"
                               "  --version      print the version and exit\n"
                               "\n"
                               "Qt's own options work as well, for example -platform wayland, "
                               "-display :1\n"
                               "or -style fusion. Home page: %2$s\n"),
                     product.c_str(), HomePage),
        .versionLine = product + "\n",
    };
}

int WinMain() {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
        return 1;  // a start that failed is no success
    }
    return 0;
}
