// platform/controls: the push button and the speed button over Qt push buttons.
#include "platform/controls/Button.h"

#include <QPushButton>

#include "platform/kit/QtBridge.h"

TButtonControl::TButtonControl(TComponent* Owner, bool autoDefault)
    : TControl(Owner), button_(new QPushButton) {
    button_->setAutoDefault(autoDefault);
    SetWidget(button_);
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
}

void TButtonControl::SetCaption(const std::string& caption) {
    caption_ = caption;
    button_->setText(ToQString(caption));
}

bool TButtonControl::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Caption") {
        SetCaption(value.AsString());
        return true;
    }
    return TControl::SetProperty(name, value);
}

// No focus policy: a speed button never takes the focus.
TSpeedButton::TSpeedButton(TComponent* Owner) : TButtonControl(Owner, false) {}

// Auto-default lets Enter press the focused button as Space does; outside a Qt dialog it
// makes no button the form's default.
TButton::TButton(TComponent* Owner) : TButtonControl(Owner, true) {
    SetTabStop(true);
}

bool TButton::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "TabOrder") {
        SetTabOrder(value.AsInt());
    } else if (name == "TabStop") {
        SetTabStop(value.AsBool());
    } else if (name == "Default" || name == "Cancel") {
        // Whether Enter (Default) or Escape (Cancel) anywhere in the form clicks the
        // button. Read and ignored: the class library's forms give Enter and Escape to
        // the control with the focus, and no design of the program sets either.
        value.AsBool();
    } else {
        return TButtonControl::SetProperty(name, value);
    }
    return true;
}
