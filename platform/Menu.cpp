// platform: menus over Qt's menu bar, menus and actions.
#include "platform/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "platform/Dispatch.h"
#include "platform/QtBridge.h"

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
class BarStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem) {
            if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                painter->save();
                painter->setFont(item->font);
                QProxyStyle::drawControl(element, option, painter, widget);
                painter->restore();
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

class BoldDefaultMenuBar : public QMenuBar {
  public:
    BoldDefaultMenuBar() {
        auto* style = new BarStyle;
        style->setParent(this);
        setStyle(style);
    }

  protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenuBar::initStyleOption(option, action);
        option->font = action->font().resolve(font());
    }
};
}  // namespace

TMainMenu::TMainMenu(TComponent* Owner) : TComponent(Owner), bar_(new BoldDefaultMenuBar) {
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
