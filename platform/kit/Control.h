// platform/kit: the base of every control (a rectangle on a form, shown by a widget), the
// base of what holds controls (the form), and the frame and alignment values that forms
// and controls share.
// Public headers of the class library name no Qt type but by forward declaration.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/design/DesignValue.h"
#include "platform/kit/Component.h"
#include "platform/kit/Events.h"
#include "platform/kit/Font.h"

class QWidget;
class TControlContainer;
class ControlPeer;

// The frame of a form, or the border of an edit box (bsNone or bsSingle).
enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
using enum TBorderStyle;

enum class TAlign { alNone, alTop, alBottom };
using enum TAlign;

// A control: a rectangle in its parent's client area. Later controls lie above earlier
// ones. The widget peer does the showing; the control keeps the values.
class TControl : public TComponent {
  public:
    explicit TControl(TComponent* Owner);
    ~TControl() override;

    int Left() const { return left_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    int Top() const { return top_; }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    int Width() const { return width_; }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    int Height() const { return height_; }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The control's font; with ParentFont on it follows its parent's font, and a change
    // made to it switches ParentFont off.
    TFont* Font() { return &font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop);
    bool Focused() const;
    void SetFocus();

    TControlContainer* Parent() const { return parent_; }
    void SetParent(TControlContainer* parent);

    // Repaints the control on the screen before it returns.
    virtual void Refresh();

    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }

    bool SetProperty(const std::string& name, const DesignValue& value) override;
    bool SetEvent(const std::string& name, const TEventHandler& handler) override;

    QWidget* Widget() const { return widget_; }

    // The parent's font changed, or ParentFont was switched on.
    void ParentFontChanged();

  protected:
    // Gives the control its widget peer; the control deletes it.
    void SetWidget(QWidget* widget);
    virtual void ApplyFont();
    // The rectangle was set; controls that size themselves adjust here.
    virtual void BoundsChanged() {}
    void Click();

  private:
    friend class ControlPeer;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    // OnDblClick: a double-click of the left button.
    void DblClick();

    QWidget* widget_ = nullptr;
    ControlPeer* peer_ = nullptr;
    TControlContainer* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentFont_ = true;
    bool tabStop_ = false;
    int tabOrder_ = -1;
    TFont font_;
    TNotifyEvent onClick_, onDblClick_;
    TMouseEvent onMouseDown_;
};

// What holds controls: the form, whose client area they lie in, in creation order (later
// ones above). It lays the aligned ones out across its client area, orders their tab
// stops, and passes its font on to those that follow it.
class TControlContainer : public TComponent {
  public:
    explicit TControlContainer(TComponent* Owner);

    // The client area's size.
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    TFont* Font() { return &font_; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }

    // For the class library: the client widget controls live in, and the bookkeeping of
    // the controls.
    QWidget* ClientWidget() const { return client_; }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void Realign();
    void UpdateTabOrder();

  protected:
    // Gives the client area its widget, which takes the font from now on.
    void SetClientWidget(QWidget* client);
    // Keeps the client area's size; the caller sizes the widget and realigns.
    void SetClientSize(int width, int height);
    // The tab stops that can take the focus, by TabOrder.
    std::vector<TControl*> TabStops() const;

  private:
    QWidget* client_ = nullptr;
    std::vector<TControl*> controls_;
    int clientWidth_ = 0, clientHeight_ = 0;
    TFont font_;
    bool realigning_ = false;
};
