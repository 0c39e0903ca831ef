// platform: menus over Qt's menu bar, menus and actions.
#include "platform/kit/Menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "platform/kit/Dispatch.h"
#include "platform/kit/QtBridge.h"

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), action_(new QAction) {
    QObject::connect(action_, &QAction::triggered, [this] { Triggered(); });
}

TMenuItem::~TMenuItem() {
    for (TMenuItem* item : items_) {
        item->parent_ = nullptr;
    }
    if (parent_ != nullptr) {
        parent_->Detach(this);
    }
    delete action_;  // leaves every menu it is in
    delete menu_;
}

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    action_->setSeparator(IsLine());
    // Qt reads "&&" as one "&" and "&x" as a mnemonic, as menu captions do here. A
    // separator carries no text, or the style would print it beside the line.
    action_->setText(IsLine() ? QString() : ToQString(caption));
}

void TMenuItem::SetChecked(bool checked) {
    checked_ = checked;
    // Only a checked item is checkable, so that unchecked items show no empty box.
    action_->setCheckable(checked);
    action_->setChecked(checked);
}

void TMenuItem::SetDefault(bool isDefault) {
    default_ = isDefault;
    QFont f = action_->font();
    f.setBold(isDefault);
    action_->setFont(f);
}

void TMenuItem::Add(TMenuItem* item) {
    if (menu_ == nullptr) {
        menu_ = new QMenu;
        action_->setMenu(menu_);
        // A bar item with a drop-down runs its OnClick before the drop-down is shown.
        QObject::connect(menu_, &QMenu::aboutToShow, [this] { Click(); });
    }
    item->parent_ = this;
    items_.push_back(item);
    menu_->addAction(item->action_);
}

void TMenuItem::Detach(TMenuItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void TMenuItem::Triggered() {
    // Qt has already toggled a checkable action; the mark stays what the program set.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    Click();
}

void TMenuItem::Click() {
    if (onClick_) {
        CallHandler([&] { onClick_(this); });
    }
}

bool TMenuItem::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Caption") {
        SetCaption(value.AsString());
    } else if (name == "Checked") {
        SetChecked(value.AsBool());
    } else if (name == "Default") {
        SetDefault(value.AsBool());
    } else if (name == "GroupIndex") {
        // The group of radio items the item belongs to, and where a merged menu puts
        // it. Read and ignored: the class library has no radio items and merges no
        // menus; the program sets each mark itself.
        value.AsInt();
    } else {
        return TComponent::SetProperty(name, value);
    }
    return true;
}

bool TMenuItem::SetEvent(const std::string& name, const TEventHandler& handler) {
    if (name == "OnClick") {
        BindEvent(onClick_, handler, name);
        return true;
    }
    return TComponent::SetEvent(name, handler);
}

bool TMenuItem::AdoptChild(TComponent* child) {
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (item == nullptr) {
        return false;
    }
    Add(item);
    return true;
}

namespace {
// Qt's menu bar draws every item in the bar's own font; a default item is bold here.
// In menu mode the current item is drawn highlighted, as an open one is, so that the
// player sees where the keys go.
class BarStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem) {
            if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem shown = *item;
                if (widget != nullptr && widget->hasFocus() && (shown.state & State_Selected)) {
                    shown.state |= State_Sunken;
                }
                painter->save();
                painter->setFont(shown.font);
                QProxyStyle::drawControl(element, &shown, painter, widget);
                painter->restore();
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // A lone Alt enters and leaves menu mode, whatever the desktop's style says.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The menu bar of a form, with the menu mode of the desktop the class library comes
// from. While the bar holds the keyboard focus it is in menu mode: keys go to the
// menus alone. A lone Alt (Qt's own menu-bar navigation) and F10 enter and leave it;
// Escape on the bare bar, choosing an item and a click in the window leave it, and the
// keyboard goes back to the control that had it.
class FormMenuBar : public QMenuBar {
  public:
    FormMenuBar() : modeKeys_(this) {
        auto* style = new BarStyle;
        style->setParent(this);
        setStyle(style);
        qApp->installEventFilter(&modeKeys_);
    }
    ~FormMenuBar() override {
        if (qApp != nullptr) {
            qApp->removeEventFilter(&modeKeys_);
        }
    }

  protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenuBar::initStyleOption(option, action);
        option->font = action->font().resolve(font());
    }

  private:
    // F10, and a press in the window while in menu mode.
    class ModeKeys : public QObject {
      public:
        explicit ModeKeys(FormMenuBar* bar) : bar_(bar) {}
        bool eventFilter(QObject* object, QEvent* event) override {
            if (!bar_->isVisible() || QApplication::activePopupWidget() != nullptr) {
                return false;  // an open drop-down has the keys and the mouse
            }
            if (event->type() == QEvent::KeyPress && object == bar_->window()) {
                // A key that no control took comes to the window last, after the
                // form's key preview.
                auto* ke = static_cast<QKeyEvent*>(event);
                if (ke->key() == Qt::Key_F10 && !ke->isAutoRepeat() &&
                    (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                    bar_->ToggleMenuMode();
                    return true;
                }
            } else if (event->type() == QEvent::MouseButtonPress && bar_->hasFocus()) {
                auto* widget = qobject_cast<QWidget*>(object);
                if (widget != nullptr && widget != bar_ && widget->window() == bar_->window()) {
                    bar_->LeaveMenuMode();  // and the press goes on to what it is on
                }
            }
            return false;
        }

      private:
        FormMenuBar* bar_;
    };

    // Qt's bar enters and leaves its keyboard mode on a lone Alt, which it sees as an
    // Alt press left to shortcuts and then the Alt release; F10 plays the same pair.
    void ToggleMenuMode() {
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QMenuBar::eventFilter(window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QMenuBar::eventFilter(window(), &release);
    }
    void LeaveMenuMode() {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        keyPressEvent(&escape);
    }

    ModeKeys modeKeys_;
};
}  // namespace

TMainMenu::TMainMenu(TComponent* Owner) : TComponent(Owner), bar_(new FormMenuBar) {
    // The menu bar stays in the window, also on desktops with a global menu.
    bar_->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu() {
    delete bar_;
}

void TMainMenu::Add(TMenuItem* item) {
    items_.push_back(item);
    bar_->addAction(item->Action());
}

bool TMainMenu::AdoptChild(TComponent* child) {
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (item == nullptr) {
        return false;
    }
    Add(item);
    return true;
}
