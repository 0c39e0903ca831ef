// platform: the application object over QApplication.
#include "platform/kit/Application.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/kit/Catalogue.h"
#include "platform/kit/FramePacing.h"
#include "platform/kit/Palette.h"
#include "platform/kit/QtBridge.h"
#include "platform/native/RasterOnly.h"
#include "platform/native/WindowHints.h"

TApplication* Application = nullptr;

namespace {
std::function<void(const std::string&, const std::string&)>& ErrorBoxHook() {
    static std::function<void(const std::string&, const std::string&)> hook;
    return hook;
}

// While the display is being opened, Qt's complaints are held back. A failure to open
// it, which Qt reports as fatal, becomes one line naming the first complaint, and exit
// code 1.
QString& FirstComplaint() {
    static QString first;
    return first;
}

void OpeningMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        if (FirstComplaint().isEmpty()) {
            FirstComplaint() = message.section('\n', 0, 0).trimmed();
        }
        return;
    }
    QString why = FirstComplaint().isEmpty() ? message.section('\n', 0, 0) : FirstComplaint();
    // TRANSLATORS: The one line on stderr when the game finds no display to open: %s is
    // the reason, as the window system gave it (in English).
    const std::string format = Translate("varrowin: cannot open a display: %s");
    const std::string line = Fill(format, why.toLocal8Bit().constData());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Once the display is open, Qt's messages take their usual way, but a line that repeats
// the one before it is said once: when the display server goes away, Qt's event thread
// and its main thread may each report the broken connection before the process ends.
QtMessageHandler& UsualMessages() {
    static QtMessageHandler usual = nullptr;
    return usual;
}

void RunningMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Held while the line is written, so that a thread that repeats it (and then ends the
    // process) waits until the first has said it.
    static std::recursive_mutex mutex;
    static QString last;
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    if (message == last && type != QtFatalMsg) {
        return;
    }
    last = message;
    if (UsualMessages() != nullptr) {
        UsualMessages()(type, context, message);
    }
}
}  // namespace

void SetErrorBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
    ErrorBoxHook() = std::move(hook);
}

namespace {
// Qt's own texts (an edit box's context menu, a message box's buttons) in the language of
// the program's texts, from Qt's catalogues (qt6-translations-l10n) where they are
// installed; nothing is read for English.
std::unique_ptr<QTranslator> UseQtsCatalogue() {
    const std::string language = CatalogueLanguage();
    if (language.empty() || language.starts_with("en")) {
        return nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromStdString("qtbase_" + language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    if (QCoreApplication::instance() == nullptr) {
        KeepToRasterBuffers();
        QtMessageHandler previous = qInstallMessageHandler(OpeningMessages);
        ownApp_ = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(previous);
        UsualMessages() = qInstallMessageHandler(RunningMessages);
    }
    qApp->setQuitOnLastWindowClosed(false);
    qtTexts_ = UseQtsCatalogue();
    title_ = FromQString(QCoreApplication::applicationName());  // until the program sets one
    UsePaletteForSystemColors();
    FollowDesktopColourScheme();
    SetTerminated(false);
    SetErrorSink([this](const Exception& e) { ShowException(e); });
    SetApplicationMainForm(nullptr);
}

TApplication::~TApplication() {
    // The windows go before the Qt application they live in.
    DestroyComponents();
    SetErrorSink(nullptr);
    SetApplicationMainForm(nullptr);
    SetTerminated(false);
    if (qtTexts_) {
        QCoreApplication::removeTranslator(qtTexts_.get());
    }
    if (ownApp_) {
        qInstallMessageHandler(UsualMessages());
    }
    if (Application == this) {
        Application = nullptr;
    }
}

namespace {
// The program's icon, at every size it is stored in, becomes every window's icon.
void UseProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 128}) {
        QString file = QString(":/icon/varrowin-%1.png").arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
        // Decorations that Qt draws itself (on Wayland) take a new icon at the window's
        // next frame.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                window->update();
            }
        }
    }
}
}  // namespace

void TApplication::Initialize() {
    iconPending_ = true;
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (MainForm() != nullptr) {
        QWidget* window = MainForm()->Window();
        window->setWindowIconText(ToQString(title_));
        if (window->testAttribute(Qt::WA_WState_Created)) {
            SetIconNameHint(window);
        }
    }
}

void TApplication::FormCreated(TForm* form) {
    if (MainForm() == nullptr) {
        SetApplicationMainForm(form);
        SetTitle(title_);
    }
    form->DoCreate();
}

void TApplication::Run() {
    if (iconPending_) {
        // Decoding the icon's pictures need not delay the first frame: the window
        // manager, or Qt's own decorations on Wayland, show it a moment later.
        iconPending_ = false;
        if (MainForm() != nullptr) {
            AfterFirstFrame(MainForm()->Window(), UseProgramIcon);
        } else {
            UseProgramIcon();
        }
    }
    if (MainForm() != nullptr && !Terminated()) {
        MainForm()->Show();
    }
    if (!Terminated()) {
        loopExitCode_ = QApplication::exec();
    }
}

void TApplication::Terminate() {
    EndRun();
}

void TApplication::ShowException(const Exception& e) {
    std::string text = e.Message();
    if (!text.empty() && text.back() != '.') {
        text += '.';
    }
    if (ErrorBoxHook()) {
        ErrorBoxHook()(title_, text);
        return;
    }
    QMessageBox::critical(nullptr, ToQString(title_), ToQString(text));
}
