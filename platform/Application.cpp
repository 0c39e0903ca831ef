// platform: the application object over QApplication.
#include "platform/Application.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "platform/Palette.h"
#include "platform/QtBridge.h"
#include "platform/WindowHints.h"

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
    std::fprintf(stderr, "varrowin: cannot open a display: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}
}  // namespace

void SetErrorBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
    ErrorBoxHook() = std::move(hook);
}

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    if (QCoreApplication::instance() == nullptr) {
        QtMessageHandler previous = qInstallMessageHandler(OpeningMessages);
        ownApp_ = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(previous);
    }
    qApp->setQuitOnLastWindowClosed(false);
    title_ = FromQString(QCoreApplication::applicationName());  // until the program sets one
    UsePaletteForSystemColors();
    SetTerminated(false);
    SetErrorSink([this](const Exception& e) { ShowException(e); });
}

TApplication::~TApplication() {
    // The windows go before the Qt application they live in.
    DestroyComponents();
    SetErrorSink(nullptr);
    SetTerminated(false);
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::Initialize() {
    // The program's icon, at every size it is stored in, becomes every window's icon.
    QIcon icon;
    for (int size : {16, 32, 48, 128}) {
        QString file = QString(":/icon/varrowin-%1.png").arg(size);
        if (QFile::exists(file)) {
            icon.addFile(file, QSize(size, size));
        }
    }
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (mainForm_ != nullptr) {
        QWidget* window = mainForm_->Window();
        window->setWindowIconText(ToQString(title_));
        if (window->testAttribute(Qt::WA_WState_Created)) {
            SetIconNameHint(window);
        }
    }
}

void TApplication::FormCreated(TForm* form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form;
        SetTitle(title_);
    }
    form->DoCreate();
}

void TApplication::Run() {
    if (mainForm_ != nullptr && !Terminated()) {
        mainForm_->Show();
    }
    if (!Terminated()) {
        QApplication::exec();
    }
}

void TApplication::Terminate() {
    SetTerminated(true);
    QCoreApplication::exit(0);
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
