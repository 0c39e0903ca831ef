// platform: forms, the windows of the program. A form has a caption, a frame, a menu
// bar, a client area holding its controls, a font its controls follow, and the
// events OnCreate, OnClose and OnKeyDown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/Control.h"

class TMainMenu;
class FormWindow;
class KeyPreviewFilter;
class QWidget;
class QEventLoop;

enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = TSet<TBorderIcon>;

enum class TPosition { poDesigned, poScreenCenter };
using enum TPosition;

inline constexpr int mrNone = 0, mrCancel = 2;

class TForm : public TControlContainer {
  public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // The client area: the form without its frame and menu bar.
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // The window's outer rectangle on the screen, frame included where known.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    // The menu whose bar the window shows; nullptr for none, also once that menu is
    // destroyed. A bar stays its menu's: neither another menu nor the form's end deletes it.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    bool Visible() const;
    void Show();
    // Asks the form to close: OnClose runs, then the form hides; closing the main form
    // ends the program; closing a modal form ends its ShowModal.
    void Close();
    // Shows the form and takes all input of the program until it closes; returns the
    // modal result, mrCancel: the form was closed.
    int ShowModal();

    // The control with the keyboard focus, or nullptr.
    TControl* ActiveControl() const;

    void SetOnCreate(TNotifyEvent e) { onCreate_ = std::move(e); }

    bool SetProperty(const std::string& name, const DesignValue& value) override;
    bool SetEvent(const std::string& name, const TEventHandler& handler) override;
    bool AdoptChild(TComponent* child) override;
    void Loaded() override;

    // For the class library: the window.
    QWidget* Window() const;
    // Runs OnCreate; the application object calls it once the form is constructed.
    void DoCreate();

  private:
    friend class FormWindow;
    friend class KeyPreviewFilter;
    void UpdateFlags();
    bool Fixed() const;
    // Before the window is shown: its hints, its tie to the main form and its position
    // (platform/kit/FormPlacement.h).
    void PlaceWindow();
    void WindowStateChanged();
    void CloseRequested(bool& accept);
    bool KeyDown(WORD& key, TShiftState shift);

    std::unique_ptr<FormWindow> window_;
    std::unique_ptr<KeyPreviewFilter> keyFilter_;
    std::string caption_;
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    int designLeft_ = 0, designTop_ = 0;
    bool keyPreview_ = false;
    TMainMenu* menu_ = nullptr;
    DesignValue menuName_;
    bool shownOnce_ = false;
    bool closing_ = false;
    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = mrNone;
    TNotifyEvent onCreate_;
    TCloseEvent onClose_;
    TKeyEvent onKeyDown_;
};

// What a form asks of the application object that owns it: which form is the main one
// (the other forms belong to its window) and how the program ends (closing the main form
// ends it). The application object sits above the forms it creates, so they reach it
// through this interface alone, which it installs for as long as it exists
// (SetFormsOwner): the kit's one call upward, made explicit here rather than through an
// include that would close a circle.
class TFormsOwner {
  public:
    // The main form; nullptr while there is none.
    virtual TForm* MainForm() const = 0;
    // Ends the message loop.
    virtual void Terminate() = 0;

  protected:
    ~TFormsOwner() = default;
};

// Installs the owner of the forms (nullptr: none, as in a test of forms alone).
void SetFormsOwner(TFormsOwner* owner);

// The main form of the forms' owner; nullptr while there is none.
TForm* ApplicationMainForm();
