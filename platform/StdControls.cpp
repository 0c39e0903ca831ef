// platform: the standard controls over Qt widgets.
#include "platform/StdControls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "platform/Present.h"
#include "platform/QtBridge.h"

// ---------------------------------------------------------------------------------
// Label

namespace {
// Calls a job each time `widget` is shown, for as long as the hook lives.
class ShowHook : public QObject {
  public:
    ShowHook(QWidget* widget, std::function<void()> job) : QObject(widget), job_(std::move(job)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            job_();
        }
        return false;
    }

  private:
    std::function<void()> job_;
};
}  // namespace

TLabel::TLabel(TComponent* Owner) : TControl(Owner), label_(new QLabel) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setContentsMargins(0, 0, 0, 0);
    SetWidget(label_);
}

void TLabel::SetCaption(const std::string& caption) {
    caption_ = caption;
    label_->setText(ToQString(caption));
    BoundsChanged();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    BoundsChanged();
}

void TLabel::BoundsChanged() {
    if (!autoSize_ || sizing_) {
        return;
    }
    // A label that is not on the screen keeps the size it has (a design gives the
    // measured one) and measures itself when it shows: the fonts of a window that is
    // never opened are never loaded.
    if (!label_->isVisible()) {
        if (showHook_ == nullptr) {
            showHook_ = new ShowHook(label_, [this] { BoundsChanged(); });
        }
        return;
    }
    // The text's own extent: its advance across, the font's line height down.
    QFontMetrics fm(label_->font());
    sizing_ = true;
    SetBounds(Left(), Top(), fm.horizontalAdvance(label_->text()), fm.height());
    sizing_ = false;
}

bool TLabel::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Caption") {
        SetCaption(value.AsString());
    } else if (name == "AutoSize") {
        SetAutoSize(value.AsBool());
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Bevel

namespace {
class BevelWidget : public QWidget {
  public:
    explicit BevelWidget(TBevel* bevel) : bevel_(bevel) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        const int w = width(), h = height();
        // An etched line: shadow, with highlight one pixel under (or right of) it.
        auto hline = [&](int y) {
            p.fillRect(0, y, w, 1, shadow);
            p.fillRect(0, y + 1, w, 1, light);
        };
        switch (bevel_->Shape()) {
            case bsTopLine:
                hline(0);
                break;
            case bsBottomLine:
                hline(h - 2);
                break;
            case bsBox:
            case bsFrame:
                p.setPen(shadow);
                p.drawRect(0, 0, w - 2, h - 2);
                p.setPen(light);
                p.drawRect(1, 1, w - 2, h - 2);
                break;
        }
    }

  private:
    TBevel* bevel_;
};
}  // namespace

TBevel::TBevel(TComponent* Owner) : TControl(Owner) {
    auto* w = new BevelWidget(this);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetWidget(w);
}

void TBevel::SetShape(TBevelShape shape) {
    shape_ = shape;
    Widget()->update();
}

bool TBevel::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Shape") {
        SetShape(value.AsEnum<TBevelShape>({{"bsBox", bsBox},
                                            {"bsFrame", bsFrame},
                                            {"bsTopLine", bsTopLine},
                                            {"bsBottomLine", bsBottomLine}}));
        return true;
    }
    return TControl::SetProperty(name, value);
}

// ---------------------------------------------------------------------------------
// Speed button and push button

TSpeedButton::TSpeedButton(TComponent* Owner) : TControl(Owner), button_(new QPushButton) {
    button_->setAutoDefault(false);
    SetWidget(button_);  // no focus policy: a speed button never takes the focus
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
}

void TSpeedButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    button_->setText(ToQString(caption));
}

bool TSpeedButton::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Caption") {
        SetCaption(value.AsString());
        return true;
    }
    return TControl::SetProperty(name, value);
}

TButton::TButton(TComponent* Owner) : TControl(Owner), button_(new QPushButton) {
    // Auto-default lets Enter press the focused button as Space does; outside a
    // Qt dialog it makes no button the form's default.
    button_->setAutoDefault(true);
    SetWidget(button_);
    SetTabStop(true);
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    button_->setText(ToQString(caption));
}

