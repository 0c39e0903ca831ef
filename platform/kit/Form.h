// platform: forms, the windows of the program. A form has a caption, a frame, a menu
// bar, a client area holding its controls, a font its controls follow, and the
// events OnCreate, OnClose and OnKeyDown, and OnSysColorChange.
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
    // Runs when the system colours change while the form exists (the application's
    // palette, as when the desktop's colour scheme changes): what the form has drawn from
    // them into bitmaps of its own is to be drawn again. Its controls follow by
    // themselves.
    void SetOnSysColorChange(TNotifyEvent e) { onSysColorChange_ = std::move(e); }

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
    void SysColorsChanged();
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
    TNotifyEvent onSysColorChange_;
    TCloseEvent onClose_;
    TKeyEvent onKeyDown_;
};

// The program's main form: the other forms belong to its window, and closing it ends the
// run (EndRun). The application object, which sits above the forms it creates, names it
// here; forms read it here and never reach up to the application object.
void SetApplicationMainForm(TForm* form);

// The main form; nullptr while there is none (as in a test of forms alone).
TForm* ApplicationMainForm();
