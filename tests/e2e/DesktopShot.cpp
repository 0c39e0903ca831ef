// For scripts/desktop-screenshots.sh: the game on one desktop's own compositor, started
// headless by the harness, with its About window open over it, taken from the
// compositor's screen and cut to the two windows (and the desktop's top bar, where it
// has one), at scale 1.
//   e2e_desktop_shot GNOME|sway|Xfce <out.png>
// Exit code 0 with the picture written, 2 when the desktop is not installed here or
// shows no screen (Plasma), 1 when something failed; the reason on stderr.
#include <QImage>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "tests/testkit/Harness.h"

namespace {

using std::chrono::seconds;
using namespace e2e;

// The rectangle of the game window and About on the screen: from the desktop's list
// where it tells places, else from the pictures on the screen: the game's sample view
// before About opened (a shell may dim the game under it), the About picture after.
std::optional<QRect> WindowsOn(Desktop& desktop, const QImage& before, const QImage& screen) {
    QRect all;
    const auto windows = desktop.Windows();
    for (const DesktopWindow& w : windows.value_or(std::vector<DesktopWindow>{})) {
        if (w.placed && (w.title == Game::kTitle || w.title == "About Varrowin")) {
            all |= w.rect;
        }
    }
    if (!all.isEmpty()) {
        return all;
    }
    // The sample view and the About picture, found on the screen.
    const Design game = Design::Read(VARROWIN_RESOURCE_DIR "/designs/Unit1.dfm");
    const GameLayout layout = GameLayout::Client(game);
    const std::optional<QPoint> sample =
        FindSample(before, LoadPicture(VARROWIN_RESOURCE_DIR, 1), 4);
    if (!sample) {
        return std::nullopt;
    }
    const QPoint client = *sample - layout.sample.topLeft();
    all = QRect(client, layout.client);
    const QImage about =
        QImage(VARROWIN_RESOURCE_DIR "/about.bmp").convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + about.height() <= screen.height(); ++y) {
        for (int x = 0; x + about.width() <= screen.width(); ++x) {
            if (screen.pixel(x, y) == about.pixel(0, 0) &&
                screen.copy(x, y, about.width(), about.height()) == about) {
                const Design design = Design::Read(VARROWIN_RESOURCE_DIR "/designs/Unit2.dfm");
                const QRect image = design.Bounds("Image_about");
                return all | QRect(QPoint(x, y) - image.topLeft(), AboutLayout::Of(design).client);
            }
        }
    }
    return all;
}

int Shoot(DesktopKind kind, const std::string& out) {
    const std::string unavailable = Desktop::Unavailable(kind);
    if (!unavailable.empty()) {
        std::cerr << NameOf(kind) << " not here: " << unavailable << "\n";
        return 2;
    }
    DesktopOptions options;
    options.program = VARROWIN_PROGRAM;
    const std::unique_ptr<Desktop> desktop = Desktop::Start(kind, options);
    if (desktop->Screen().isNull()) {
        std::cerr << NameOf(kind) << " gives no screenshot here\n";
        return 2;
    }
    if (!desktop->Wayland()) {
        // A light desktop behind the windows, as the other pictures have.
        ProcessOptions root;
        root.argv = {"xsetroot", "-solid", "#dce3ea"};
        root.environment = desktop->ProgramEnvironment();
        RunToExit(root, seconds(10));
    }
    const std::string folder = desktop->Folder();
    InputChannel input(folder + "/commands.txt");
    ProcessOptions run;
    run.argv = {VARROWIN_PROGRAM};
    run.environment = desktop->ProgramEnvironment();
    for (auto& change : input.ProgramEnvironment(VARROWIN_E2E_PLUGINS)) {
        run.environment.push_back(change);
    }
    Process game(run);
    std::optional<QImage> before;
    if (desktop->WaitForWindow(Game::kTitle, seconds(20))) {
        // Once the shell has placed the window for good: the sample view at the same
        // place in two screens half a second apart.
        std::optional<QPoint> at;
        PollUntil(seconds(20), [&] {
            before = desktop->WaitStill();
            const std::optional<QPoint> now =
                before ? FindSample(*before, LoadPicture(VARROWIN_RESOURCE_DIR, 1), 4)
                       : std::nullopt;
            const bool settled = now && now == at;
            at = now;
            if (!settled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
            return settled;
        });
    }
    if (!before) {
        std::cerr << "the game window did not show\n";
        return 1;
    }
    if (!input.Send("action About...") || !desktop->WaitForWindow("About Varrowin", seconds(10))) {
        std::cerr << "the About window did not show\n";
        return 1;
    }
    const std::optional<QImage> screen = desktop->WaitStill();
    if (!screen) {
        std::cerr << "the screen kept changing\n";
        return 1;
    }
    const std::optional<QRect> windows = WindowsOn(*desktop, *before, *screen);
    if (!windows) {
        std::cerr << "the game window is not on the screen\n";
        return 1;
    }
    // The windows with room for their frames and shadows; up to the top of the screen,
    // where GNOME's top bar is.
    QRect cut = windows->adjusted(-48, -72, 48, 48).intersected(screen->rect());
    if (kind == DesktopKind::Gnome) {
        cut.setTop(0);
    }
    input.Send("button OK");
    input.Send("menu Exit");
    game.ExitWithin(seconds(5));
    if (!screen->copy(cut).save(QString::fromStdString(out), "PNG")) {
        std::cerr << "cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: e2e_desktop_shot GNOME|sway|Xfce <out.png>\n";
        return 2;
    }
    const std::string name = argv[1];
    for (DesktopKind kind :
         {DesktopKind::Gnome, DesktopKind::Plasma, DesktopKind::Sway, DesktopKind::Xfce}) {
        if (NameOf(kind) == name) {
            try {
                return Shoot(kind, argv[2]);
            } catch (const std::exception& e) {
                std::cerr << name << ": " << e.what() << "\n";
                return 1;
            }
        }
    }
    std::cerr << "no desktop " << name << "\n";
    return 2;
}
