// platform/controls: the memo over a Qt plain-text editor, with its lines added in batches.
#include "platform/controls/Memo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "platform/controls/Caret.h"
#include "platform/kit/FramePacing.h"
#include "platform/kit/QtBridge.h"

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
