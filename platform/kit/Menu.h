// platform: the main menu of a form and its items. A caption "-" makes a separator;
// "&&" in a caption shows one "&". A check mark changes only when the program sets
// Checked. A bar item with a drop-down runs its OnClick as the drop-down opens.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/Component.h"

class QAction;
class QMenu;
class QMenuBar;

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* Owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // A default item is shown in bold.
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool IsLine() const { return caption_ == "-"; }

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);

    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }
    // Runs OnClick as a choice of the item does.
    void Click();

    bool SetProperty(const std::string& name, const DesignValue& value) override;
    bool SetEvent(const std::string& name, const TEventHandler& handler) override;
    bool AdoptChild(TComponent* child) override;

    QAction* Action() const { return action_; }
    // The drop-down, once the item has items of its own; else nullptr.
    QMenu* SubMenu() const { return menu_; }

  private:
    void Detach(TMenuItem* item);
    void Triggered();

    QAction* action_;
    QMenu* menu_ = nullptr;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    std::string caption_;
    bool checked_ = false;
    bool default_ = false;
    TNotifyEvent onClick_;
};

class TMainMenu : public TComponent {
  public:
    explicit TMainMenu(TComponent* Owner);
    ~TMainMenu() override;

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    void Add(TMenuItem* item);

    bool AdoptChild(TComponent* child) override;

    QMenuBar* MenuBar() const { return bar_; }

  private:
    friend class TMenuItem;
    QMenuBar* bar_;
    std::vector<TMenuItem*> items_;
};
