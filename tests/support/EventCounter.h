// Counts the events of one type (paints, key presses, timers) that reach an object, and
// with `children` its children of the moment too.
#pragma once

#include <QEvent>
#include <QObject>

class EventCounter : public QObject {
  public:
    EventCounter(QEvent::Type type, QObject* target, bool children = false) : type_(type) {
        target->installEventFilter(this);
        if (children) {
            for (QObject* child : target->findChildren<QObject*>()) {
                child->installEventFilter(this);
            }
        }
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_ ? 1 : 0;
        return false;
    }

  private:
    QEvent::Type type_;
};
