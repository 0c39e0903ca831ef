// platform/kit: the common part of every control, and what holds controls.
#include "platform/kit/Control.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/kit/Dispatch.h"
#include "platform/kit/Keys.h"
#include "platform/kit/QtBridge.h"
#include "platform/native/PressPosition.h"

// ---------------------------------------------------------------------------------
// The widget peer: passes the widget's mouse input on to its control.

class ControlPeer : public QObject {
  public:
    explicit ControlPeer(TControl* control) : control_(control) {}

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto* me = static_cast<QMouseEvent*>(event);
                TShiftState shift = ShiftStateOf(me->modifiers(), me->buttons() | me->button());
                // Qt reports the second press of a double-click as a double-click
                // event only; the control sees the double-click, then the press. A
                // double-click is the left button's; other buttons' second presses
                // are presses marked double.
                if (event->type() == QEvent::MouseButtonDblClick) {
                    shift << ssDouble;
                    if (me->button() == Qt::LeftButton) {
                        control_->DblClick();
                    }
                }
                // The pixel the press is in.
                const QPointF p = PressPosition(*me, *control_->Widget());
                control_->MouseDown(ButtonOf(me->button()), shift,
                                    static_cast<int>(std::floor(p.x())),
                                    static_cast<int>(std::floor(p.y())));
                return false;
            }
            default:
                return false;
        }
    }

  private:
    static TMouseButton ButtonOf(Qt::MouseButton b) {
        switch (b) {
            case Qt::RightButton:
                return mbRight;
            case Qt::MiddleButton:
                return mbMiddle;
            default:
                return mbLeft;
        }
    }

    TControl* control_;
};

// ---------------------------------------------------------------------------------
// Controls

TControl::TControl(TComponent* Owner) : TComponent(Owner) {
    // A change made to the control's own font makes it the control's from then on.
    font_.OnChange = [this] {
        parentFont_ = false;
        ApplyFont();
    };
}

TControl::~TControl() {
    if (parent_ != nullptr) {
        parent_->RemoveControl(this);
    }
    // The widget gives up the focus while it is still whole. Qt takes the focus from a
    // widget in QWidget's own destructor, when the widget's class is already gone; what
    // the focus-out sets off there (an unseen caret's blink interval given back, which
    // the editors of Qt 6.8 follow at once) would reach the half-destroyed editor.
    if (widget_ != nullptr) {
        widget_->clearFocus();
    }
    delete widget_;
    delete peer_;
}

void TControl::SetWidget(QWidget* widget) {
    widget_ = widget;
    peer_ = new ControlPeer(this);
    widget_->installEventFilter(peer_);
    widget_->setFocusPolicy(Qt::NoFocus);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (widget_ != nullptr) {
        widget_->setGeometry(left_, top_, width_, height_);
    }
    if (align_ != alNone && parent_ != nullptr) {
        parent_->Realign();  // an aligned control keeps its edge whatever it is given
    }
    BoundsChanged();
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    if (parent_ != nullptr) {
        parent_->Realign();
    }
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (widget_ != nullptr && parent_ != nullptr) {
        widget_->setVisible(visible);
    }
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_ != nullptr) {
        widget_->setEnabled(enabled);
    }
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    ApplyFont();
}

void TControl::ParentFontChanged() {
    if (parentFont_) {
        ApplyFont();
    }
}

void TControl::ApplyFont() {
    // With ParentFont on, the control's font is a copy of its parent's, so that a later
    // change of one of its values starts from the parent's font.
    if (parentFont_ && parent_ != nullptr) {
        auto onChange = std::move(font_.OnChange);
        font_.Assign(*parent_->Font());
        font_.OnChange = std::move(onChange);
    }
    if (widget_ != nullptr) {
        widget_->setFont(ToQFont(font_));
    }
    BoundsChanged();
}

void TControl::SetTabOrder(int order) {
    tabOrder_ = order;
    if (parent_ != nullptr) {
        parent_->UpdateTabOrder();
    }
}

