// platform: forms over a Qt main window whose central widget is the client area. Where the
// window goes on the screen is FormPlacement.cpp's; the modal session is FormModal.cpp's.
#include "platform/kit/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "platform/kit/Dispatch.h"
#include "platform/kit/FormPlacement.h"
#include "platform/kit/Keys.h"
#include "platform/kit/Menu.h"
#include "platform/kit/QtBridge.h"
#include "platform/native/FrameDelivery.h"

// ---------------------------------------------------------------------------------
// The window and its client area

namespace {
// The client area asks its window for exactly the client size the form was given.
class ClientArea : public QWidget {
  public:
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }
    void SetSize(QSize size) {
        size_ = size;
        setFixedSize(size);
        updateGeometry();
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override { PressInside(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { PressInside(event); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->ignore();
        if (pressed_ != nullptr && event->spontaneous()) {
            SendTo(pressed_, event);  // the release of a press passed on below
        }
        pressed_ = nullptr;
    }

  private:
    // Qt gives a press from the window system to the widget under its position rounded
    // to whole pixels. On a dense screen the last device pixels of a control's last
    // column and row round past its edge, onto the client area: such a press, and its
    // release, go on to the control whose pixel it is in.
    void PressInside(QMouseEvent* event) {
        event->ignore();
        pressed_ = nullptr;
        if (!event->spontaneous()) {
            return;  // passed on by a child that had it
        }
        QWidget* child = childAt(PixelOf(event));
        if (child == nullptr || child == childAt(event->position().toPoint())) {
            return;
        }
        SendTo(child, event);
        pressed_ = child;
        event->accept();
    }

    // The pixel of the client area that a press from the window system is in.
    QPoint PixelOf(const QMouseEvent* event) const {
        const QPointF at = event->scenePosition() - QPointF(mapTo(window(), QPoint(0, 0)));
        return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
    }

    void SendTo(QWidget* child, const QMouseEvent* event) {
        const QPoint local = child->mapFrom(this, PixelOf(event));
        QMouseEvent inside(event->type(), QPointF(local), QPointF(child->mapTo(window(), local)),
                           event->globalPosition(), event->button(), event->buttons(),
                           event->modifiers());
        QCoreApplication::sendEvent(child, &inside);
    }

    QPointer<QWidget> pressed_;
    QSize size_{0, 0};
};
}  // namespace

class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(TForm* form) : form_(form) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        bool accept = true;
        form_->CloseRequested(accept);
        event->setAccepted(accept);
    }
    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) {
            form_->WindowStateChanged();
        } else if (event->type() == QEvent::PaletteChange) {
            form_->SysColorsChanged();
        }
    }

  private:
    TForm* form_;
};

namespace {
// Takes the menu bar out of the window without deleting it: a bar belongs to its menu.
void TakeBackMenuBar(QMainWindow& window) {
    QWidget* bar = window.menuWidget();
    if (bar == nullptr) {
        return;
    }
    QObject::disconnect(bar, &QObject::destroyed, &window, nullptr);
    window.layout()->setMenuBar(nullptr);
    bar->hide();
    bar->setParent(nullptr);
}
}  // namespace

// With KeyPreview on, the form sees each key before the control with the focus.
class KeyPreviewFilter : public QObject {
  public:
    explicit KeyPreviewFilter(TForm* form) : form_(form) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        QWidget* window = form_->Window();
        if (widget == nullptr || widget->window() != window) {
            return false;
        }
        // A key goes to the focus widget; Qt passes it on to the parents while it is
        // ignored, and the form must see it once only.
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QMenuBar*>(focus) != nullptr) {
            return false;  // menu mode: the menus take the keys alone
        }
        bool target =
            focus != nullptr && focus->window() == window ? widget == focus : widget == window;
        if (!target || (!form_->keyPreview_ && widget != window)) {
            return false;
        }
        auto* ke = static_cast<QKeyEvent*>(event);
        WORD key = VirtualKeyOf(ke->key(), (ke->modifiers() & Qt::KeypadModifier) != 0);
        return form_->KeyDown(key, ShiftStateOf(ke->modifiers()));
    }

  private:
    TForm* form_;
};

// ---------------------------------------------------------------------------------
// The tie to the application object

namespace {
TForm* mainForm = nullptr;
}  // namespace

void SetApplicationMainForm(TForm* form) {
    mainForm = form;
}

TForm* ApplicationMainForm() {
    return mainForm;
}

// ---------------------------------------------------------------------------------
// Forms

