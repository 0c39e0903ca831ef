// Start-up baseline: a bare Qt Widgets program that shows what the game's window shows,
// the least any program showing that window must do: the menu tree of the game's design
// (read from the same embedded design, with the pictures' titles and the default item,
// "Exit", in bold), the RESET button and the "Sample" label in the window's fonts, two
// 128×128 image views and a status bar, at a fixed size. It builds none of what the game
// keeps out of sight (the log, the About window) and runs no game: it binds no handlers,
// and its items carry no marks, as the game's carry none until the drop-down first opens.
// Like the game, it keeps to buffers that the CPU fills, so that no GPU driver is loaded.
#include <QApplication>
#include <QFile>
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
#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "graphics/Scene.h"
#include "platform/design/DesignTree.h"
#include "platform/native/RasterOnly.h"
#include "ui/PictureTitles.h"

namespace {
// Qt's menu bar draws every item in the bar's font; the game's default item is bold.
class BoldDefault : public QProxyStyle {
  public:
    void SetDefaultItem(const QString& text) { default_ = text; }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && item->text == default_) {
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

  private:
    QString default_;
};

bool IsTrue(const DesignObject& item, const char* property) {
    const DesignValue* v = item.Find(property);
    return v != nullptr && v->AsBool();
}

// The caption an item shows: the design's, or for the picture items Image11..Image51 the
// title that the game gives each at start.
QString Caption(const DesignObject& item) {
    for (std::size_t n = 0; n < PictureTitles.size(); ++n) {
        if (item.name == "Image" + std::to_string(n + 1) + "1") {
            return QString::fromUtf8(PictureTitles[n].data(),
                                     static_cast<qsizetype>(PictureTitles[n].size()));
        }
    }
    const DesignValue* caption = item.Find("Caption");
    return caption != nullptr ? QString::fromStdString(caption->AsString()) : QString();
}

// The design's items under `parent` into the menu bar or a drop-down: a caption "-" is a
// separator, an item with items of its own opens a drop-down. A bar item that opens none
// (the game's Exit) closes the window; the bar's default item is bold.
template <class Menu>
void AddItems(Menu* menu, const DesignObject& parent, QWidget& window, BoldDefault& style) {
    for (const DesignObject* item : parent.Objects()) {
        const QString caption = Caption(*item);
        if (caption == "-") {
            menu->addSeparator();
        } else if (!item->Objects().empty()) {
            AddItems(menu->addMenu(caption), *item, window, style);
        } else {
            QAction* action = menu->addAction(caption);
            if constexpr (std::is_same_v<Menu, QMenuBar>) {
                QObject::connect(action, &QAction::triggered, &window, &QWidget::close);
                if (IsTrue(*item, "Default")) {
                    style.SetDefaultItem(caption);
                }
            }
        }
    }
}

// The game's main menu, as its design (embedded, as the game's is) gives it.
void AddMainMenu(QMainWindow& window, BoldDefault& style) {
    QFile file(":/designs/Unit1.dfm");
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the game's design is not embedded");
    }
    const DesignObject form = ReadDesignTree("Unit1.dfm", file.readAll().toStdString());
    for (const DesignObject* object : form.Objects()) {
        if (object->className == "TMainMenu") {
            AddItems(window.menuBar(), *object, window, style);
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    KeepToRasterBuffers();
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Baseline");
    auto* barStyle = new BoldDefault;
    barStyle->setParent(window.menuBar());
    window.menuBar()->setStyle(barStyle);
    try {
        AddMainMenu(window, *barStyle);
    } catch (const std::runtime_error& e) {  // a design or a value that does not read
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    QFont font("Arial");
    font.setPixelSize(12);
    QFont bold = font;
    bold.setBold(true);

    auto* central = new QWidget;
    central->setFont(font);
    auto* layout = new QVBoxLayout(central);
    auto* reset = new QPushButton("RESET");
    reset->setFixedWidth(graphics::BoardSize);
    layout->addWidget(reset);
    QImage image(graphics::BoardSize, graphics::BoardSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    auto* label = new QLabel("Sample");
    label->setFont(bold);
    for (int i = 0; i < 2; ++i) {
        auto* view = new QLabel;
        view->setFixedSize(graphics::BoardSize, graphics::BoardSize);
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