bool TButton::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Caption") {
        SetCaption(value.AsString());
    } else if (name == "TabOrder") {
        SetTabOrder(value.AsInt());
    } else if (name == "TabStop") {
        SetTabStop(value.AsBool());
    } else if (name == "Default" || name == "Cancel") {
        // Whether Enter (Default) or Escape (Cancel) anywhere in the form clicks the
        // button. Read and ignored: the class library's forms give Enter and Escape to
        // the control with the focus, and no design of the program sets either.
        value.AsBool();
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Caret

namespace {
// An edit box that nobody can see (the game's log lies outside the client area but
// holds the focus) would still blink its caret, waking the program twice a second for
// nothing. While such a box has the focus the caret stays still; the blink interval is
// read by the box as it takes the focus, so it is switched off just before that and
// restored as the focus leaves.
class UnseenCaretFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = static_cast<QWidget*>(watched);
        QStyleHints* hints = QGuiApplication::styleHints();
        if (event->type() == QEvent::FocusIn && savedFlashTime_ < 0 &&
            widget->visibleRegion().isEmpty()) {
            savedFlashTime_ = hints->cursorFlashTime();
            hints->setCursorFlashTime(0);
        } else if (event->type() == QEvent::FocusOut && savedFlashTime_ >= 0) {
            hints->setCursorFlashTime(savedFlashTime_);
            savedFlashTime_ = -1;
        }
        return false;
    }

  private:
    int savedFlashTime_ = -1;
};

void StillCaretWhenUnseen(QWidget* edit) {
    edit->installEventFilter(new UnseenCaretFilter(edit));
}
}  // namespace

// ---------------------------------------------------------------------------------
// Edit

namespace {
// A line edit that lays its text out only once it is first shown. Until then it keeps
// its text aside and takes a new font without laying anything out: a window built
// hidden, as the About window is at start, has its texts and fonts set several times
// before anyone can see them.
class LineEdit : public QLineEdit {
  public:
    QString Text() const { return held_ ? heldText_ : text(); }
    // Sets the text with the cursor at its start.
    void SetText(const QString& text) {
        if (held_) {
            heldText_ = text;
            return;
        }
        setText(text);
        setCursorPosition(0);
    }

  protected:
    bool event(QEvent* event) override {
        if (held_ && event->type() == QEvent::FontChange) {
            return true;  // taken up when first shown
        }
        if (held_ && event->type() == QEvent::Show) {
            held_ = false;
            QEvent fontChange(QEvent::FontChange);
            QCoreApplication::sendEvent(this, &fontChange);  // the widget's font, at last
            SetText(std::exchange(heldText_, QString()));
        }
        return QLineEdit::event(event);
    }

  private:
    bool held_ = true;
    QString heldText_;
};
}  // namespace

TEdit::TEdit(TComponent* Owner) : TControl(Owner), edit_(new LineEdit) {
    StillCaretWhenUnseen(edit_);
    SetWidget(edit_);
    SetTabStop(true);
}

std::string TEdit::Text() const {
    return FromQString(static_cast<const LineEdit*>(edit_)->Text());
}

void TEdit::SetText(const std::string& text) {
    static_cast<LineEdit*>(edit_)->SetText(ToQString(text));
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    edit_->setFrame(style != bsNone);
}

bool TEdit::ReadOnly() const {
    return edit_->isReadOnly();
}

void TEdit::SetReadOnly(bool readOnly) {
    edit_->setReadOnly(readOnly);
}

void TEdit::SetColor(TColor color) {
    color_ = color;
    const auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    QPalette pal = edit_->palette();
    pal.setColor(QPalette::Base,
                 QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                        static_cast<int>((rgb >> 16) & 0xFF)));
    edit_->setPalette(pal);
}

bool TEdit::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Text") {
        SetText(value.AsString());
    } else if (name == "BorderStyle") {
        SetBorderStyle(value.AsEnum<TBorderStyle>({{"bsNone", bsNone}, {"bsSingle", bsSingle}}));
    } else if (name == "Color") {
        SetColor(value.AsEnum<TColor>(
            {{"clWindow", clWindow}, {"clBtnFace", clBtnFace}, {"clWhite", clWhite}}));
    } else if (name == "Ctl3D") {
        // A sunken or a flat border. Read and ignored: the border, where BorderStyle asks
        // for one, is the frame the desktop's style draws, in that style's own look.
        value.AsBool();
    } else if (name == "ReadOnly") {
        SetReadOnly(value.AsBool());
    } else if (name == "TabOrder") {
        SetTabOrder(value.AsInt());
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Memo

namespace {
// Qt 6.4's text controls crash when they paste a clipboard that offers no format at
// all (an empty clipboard, or one whose owner went away): they read its first format
// without looking whether there is one. Such a paste inserts nothing here.
//
// Until its window has drawn its first frame, a new font reaches the editor at once, but
// its text is laid out again in that font only after the frame, or when the editor is
// first painted if that comes sooner: the first frame waits for no font that it does
// not show.
class PlainTextEdit : public QPlainTextEdit {
  public:
    // Lays the text out in the editor's font from now on.
    void ReleaseLayout() {
        if (layoutHeld_) {
            layoutHeld_ = false;
            QEvent fontChange(QEvent::FontChange);
            QCoreApplication::sendEvent(this, &fontChange);
        }
    }

  protected:
    bool event(QEvent* event) override {
        if (layoutHeld_ && event->type() == QEvent::FontChange) {
            return true;  // taken up by ReleaseLayout
        }
        if (event->type() == QEvent::Show && layoutHeld_ && !releaseQueued_) {
            const QWindow* shown = window()->windowHandle();
            if (shown != nullptr && shown->isExposed()) {
                ReleaseLayout();  // the window has drawn its frames already
            } else {
                releaseQueued_ = true;
                AfterFirstFrame(window(), [edit = QPointer<PlainTextEdit>(this)] {
                    if (edit != nullptr) {
                        edit->ReleaseLayout();
                    }
                });
            }
        }
        return QPlainTextEdit::event(event);
    }
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ReleaseLayout();
        }
        return QPlainTextEdit::viewportEvent(event);
    }
    bool canInsertFromMimeData(const QMimeData* source) const override {
        return source != nullptr && !source->formats().isEmpty() &&
               QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (source != nullptr && !source->formats().isEmpty()) {
            QPlainTextEdit::insertFromMimeData(source);
        }
    }

  private:
    bool layoutHeld_ = true;
    bool releaseQueued_ = false;
};