void TControl::SetTabStop(bool stop) {
    tabStop_ = stop;
    if (widget_ != nullptr) {
        widget_->setFocusPolicy(stop ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (parent_ != nullptr) {
        parent_->UpdateTabOrder();
    }
}

bool TControl::Focused() const {
    return widget_ != nullptr && widget_->hasFocus();
}

void TControl::SetFocus() {
    if (widget_ != nullptr) {
        widget_->setFocus(Qt::OtherFocusReason);
    }
}

void TControl::SetParent(TControlContainer* parent) {
    if (parent_ == parent) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        if (widget_ != nullptr) {
            widget_->setParent(parent_->ClientWidget());
            widget_->setGeometry(left_, top_, width_, height_);
            widget_->setVisible(visible_);
        }
        parent_->InsertControl(this);
        ApplyFont();
    }
}

void TControl::Refresh() {
    if (widget_ != nullptr) {
        widget_->repaint();
    }
}

void TControl::Click() {
    if (onClick_) {
        CallHandler([&] { onClick_(this); });
    }
}

void TControl::DblClick() {
    if (onDblClick_) {
        CallHandler([&] { onDblClick_(this); });
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (onMouseDown_) {
        CallHandler([&] { onMouseDown_(this, button, shift, x, y); });
    }
}

bool TControl::SetProperty(const std::string& name, const DesignValue& value) {
    // Positions and sizes within the largest extent of a widget, so that no edge of a
    // rectangle lies beyond the range of an int.
    constexpr int extent = QWIDGETSIZE_MAX;
    if (name == "Left") {
        SetLeft(value.AsInt(-extent, extent));
    } else if (name == "Top") {
        SetTop(value.AsInt(-extent, extent));
    } else if (name == "Width") {
        SetWidth(value.AsInt(0, extent));
    } else if (name == "Height") {
        SetHeight(value.AsInt(0, extent));
    } else if (name == "Align") {
        SetAlign(
            value.AsEnum<TAlign>({{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom}}));
    } else if (name == "Visible") {
        SetVisible(value.AsBool());
    } else if (name == "Enabled") {
        SetEnabled(value.AsBool());
    } else if (name == "ParentFont") {
        SetParentFont(value.AsBool());
    } else if (name.starts_with("Font.")) {
        return font_.SetProperty(name.substr(5), value);
    } else {
        return TComponent::SetProperty(name, value);
    }
    return true;
}

bool TControl::SetEvent(const std::string& name, const TEventHandler& handler) {
    if (name == "OnClick") {
        BindEvent(onClick_, handler, name);
    } else if (name == "OnDblClick") {
        BindEvent(onDblClick_, handler, name);
    } else if (name == "OnMouseDown") {
        BindEvent(onMouseDown_, handler, name);
    } else {
        return TComponent::SetEvent(name, handler);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// What holds controls

TControlContainer::TControlContainer(TComponent* Owner) : TComponent(Owner) {
    font_.OnChange = [this] {
        client_->setFont(ToQFont(font_));
        for (TControl* c : controls_) {
            c->ParentFontChanged();
        }
    };
}

void TControlContainer::SetClientWidget(QWidget* client) {
    client_ = client;
    client_->setFont(ToQFont(font_));
}

void TControlContainer::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
}

void TControlContainer::InsertControl(TControl* control) {
    controls_.push_back(control);
    Realign();
    UpdateTabOrder();
}

void TControlContainer::RemoveControl(TControl* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
}

void TControlContainer::Realign() {
    if (realigning_) {
        return;
    }
    realigning_ = true;
    // Top-aligned controls stack down from the top, bottom-aligned ones up from the
    // bottom, in creation order; both span the client width.
    int top = 0;
    int bottom = clientHeight_;
    for (TControl* c : controls_) {
        if (c->Align() == alTop) {
            c->SetBounds(0, top, clientWidth_, c->Height());
            top += c->Height();
        } else if (c->Align() == alBottom) {
            c->SetBounds(0, bottom - c->Height(), clientWidth_, c->Height());
            bottom -= c->Height();
        }
    }
    realigning_ = false;
}

std::vector<TControl*> TControlContainer::TabStops() const {
    std::vector<TControl*> stops;
    for (TControl* c : controls_) {
        if (c->TabStop() && c->Visible() && c->Enabled()) {
            stops.push_back(c);
        }
    }
    // By TabOrder; controls without one follow in creation order.
    std::stable_sort(stops.begin(), stops.end(), [](TControl* a, TControl* b) {
        auto key = [](TControl* c) { return c->TabOrder() < 0 ? INT32_MAX : c->TabOrder(); };
        return key(a) < key(b);
    });
    return stops;
}

void TControlContainer::UpdateTabOrder() {
    std::vector<TControl*> stops = TabStops();
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
    }
}
