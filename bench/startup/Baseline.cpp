// Start-up baseline: a bare Qt Widgets program that shows what the game's window shows,
// the least any program showing that window must do: the same menu tree with "Exit" in
// bold, the RESET button and the "Sample" label in the window's fonts, two 128×128 image views and
// a status bar, at a fixed size. It builds none of what the game keeps out of sight (the log, the
// About window) and runs no game. Like the game, it keeps to buffers that the CPU fills, so that no
// GPU driver is loaded.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QVBoxLayout>

#include "platform/RasterOnly.h"

namespace {
// Qt's menu bar draws every item in the bar's font; the game's default item, "Exit", is
// bold.
class BoldExit : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && item->text == "Exit") {
            painter->save();
            QFont bold = painter->font();
            bold.setBold(true);
            painter->setFont(bold);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};
}  // namespace

int main(int argc, char** argv) {
    KeepToRasterBuffers();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Baseline");
    auto* barStyle = new BoldExit;
    barStyle->setParent(window.menuBar());
    window.menuBar()->setStyle(barStyle);
    window.menuBar()->addAction("Exit", &window, &QWidget::close);
    QMenu* settings = window.menuBar()->addMenu("Settings");
    settings->addAction("Smooth")->setCheckable(true);
    settings->addAction("Rapid")->setCheckable(true);
    settings->addSeparator();
    QMenu* keys = settings->addMenu("Key");
    keys->addAction("Normal")->setCheckable(true);
    keys->addAction("Reverse")->setCheckable(true);
    settings->addSeparator();
    for (const char* title :
         {"Tesu", "Tesu && Obren", "Tesu", "Salvi && Gondrel", "Simple Pattern!!"}) {
        settings->addAction(title)->setCheckable(true);
    }
    settings->addSeparator();
    settings->addAction("About...");

    QFont font("Arial");
    font.setPixelSize(12);
    QFont bold = font;
    bold.setBold(true);

    auto* central = new QWidget;
    central->setFont(font);
    auto* layout = new QVBoxLayout(central);
    auto* reset = new QPushButton("RESET");
    reset->setFixedWidth(128);
    layout->addWidget(reset);
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(Qt::black);
    auto* label = new QLabel("Sample");
    label->setFont(bold);
    for (int i = 0; i < 2; ++i) {
        auto* view = new QLabel;
        view->setFixedSize(128, 128);
        view->setPixmap(QPixmap::fromImage(image));
        layout->addWidget(view);
        if (i == 0) {
            layout->addWidget(label);
        }
    }
    window.setCentralWidget(central);
    window.statusBar()->setSizeGripEnabled(false);  // the window keeps its size
    window.statusBar()->setFont(bold);
    window.statusBar()->showMessage("");
    window.setFixedSize(window.sizeHint());
    window.show();
    return app.exec();
}