// Puts a memo's waiting lines into its editor before a key, a click or a drop reaches
// it, so that what the user does lands after them.
class FlushFirst : public QObject {
  public:
    FlushFirst(QObject* parent, std::function<void()> flush)
        : QObject(parent), flush_(std::move(flush)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Drop:
                flush_();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    std::function<void()> flush_;
};
}  // namespace

void TStrings::Add(const std::string& line) {
    memo_->pending_.push_back(line);
    if (!memo_->flushQueued_) {
        memo_->flushQueued_ = true;
        QTimer::singleShot(0, memo_->edit_, [memo = memo_] { memo->Flush(); });
    }
}

int TStrings::Count() const {
    memo_->Flush();
    const QPlainTextEdit* e = memo_->edit_;
    // An empty document still has one empty block, which is no line.
    if (e->document()->blockCount() == 1 && e->document()->firstBlock().text().isEmpty()) {
        return 0;
    }
    return e->document()->blockCount();
}

std::string TStrings::Strings(int index) const {
    memo_->Flush();
    return FromQString(memo_->edit_->document()->findBlockByNumber(index).text());
}

void TStrings::Clear() {
    memo_->pending_.clear();
    memo_->edit_->clear();
}

void TMemo::Flush() {
    flushQueued_ = false;
    if (pending_.empty()) {
        return;
    }
    // One append of them all: the editor lays its text out once.
    std::string text = pending_.front();
    for (std::size_t i = 1; i < pending_.size(); ++i) {
        text += '\n';
        text += pending_[i];
    }
    pending_.clear();
    edit_->appendPlainText(ToQString(text));
}

TMemo::TMemo(TComponent* Owner) : TControl(Owner), edit_(new PlainTextEdit) {
    edit_->setMaximumBlockCount(MaxLines);
    // Nothing is ever undone in the log, and an undo history would grow without end.
    edit_->setUndoRedoEnabled(false);
    edit_->setTabChangesFocus(true);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    StillCaretWhenUnseen(edit_);
    auto* flushFirst = new FlushFirst(edit_, [this] { Flush(); });
    edit_->installEventFilter(flushFirst);
    edit_->viewport()->installEventFilter(flushFirst);
    SetWidget(edit_);
    SetTabStop(true);
    SetScrollBars(ssNone);
}

void TMemo::PrepareFonts(const std::string& sample) {
    AfterFirstFrame(edit_->window(),
                    [edit = QPointer<QPlainTextEdit>(edit_), text = ToQString(sample)] {
                        if (edit == nullptr) {
                            return;
                        }
                        // Laying the text out resolves the font and its fallbacks for these
                        // characters.
                        QTextLayout layout(text, edit->font());
                        layout.beginLayout();
                        layout.createLine();
                        layout.endLayout();
                    });
}

void TMemo::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    bool v = style == ssVertical || style == ssBoth;
    bool h = style == ssHorizontal || style == ssBoth;
    edit_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(h ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

bool TMemo::SetProperty(const std::string& name, const DesignValue& value) {
    if (name == "Lines.Strings") {
        lines_.Clear();
        for (const std::string& line : value.AsList()) {
            lines_.Add(line);
        }
    } else if (name == "ScrollBars") {
        SetScrollBars(value.AsEnum<TScrollStyle>({{"ssNone", ssNone},
                                                  {"ssHorizontal", ssHorizontal},
                                                  {"ssVertical", ssVertical},
                                                  {"ssBoth", ssBoth}}));
    } else if (name == "TabOrder") {
        SetTabOrder(value.AsInt());
    } else if (name == "ReadOnly") {
        edit_->setReadOnly(value.AsBool());
    } else {
        return TControl::SetProperty(name, value);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Status bar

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
