// End-to-end harness, as a tool for scripts: where things are in a screenshot of the game
// window, from the game's design and the screenshot itself, printed as shell
// assignments, so that a script that drives the game copies no number out of a design
// or the program:
//   e2e_layout <design Unit1.dfm> <screenshot of the game window> <scale>
//     menu_items=(<x> <x> ...)     the middles of the menu bar's items, left to right,
//     menu_y=<y>                   and of the bar's height
//     sample=<w>x<h>+<x>+<y>       the sample view (an ImageMagick geometry)
// All in the screenshot's pixels, at the game's scale.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "tests/testkit/Layout.h"
#include "tests/testkit/Readers.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <design> <screenshot> <scale>\n", argv[0]);
        return 2;
    }
    try {
        const QImage shot(QString::fromLocal8Bit(argv[2]));
        if (shot.isNull()) {
            throw std::runtime_error(std::string("cannot read the screenshot ") + argv[2]);
        }
        const double scale = std::strtod(argv[3], nullptr);
        const e2e::GameLayout l =
            e2e::GameLayout::Of(e2e::Design::Read(argv[1]), shot.height(), scale > 0 ? scale : 1);
        std::printf("menu_items=(");
        const char* space = "";
        for (const e2e::MenuBarItem& item : e2e::ReadMenuBar(shot.copy(l.menuBar))) {
            std::printf("%s%d", space, item.Middle());
            space = " ";
        }
        std::printf(")\nmenu_y=%d\nsample=%dx%d+%d+%d\n", l.menuBar.center().y(), l.sample.width(),
                    l.sample.height(), l.sample.x(), l.sample.y());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "e2e_layout: %s\n", e.what());
        return 1;
    }
    return 0;
}
