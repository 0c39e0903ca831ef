// platform/controls: the status bar over a Qt status bar holding one label.
#include "platform/controls/StatusBar.h"

#include <QLabel>
#include <QStatusBar>

#include "platform/kit/AccessibleObjects.h"
#include "platform/kit/QtBridge.h"

TStatusBar::TStatusBar(TComponent* Owner) : TControl(Owner), label_(new QLabel) {
    auto* bar = new QStatusBar;
    label_->setTextFormat(Qt::PlainText);
    ReadableAsText(label_);
    bar->addWidget(label_, 1);
    SetWidget(bar);
    SetSizeGrip(true);
    SetAlign(alBottom);
}

void TStatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    label_->setText(ToQString(text));
}

void TStatusBar::SetSizeGrip(bool grip) {
    sizeGrip_ = grip;
    static_cast<QStatusBar*>(Widget())->setSizeGripEnabled(grip);
}

bool TStatusBar::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "SimpleText") {
        SetSimpleText(value.AsString());
    } else if (name == "SimplePanel") {
        value.AsBool();  // one text across the bar is the only kind there is
    } else if (name == "SizeGrip") {
        SetSizeGrip(value.AsBool());
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}
