// platform: the standard controls of a form: label, bevel, speed button, push button,
// single-line edit, multi-line memo and status bar.
#pragma once

#include <string>
#include <vector>

#include "platform/Control.h"

class QLabel;
class QObject;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A line of text that sizes itself to its text (AutoSize, on by default).
class TLabel : public TControl {
  public:
    explicit TLabel(TComponent* Owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  protected:
    void BoundsChanged() override;

  private:
    QLabel* label_;
    std::string caption_;
    bool autoSize_ = true;
    bool sizing_ = false;
    QObject* showHook_ = nullptr;  // measures the label when it shows; owned by label_
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine };
using enum TBevelShape;

// An etched line or frame, drawn in the palette's shadow and highlight colours.
class TBevel : public TControl {
  public:
    explicit TBevel(TComponent* Owner);
    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape shape);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    TBevelShape shape_ = bsBox;
};

// A button that never takes the keyboard focus; OnClick on a mouse click.
class TSpeedButton : public TControl {
  public:
    explicit TSpeedButton(TComponent* Owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    QPushButton* button_;
    std::string caption_;
};

// A push button: a tab stop; OnClick on a click and on Space or Enter while focused.
class TButton : public TControl {
  public:
    explicit TButton(TComponent* Owner);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    QPushButton* button_;
    std::string caption_;
};

// A single-line edit box: a tab stop, selectable, editable unless read-only.
class TEdit : public TControl {
  public:
    explicit TEdit(TComponent* Owner);
    std::string Text() const;
    void SetText(const std::string& text);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // The background; clWindow unless set.
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    QLineEdit* edit_;
    TBorderStyle borderStyle_ = bsSingle;
    TColor color_ = clWindow;
};

class TMemo;

// The lines of a memo.
class TStrings {
  public:
    explicit TStrings(TMemo* memo) : memo_(memo) {}
    void Add(const std::string& line);
    int Count() const;
    std::string Strings(int index) const;
    std::string operator[](int index) const { return Strings(index); }
    void Clear();

  private:
    TMemo* memo_;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;

// A multi-line edit box: a tab stop that passes Tab on to the focus chain. It holds
// at most MaxLines lines; adding more drops the oldest. Lines added while a handler
// runs enter the editor together when the event loop next turns (before any key or
// click reaches the memo, and before the lines are read), so that a line logged
// during an animation does not delay its frames; what the memo shows is unchanged,
// as it repaints only when the event loop turns.
class TMemo : public TControl {
  public:
    static constexpr int MaxLines = 5000;

    explicit TMemo(TComponent* Owner);
    TStrings* Lines() { return &lines_; }
    // Loads, once its window has shown its first frame, the fonts that the
    // characters of `sample` need in the memo's font, so that the first line added
    // costs no more than any later one and the first frame waits for none of it.
    void PrepareFonts(const std::string& sample);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    friend class TStrings;
    // Puts the lines added since the last time into the editor.
    void Flush();

    QPlainTextEdit* edit_;
    TStrings lines_{this};
    std::vector<std::string> pending_;
    bool flushQueued_ = false;
    TScrollStyle scrollBars_ = ssNone;
};

// A status line along the bottom of the form showing one text across its width.
class TStatusBar : public TControl {
  public:
    explicit TStatusBar(TComponent* Owner);
    std::string SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool grip);
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    QLabel* label_;
    std::string simpleText_;
    bool sizeGrip_ = true;
};
