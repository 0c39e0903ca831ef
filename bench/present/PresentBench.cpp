// Frame pacing of Refresh on the window system the program runs on: a form with one
// 128x128 image control, shown; then rounds of 33 refreshes (the frames of one smooth
// slide), each frame drawn in another colour. Prints each round's length and the
// screen's refresh rate; bench/present.sh runs it on X11 (Xvfb) and on Wayland (weston).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Image.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application = &application;
    auto* form = new TForm(&application);
    form->SetBorderStyle(bsSingle);
    form->SetClientWidth(144);
    form->SetClientHeight(144);
    auto* image = new TImage(form);
    image->SetParent(form);
    image->SetBounds(8, 8, 128, 128);
    image->Canvas()->Brush.Color = clBlack;
    image->Canvas()->FillRect(TRect(0, 0, 128, 128));
    form->Show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    std::printf("%s, %.1f Hz\n", qPrintable(QGuiApplication::platformName()),
                screen != nullptr ? screen->refreshRate() : 0.0);
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int frame = 0; frame < 33; ++frame) {
            image->Canvas()->Brush.Color = static_cast<TColor>(0x010101 * (frame * 7 % 256));
            image->Canvas()->FillRect(TRect(0, 0, 128, 128));
            image->Refresh();
        }
        std::printf("33 frames: %.1f ms\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    return 0;
}
