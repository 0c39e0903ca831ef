// Start-up baseline: a bare Qt Widgets program with a menu bar, a status bar and two
// 128×128 image views, the least any program of the game's shape must do. Like the
// game, it keeps to buffers that the CPU fills, so that no GPU driver is loaded.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/RasterOnly.h"

int main(int argc, char** argv) {
    KeepToRasterBuffers();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Baseline");
    window.menuBar()->addAction("Exit", &window, &QWidget::close);
    QMenu* settings = window.menuBar()->addMenu("Settings");
    settings->addAction("Smooth");
    settings->addAction("Rapid");

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int i = 0; i < 2; ++i) {
        auto* view = new QLabel;
        view->setFixedSize(128, 128);
        view->setPixmap(QPixmap::fromImage(image));
        layout->addWidget(view);
    }
    window.setCentralWidget(central);
    window.statusBar()->showMessage("");
    window.show();
    return app.exec();
}
