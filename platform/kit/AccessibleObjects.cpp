// platform: the accessibility objects of the class library: an image widget's cells, a
// window's announcer, labels read as text, and the filter that keeps quiet widgets off the
// accessibility bus.
#include "platform/kit/AccessibleObjects.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/kit/Dispatch.h"
#include "platform/kit/QtBridge.h"
#include "platform/native/ScreenReaders.h"

namespace {

int objectsMade = 0;

// ---------------------------------------------------------------------------------
// Cells of an image widget

// Held by the image's widget as a child object, so that it lives as long as the widget:
// the grid the control was given and the names screen readers were last told.
class CellSource : public QObject {
  public:
    explicit CellSource(QWidget* widget) : QObject(widget) {}
    TCellGrid grid;
    QString toldName;
    std::vector<QString> toldCellNames;

    int Count() const { return grid.Columns * grid.Rows; }
    QString CellName(int index) const {
        if (!grid.CellName) {
            return {};
        }
        return ToQString(grid.CellName(index % grid.Columns + 1, index / grid.Columns + 1));
    }
    QString Name() const { return grid.Name ? ToQString(grid.Name()) : QString(); }
};

CellSource* SourceOf(QObject* widget) {
    for (QObject* child : widget->children()) {
        if (auto* source = dynamic_cast<CellSource*>(child)) {
            return source;
        }
    }
    return nullptr;
}

class CellList;

// One cell of the list: a list item with the cell's bounds on the screen and its name,
// and the press action when the grid has one.
class CellItem : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    CellItem(CellList* list, int index) : list_(list), index_(index) { ++objectsMade; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    CellList* list_;
    int index_;
};

// The image widget as a list of its cells in reading order.
class CellList : public QAccessibleWidget {
  public:
    explicit CellList(QWidget* widget) : QAccessibleWidget(widget, QAccessible::List) {}
    ~CellList() override {
        for (QAccessible::Id id : cells_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    CellSource* Source() const { return SourceOf(widget()); }
    QWidget* ImageWidget() const { return widget(); }

    int childCount() const override {
        const CellSource* source = Source();
        return source != nullptr ? source->Count() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (cells_.size() != static_cast<size_t>(childCount())) {
            for (QAccessible::Id id : cells_) {
                QAccessible::deleteAccessibleInterface(id);
            }
            cells_.clear();
            for (int i = 0; i < childCount(); ++i) {
                cells_.push_back(QAccessible::registerAccessibleInterface(
                    new CellItem(const_cast<CellList*>(this), i)));
            }
        }
        return QAccessible::accessibleInterface(cells_[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < cells_.size(); ++i) {
            if (QAccessible::accessibleInterface(cells_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const CellSource* source = Source();
        if (source == nullptr || source->grid.CellWidth <= 0 || source->grid.CellHeight <= 0) {
            return nullptr;
        }
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        const int column = p.x() / source->grid.CellWidth;
        const int row = p.y() / source->grid.CellHeight;
        if (p.x() < 0 || p.y() < 0 || column >= source->grid.Columns || row >= source->grid.Rows) {
            return nullptr;
        }
        return child(row * source->grid.Columns + column);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (const CellSource* source = Source()) {
                return source->Name();
            }
        }
        return QAccessibleWidget::text(t);
    }
    // The list is not a control of its own: no press on the whole of it.
    QStringList actionNames() const override { return {}; }

  private:
    mutable std::vector<QAccessible::Id> cells_;
};

bool CellItem::isValid() const {
    return list_->isValid() && list_->Source() != nullptr && index_ < list_->childCount();
}

QWindow* CellItem::window() const {
    return list_->window();
}

QAccessibleInterface* CellItem::parent() const {
    return list_;
}

QString CellItem::text(QAccessible::Text t) const {
    const CellSource* source = list_->Source();
    if (t != QAccessible::Name || source == nullptr) {
        return {};
    }
    return source->CellName(index_);
}

QRect CellItem::rect() const {
    const CellSource* source = list_->Source();
    if (source == nullptr) {
        return {};
    }
    const TCellGrid& g = source->grid;
    const QPoint topLeft(index_ % g.Columns * g.CellWidth, index_ / g.Columns * g.CellHeight);
    return {list_->ImageWidget()->mapToGlobal(topLeft), QSize(g.CellWidth, g.CellHeight)};
}

QAccessible::State CellItem::state() const {
    QAccessible::State state;
    state.invisible = !list_->ImageWidget()->isVisible();
    return state;
}

void* CellItem::interface_cast(QAccessible::InterfaceType type) {
    const CellSource* source = list_->Source();
    if (type == QAccessible::ActionInterface && source != nullptr && source->grid.Press) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList CellItem::actionNames() const {
    const CellSource* source = list_->Source();
    if (source == nullptr || !source->grid.Press) {
        return {};
    }
    return {pressAction()};
}

void CellItem::doAction(const QString& actionName) {
    const CellSource* source = list_->Source();
    if (actionName != pressAction() || source == nullptr || !source->grid.Press) {
        return;
    }
    // As a mouse press, it does nothing while a modal window of another keeps the input.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != list_->ImageWidget()->window()) {
        return;
    }
    // The press runs as a handler of the message loop does; a copy of the grid's press,
    // as the press itself may give the image a new grid.
    const auto press = source->grid.Press;
    const int columns = source->grid.Columns;
    const int index = index_;
    CallHandler([&] { press(index % columns + 1, index / columns + 1); });
}

// ---------------------------------------------------------------------------------
// Announcer of a window

// A child object of a window without a widget: screen readers hear its text
// when it is shown, and nothing of it is ever on the screen.
class Announcer : public QObject {
  public:
    explicit Announcer(QObject* window) : QObject(window) { ++objectsMade; }
    QString text;
};

class AnnouncerInterface : public QAccessibleObject {
  public:
    explicit AnnouncerInterface(Announcer* announcer) : QAccessibleObject(announcer) {}
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<Announcer*>(object())->text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

// ---------------------------------------------------------------------------------
// Labels read as text

// Held by a label as a child object: the mark of a label that screen readers read as text.
class ReadableText : public QObject {
  public:
    explicit ReadableText(QLabel* label) : QObject(label) {}
};

bool IsReadableAsText(const QObject* object) {
    return std::any_of(
        object->children().begin(), object->children().end(),
        [](const QObject* child) { return dynamic_cast<const ReadableText*>(child) != nullptr; });
}

// A label of plain text, named by its text as Qt names a label, and offering that text
// through a text interface without a caret or a selection.
class LabelText : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit LabelText(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) {
            return Label()->text();
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override {
        return Label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Label()->text().size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

  private:
    QLabel* Label() const { return static_cast<QLabel*>(widget()); }
};

// ---------------------------------------------------------------------------------
// Quiet widgets

std::vector<QPointer<QWidget>> quietWidgets;
QAccessible::UpdateHandler earlierHandler = nullptr;

bool IsTextEvent(QAccessible::Event type) {
    switch (type) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
        case QAccessible::TextAttributeChanged:
        case QAccessible::TextColumnChanged:
        case QAccessible::ValueChanged:
            return true;
        default:
            return false;
    }
}

bool FromQuietWidget(const QAccessibleEvent* event) {
    auto* widget = qobject_cast<QWidget*>(event->object());
    if (widget == nullptr) {
        return false;
    }
    return std::any_of(quietWidgets.begin(), quietWidgets.end(), [&](const QPointer<QWidget>& w) {
        return w != nullptr && (w == widget || w->isAncestorOf(widget));
    });
}

// Takes the place of Qt's bridge for every event; passes on all but the text events of
// quiet widgets.
void FilterUpdate(QAccessibleEvent* event) {
    if (IsTextEvent(event->type()) && FromQuietWidget(event)) {
        return;
    }
    if (earlierHandler != nullptr) {
        earlierHandler(event);
    } else {
        TellScreenReaders(event);
    }
}

// ---------------------------------------------------------------------------------
// The factory: asked by Qt for an object's interface, only while a screen reader uses
// them.

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
    if (auto* announcer = dynamic_cast<Announcer*>(object)) {
        return new AnnouncerInterface(announcer);
    }
    if (object->isWidgetType() && SourceOf(object) != nullptr) {
        return new CellList(static_cast<QWidget*>(object));
    }
    if (auto* label = qobject_cast<QLabel*>(object); label != nullptr && IsReadableAsText(label)) {
        return new LabelText(label);
    }
    return nullptr;
}

void InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace

void ExposeWidgetCells(QWidget* widget, TCellGrid grid) {
    InstallFactory();
    CellSource* source = SourceOf(widget);
    if (source == nullptr) {
        source = new CellSource(widget);
    }
    source->grid = std::move(grid);
    source->toldName.clear();
    source->toldCellNames.clear();
    // Qt may have made a plain interface of the widget already, before the grid was given,
    // while a screen reader listened (Qt 6.11, unlike 6.4 and 6.8, tells of each widget's
    // new parent as the form is built), and its cache would hand that one out from then on.
    // It goes, so that the next request makes the list.
    if (QAccessible::isActive()) {
        QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(widget);
        if (earlier != nullptr && dynamic_cast<CellList*>(earlier) == nullptr) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
        }
    }
}

void WidgetCellsChanged(QWidget* widget) {
    if (!QAccessible::isActive()) {
        return;
    }
    CellSource* source = SourceOf(widget);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget);
    if (source == nullptr || list == nullptr) {
        return;
    }
    source->toldCellNames.resize(static_cast<size_t>(source->Count()));
    for (int i = 0; i < source->Count(); ++i) {
        QString name = source->CellName(i);
        if (name != source->toldCellNames[static_cast<size_t>(i)]) {
            source->toldCellNames[static_cast<size_t>(i)] = std::move(name);
            if (QAccessibleInterface* cell = list->child(i)) {
                QAccessibleEvent event(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    QString name = source->Name();
    if (name != source->toldName) {
        source->toldName = std::move(name);
        QAccessibleEvent event(list, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void AnnounceInWindow(QWidget* window, const std::string& text) {
    if (!QAccessible::isActive()) {
        return;
    }
    InstallFactory();
    Announcer* announcer = nullptr;
    for (QObject* child : window->children()) {
        if (auto* a = dynamic_cast<Announcer*>(child)) {
            announcer = a;
        }
    }
    if (announcer == nullptr) {
        announcer = new Announcer(window);
    }
    // A new text is a new name, and screen readers are told of it before the show: one
    // that keeps the names it has read (Orca 48) would say the earlier sentence again.
    QString name = ToQString(text);
    if (name != announcer->text) {
        announcer->text = std::move(name);
        QAccessibleEvent named(announcer, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    QAccessibleEvent event(announcer, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void ReadableAsText(QLabel* label) {
    InstallFactory();
    if (!IsReadableAsText(label)) {
        new ReadableText(label);
    }
}

void QuietWidget(QWidget* widget) {
    static const bool installed = [] {
        earlierHandler = QAccessible::installUpdateHandler(FilterUpdate);
        return true;
    }();
    (void)installed;
    quietWidgets.emplace_back(widget);
}

int AccessibleObjectsMade() {
    return objectsMade;
}
