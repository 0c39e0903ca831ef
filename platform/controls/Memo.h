// platform/controls: the memo, a multi-line edit box, and its lines.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/Control.h"

class QPlainTextEdit;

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