TForm::TForm(TComponent* Owner)
    : TControlContainer(Owner),
      window_(std::make_unique<FormWindow>(this)),
      keyFilter_(std::make_unique<KeyPreviewFilter>(this)) {
    auto* client = new ClientArea;
    window_->setCentralWidget(client);
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    qApp->installEventFilter(keyFilter_.get());
    RepaintOnActivation(window_.get());
    ReportPaintedPixels(window_.get());
    SetClientWidget(client);
    UpdateFlags();
}

TForm::~TForm() {
    // The components hold widgets inside the window: they go first.
    DestroyComponents();
    TakeBackMenuBar(*window_);  // a menu that outlives the form keeps its bar
    if (qApp != nullptr) {
        qApp->removeEventFilter(keyFilter_.get());
    }
}

QWidget* TForm::Window() const {
    return window_.get();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    window_->setWindowTitle(ToQString(caption));
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    UpdateFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    UpdateFlags();
}

void TForm::UpdateFlags() {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderStyle_ == bsDialog) {
        // A dialog frame: a title bar with a close box, nothing else.
        flags |= Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::Window;
        if (borderIcons_.Contains(biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (borderIcons_.Contains(biMinimize)) {
                flags |= Qt::WindowMinimizeButtonHint;
            }
            if (borderIcons_.Contains(biMaximize)) {
                flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    bool wasVisible = window_->isVisible();
    window_->setWindowFlags(flags);
    // A fixed frame: the window is exactly its client area and menu bar.
    window_->layout()->setSizeConstraint(Fixed() ? QLayout::SetFixedSize
                                                 : QLayout::SetDefaultConstraint);
    if (wasVisible) {
        window_->show();
    }
}

void TForm::SetClientWidth(int width) {
    SetClientSize(width, ClientHeight());
    static_cast<ClientArea*>(ClientWidget())->SetSize(QSize(ClientWidth(), ClientHeight()));
    window_->adjustSize();
    Realign();
}

void TForm::SetClientHeight(int height) {
    SetClientSize(ClientWidth(), height);
    static_cast<ClientArea*>(ClientWidget())->SetSize(QSize(ClientWidth(), ClientHeight()));
    window_->adjustSize();
    Realign();
}

int TForm::Left() const {
    return window_->frameGeometry().left();
}

int TForm::Top() const {
    return window_->frameGeometry().top();
}

int TForm::Width() const {
    return window_->frameGeometry().width();
}

int TForm::Height() const {
    return window_->frameGeometry().height();
}

void TForm::SetMenu(TMainMenu* menu) {
    QMenuBar* bar = menu != nullptr ? menu->MenuBar() : nullptr;
    if (window_->menuWidget() != bar) {
        // Qt's main window deletes the bar it had when it is given another, and that bar
        // is still its menu's: the window gives it back first.
        TakeBackMenuBar(*window_);
        if (bar != nullptr) {
            window_->setMenuBar(bar);
            bar->show();  // at once, also in a window already shown, and if taken back once
            // A menu destroyed while it is the form's leaves the form without a menu.
            QObject::connect(bar, &QObject::destroyed, window_.get(), [this, menu] {
                if (menu_ == menu) {
                    menu_ = nullptr;
                }
            });
        }
    }
    menu_ = menu;
    window_->adjustSize();
}

bool TForm::Visible() const {
    return window_->isVisible();
}

void TForm::Show() {
    window_->adjustSize();
    window_->winId();  // the platform window, so that the frame's size is known where it can be
    PlaceWindow();
    window_->show();
    if (QGuiApplication::platformName() != "offscreen") {
        window_->raise();  // the offscreen platform has no stacking and says so
    }
    window_->activateWindow();
    // A form that becomes active without an active control focuses its first tab stop.
    if (window_->focusWidget() == nullptr) {
        std::vector<TControl*> stops = TabStops();
        if (!stops.empty()) {
            stops.front()->SetFocus();
        }
    }
}

void TForm::PlaceWindow() {
    WindowPlacement placement;
    if (Fixed()) {
        bool dialog = borderStyle_ == bsDialog;
        placement.fixedFrame = FrameFunctions{borderIcons_.Contains(biSystemMenu),
                                              !dialog && borderIcons_.Contains(biMinimize),
                                              !dialog && borderIcons_.Contains(biMaximize)};
    }
    TForm* main = ApplicationMainForm();
    if (main != nullptr && main != this) {
        placement.mainWindow = main->Window();
    }
    placement.centred = position_ == poScreenCenter;
    if (!shownOnce_) {
        placement.designed = QPoint(designLeft_, designTop_);
    }
    PlaceOnScreen(Window(), placement);
    shownOnce_ = true;
}

void TForm::WindowStateChanged() {
    if (Fixed()) {
        KeepFixedSize(Window(), borderIcons_.Contains(biMaximize));
    }
}

bool TForm::Fixed() const {
    return borderStyle_ == bsSingle || borderStyle_ == bsDialog;
}

void TForm::Close() {
    window_->close();
}

void TForm::CloseRequested(bool& accept) {
    TCloseAction action = caHide;
    if (onClose_) {
        CallHandler([&] { onClose_(this, action); });
    }
    if (action == caNone) {
        accept = false;
        return;
    }
    accept = true;
    if (modalLoop_ != nullptr) {
        if (modalResult_ == mrNone) {
            modalResult_ = mrCancel;
        }
        modalLoop_->quit();
    } else if (mainForm == this) {
        EndRun();
    }
}

TControl* TForm::ActiveControl() const {
    QWidget* focus = window_->focusWidget();
    for (int i = 0; i < ControlCount(); ++i) {
        if (Controls(i)->Widget() == focus) {
            return Controls(i);
        }
    }
    return nullptr;
}

void TForm::SysColorsChanged() {
    if (onSysColorChange_) {
        CallHandler([&] { onSysColorChange_(this); });
    }
}

void TForm::DoCreate() {
    if (onCreate_) {
        CallHandler([&] { onCreate_(this); });
    }
}

bool TForm::KeyDown(WORD& key, TShiftState shift) {
    if (!onKeyDown_) {
        return false;
    }
    CallHandler([&] { onKeyDown_(this, key, shift); });
    return key == 0;  // a handler that clears the key keeps it from the control
}

bool TForm::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Caption") {
        SetCaption(value.AsString());
    } else if (name == "BorderStyle") {
        SetBorderStyle(value.AsEnum<TBorderStyle>({{"bsNone", bsNone},
                                                   {"bsSingle", bsSingle},
                                                   {"bsSizeable", bsSizeable},
                                                   {"bsDialog", bsDialog}}));
    } else if (name == "BorderIcons") {
        SetBorderIcons(value.AsSetOf<TBorderIcons>({{"biSystemMenu", biSystemMenu},
                                                    {"biMinimize", biMinimize},
                                                    {"biMaximize", biMaximize},
                                                    {"biHelp", biHelp}}));
    } else if (name == "Position") {
        SetPosition(value.AsEnum<TPosition>(
            {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}}));
    } else if (name == "Left") {
        designLeft_ = value.AsInt(-QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (name == "Top") {
        designTop_ = value.AsInt(-QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (name == "ClientWidth") {  // within a widget's largest size, as a control's
        SetClientWidth(value.AsInt(0, QWIDGETSIZE_MAX));
    } else if (name == "ClientHeight") {
        SetClientHeight(value.AsInt(0, QWIDGETSIZE_MAX));
    } else if (name == "Color") {
        value.AsEnum<int>({{"clBtnFace", 0}});  // the face colour, the only one offered
    } else if (name == "KeyPreview") {
        SetKeyPreview(value.AsBool());
    } else if (name == "Menu") {
        value.AsIdentifier();
        menuName_ = value;  // resolved once every component exists
    } else if (name == "PixelsPerInch" || name == "TextHeight") {
        value.AsInt();  // the design's screen metrics: recorded by the designer only
    } else if (name.starts_with("Font.")) {
        return Font()->SetProperty(name.substr(5), value);
    } else {
        return TControlContainer::SetProperty(name, value);
    }
    return true;
}

bool TForm::SetEvent(const std::string& name, const TEventHandler& handler) {
    if (name == "OnCreate") {
        BindEvent(onCreate_, handler, name);
    } else if (name == "OnClose") {
        BindEvent(onClose_, handler, name);
    } else if (name == "OnKeyDown") {
        BindEvent(onKeyDown_, handler, name);
    } else {
        return TControlContainer::SetEvent(name, handler);
    }
    return true;
}

bool TForm::AdoptChild(TComponent* child) {
    if (auto* control = dynamic_cast<TControl*>(child)) {
        control->SetParent(this);
        return true;
    }
    return dynamic_cast<TMainMenu*>(child) != nullptr;  // a menu needs no parent
}

void TForm::Loaded() {
    if (!menuName_.text.empty()) {
        auto* menu = dynamic_cast<TMainMenu*>(FindComponent(menuName_.text));
        if (menu == nullptr) {
            throw DesignValueError("no main menu named " + menuName_.text, menuName_.line);
        }
        SetMenu(menu);
    }
    Realign();
    UpdateTabOrder();
}
