// The input plugin, a test helper for displays that take no synthetic input from outside
// (a headless Wayland compositor): a Qt plugin, loaded into the game with
//   QT_PLUGIN_PATH=<folder holding generic/> QT_QPA_GENERIC_PLUGINS=varrowininput:<file>
// that reads commands appended to <file>, one a line, and carries them out as input
// from the window system, through the same path as a real pointer or keyboard:
//   menu <text>     a click on the menu bar's item of that text
//   item <text>     a click on that item of the open drop-down menu
//   action <text>   the menu item of that text chosen without opening its menu (a
//                   compositor without a seat opens no drop-down menu)
//   button <text>   a click on the push button of that text in a visible window
//   key <name>      a key press and release in the active window (Left, Right, Up, Down)
//   press <X> <Y>   a click at (X, Y) of the client area of the visible main window (a
//                   compositor without a seat gives no window the keyboard)
//   buffer <file>   not input: writes the visible main window's backing store, the
//                   pixels it last handed the window system, in device pixels, to <file>
//                   (a PNG, renamed into place once whole), for a compositor that shows
//                   no screen
// Each command carried out is appended as "done <command>" to <file>.done. The test's end
// of the file is the harness's InputChannel.
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QGenericPlugin>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

void Click(QWidget* widget, QPoint at) {
    QWindow* window = widget->window()->windowHandle();
    QPoint inWindow = widget->mapTo(widget->window(), at);
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
}

QAction* ActionOf(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
        if (a->text().remove('&') == text) {
            return a;
        }
    }
    return nullptr;
}

// The input a command makes, or nothing while its target is not there.
std::function<void()> Find(const QString& line) {
    QString verb = line.section(' ', 0, 0);
    QString text = line.section(' ', 1);
    if (verb == "action") {
        for (QWidget* top : QApplication::allWidgets()) {
            auto* menu = qobject_cast<QMenu*>(top);
            if (QAction* a = menu != nullptr ? ActionOf(menu->actions(), text) : nullptr) {
                return [a] { a->trigger(); };
            }
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        if (verb == "menu") {
            for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
                if (QAction* a = ActionOf(bar->actions(), text)) {
                    return [bar, a] { Click(bar, bar->actionGeometry(a).center()); };
                }
            }
        } else if (verb == "item") {
            if (auto* menu = qobject_cast<QMenu*>(top)) {
                if (QAction* a = ActionOf(menu->actions(), text)) {
                    return [menu, a] { Click(menu, menu->actionGeometry(a).center()); };
                }
            }
        } else if (verb == "press") {
            auto* main = qobject_cast<QMainWindow*>(top);
            if (main != nullptr && main->centralWidget() != nullptr) {
                QWidget* client = main->centralWidget();
                const QPoint at(text.section(' ', 0, 0).toInt(), text.section(' ', 1, 1).toInt());
                return [client, at] { Click(client, at); };
            }
        } else if (verb == "buffer") {
            auto* main = qobject_cast<QMainWindow*>(top);
            // Between frames the backing store's paint device is the buffer of the last
            // one, whole (Qt copies what it keeps into each new buffer).
            QBackingStore* store = main != nullptr ? main->backingStore() : nullptr;
            auto* image = store != nullptr ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
            if (image != nullptr && !image->isNull()) {
                const QImage frame = image->copy();
                return [frame, text] {
                    const QString part = text + ".part";
                    if (frame.save(part, "PNG")) {
                        QFile::rename(part, text);
                    }
                };
            }
        } else if (verb == "button") {
            for (QPushButton* b : top->findChildren<QPushButton*>()) {
                if (b->text().remove('&') == text) {
                    return [b] { Click(b, b->rect().center()); };
                }
            }
        }
    }
    if (verb == "key" && QGuiApplication::focusWindow() != nullptr) {
        static const QHash<QString, Qt::Key> keys{{"Left", Qt::Key_Left},
                                                  {"Right", Qt::Key_Right},
                                                  {"Up", Qt::Key_Up},
                                                  {"Down", Qt::Key_Down}};
        if (keys.contains(text)) {
            Qt::Key key = keys[text];
            return [key] { QTest::keyClick(QGuiApplication::focusWindow(), key); };
        }
    }
    return {};
}

// Reads the command file and carries out each new command once its target is there.
class CommandRunner : public QObject {
  public:
    explicit CommandRunner(const QString& file) : file_(file) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &CommandRunner::Poll);
        timer->start(50);
    }

  private:
    void Poll() {
        QFile f(file_);
        if (!f.open(QIODevice::ReadOnly)) {
            return;
        }
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // A command whose target is not there yet is tried again at the next poll. One
        // that opens a modal window returns only when it closes: it is logged first and
        // runs after this poll, so that the polls go on inside the modal window's loop.
        while (done_ < lines.size()) {
            QString line = lines[done_].trimmed();
            std::function<void()> input = Find(line);
            if (!input) {
                return;
            }
            ++done_;
            QFile log(file_ + ".done");
            if (log.open(QIODevice::Append)) {
                log.write(("done " + line + "\n").toUtf8());
            }
            log.close();
            QTimer::singleShot(0, this, input);
            return;
        }
    }

    QString file_;
    qsizetype done_ = 0;
};

}  // namespace

class InputPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "input_plugin.json")

  public:
    QObject* create(const QString&, const QString& file) override {
        return new CommandRunner(file);
    }
};

#include "InputPlugin.moc"
