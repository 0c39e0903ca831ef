// platform/design: the reader of the window-design format: a lexer and a recursive
// reader of objects into a tree.
#include "platform/design/DesignTree.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace {

// ---------------------------------------------------------------------------------
// Lexer

struct Token {
    enum class Kind { Name, Integer, String, Symbol, End };
    // A new token is End, so Read can return it unfilled once the text runs out.
    Kind kind = Kind::End;
    std::string text;
    std::int64_t integer = 0;
    int line = 0;
};

class Lexer {
  public:
    Lexer(const std::string& file, const std::string& text) : file_(file), text_(text) {
        // The end of the text is blamed on its last line that holds anything.
        std::size_t last = text_.find_last_not_of(" \t\r\n\v\f");
        if (last != std::string::npos) {
            lastLine_ =
                1 + static_cast<int>(std::count(
                        text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(last), '\n'));
        }
    }

    // Reads a token only if none is waiting, so repeated calls give the same one. The reference is
    // to next_, which the next read overwrites; don't use it after another token has been taken.
    const Token& Peek() {
        if (!peeked_) {
            next_ = Read();
            peeked_ = true;
        }
        return next_;
    }

    // Goes through Peek so that a token already looked at is handed out and not skipped. At the
    // end of the text each further call gives End again, since pos_ no longer moves.
    Token Take() {
        Peek();
        peeked_ = false;
        return next_;
    }

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw DesignError(file_, line, what);
    }

    int Line() const { return line_; }

  private:
    Token Read() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n') {
                ++line_;
            }
            ++pos_;
        }
        Token t;
        t.line = line_;
        if (pos_ >= text_.size()) {
            // End carries no text of its own, so its line is the one worked out in the
            // constructor, not that of trailing blank lines.
            t.line = lastLine_;
            return t;
        }
        char c = text_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = pos_;
            // Dots belong to the name, so Font.Style is one token. The keywords 'object' and 'end'
            // come out as plain names too; the Reader tells them apart by their text.
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                           text_[pos_] == '_' || text_[pos_] == '.')) {
                ++pos_;
            }
            t.kind = Token::Kind::Name;
            t.text = text_.substr(start, pos_ - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            // The first character, a digit or the minus sign, is taken unchecked; the loop then
            // takes digits only. A lone "-" is caught below.
            std::size_t start = pos_++;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            }
            std::string digits = text_.substr(start, pos_ - start);
            // The limit of 12 characters includes the sign, which keeps the value far inside 64
            // bits, so std::stoll cannot overflow. Whether it fits an int is checked later, by
            // DesignValue::AsInt.
            if (digits == "-" || digits.size() > 12) {
                Fail(line_, "bad number '" + digits + "'");
            }
            t.kind = Token::Kind::Integer;
            t.integer = std::stoll(digits);
        } else if (c == '\'') {
            // 'text', with '' for a quote; the text is UTF-8 and stays on one line.
            ++pos_;
            t.kind = Token::Kind::String;
            for (;;) {
                if (pos_ >= text_.size() || text_[pos_] == '\n') {
                    Fail(t.line, "string without its closing quote");
                }
                if (text_[pos_] == '\'') {
                    // The doubled quote has to be tested before the closing one. 'It''s' gives
                    // It's, while '' alone closes at once and gives an empty string. For the same
                    // reason two strings in a list need a space or a line break between them.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        t.text += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t.text += text_[pos_++];
            }
        } else if (std::string("=:[](),").find(c) != std::string::npos) {
            t.kind = Token::Kind::Symbol;
            t.text = std::string(1, c);
            ++pos_;
        } else {
            Fail(line_, std::string("unexpected character '") + c + "'");
        }
        return t;
    }

    std::string file_;
    // A reference, not a copy: the text must outlive the lexer.
    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int lastLine_ = 1;
    Token next_;
    bool peeked_ = false;
};

// ---------------------------------------------------------------------------------
// Reader

class Reader {
  public:
    Reader(const std::string& file, const std::string& text) : lex_(file, text) {}

    // Reads the one outermost object and insists that nothing but white space follows it. The
    // 'object' keyword is taken here because ReadObject starts after it, as it does for nested
    // objects.
    DesignObject Read() {
        Token t = lex_.Take();
        if (t.kind != Token::Kind::Name || t.text != "object") {
            lex_.Fail(t.line, "a design starts with 'object'");
        }
        DesignObject form = ReadObject(t.line);
        Token rest = lex_.Take();
        if (rest.kind != Token::Kind::End) {
            lex_.Fail(rest.line, "text after the form's 'end'");
        }
        return form;
    }

  private:
    // Reads one object after its 'object' keyword on `line`.
    DesignObject ReadObject(int line) {
        DesignObject object;
        object.line = line;
        object.name = Expect(Token::Kind::Name, "a component name").text;
        ExpectSymbol(":");
        object.className = Expect(Token::Kind::Name, "a class name").text;
        for (;;) {
            Token t = lex_.Take();
            if (t.kind == Token::Kind::End) {
                // Reported on the line of the object's own 'object', since the end of the text
                // would not show which object was left open.
                lex_.Fail(line, "object " + object.name + " has no 'end'");
            }
            if (t.kind != Token::Kind::Name) {
                lex_.Fail(t.line, "expected a property name, 'object' or 'end'");
            }
            if (t.text == "end") {
                object.endLine = t.line;
                return object;
            }
            if (t.text == "object") {
                // A nested object reads up to and including its own 'end', so this loop goes on
                // with the next member of the outer object. The recursion is as deep as the
                // nesting.
                object.members.push_back({ReadObject(t.line)});
                continue;
            }
            ExpectSymbol("=");
            // A braced list is evaluated from left to right, so the name and its line are stored
            // before ReadValue takes further tokens. A property given twice is stored twice; Find
            // settles which one counts.
            object.members.push_back({DesignProperty{std::move(t.text), t.line, ReadValue()}});
        }
    }

    // The first token decides the kind: a literal or a name is the whole value, while an opening
    // bracket hands over to ReadItems. Anything else, the end of the text included, leaves the
    // switch and fails.
    DesignValue ReadValue() {
        DesignValue v;
        Token t = lex_.Take();
        v.line = t.line;
        switch (t.kind) {
            case Token::Kind::Integer:
                v.kind = DesignValue::Kind::Integer;
                v.integer = t.integer;
                return v;
            case Token::Kind::String:
                v.kind = DesignValue::Kind::String;
                v.text = t.text;
                return v;
            case Token::Kind::Name:
                v.kind = DesignValue::Kind::Identifier;
                v.text = t.text;
                return v;
            case Token::Kind::Symbol:
                if (t.text == "[") {
                    v.kind = DesignValue::Kind::Set;
                    ReadItems(v, "]", Token::Kind::Name);
                    return v;
                }
                if (t.text == "(") {
                    v.kind = DesignValue::Kind::List;
                    ReadItems(v, ")", Token::Kind::String);
                    return v;
                }
                break;
            case Token::Kind::End:
                break;
        }
        lex_.Fail(t.line, "expected a value");
    }

    // Set items are names separated by commas; list items are strings, one or more a
    // line, without separators.
    void ReadItems(DesignValue& v, const std::string& close, Token::Kind item) {
        bool commas = item == Token::Kind::Name;
        for (;;) {
            // Only looks at the token, because one that is not the closing bracket still has to be
            // taken as a comma or an item below. An empty [] or () returns here with no items.
            const Token& t = lex_.Peek();
            if (t.kind == Token::Kind::Symbol && t.text == close) {
                lex_.Take();
                return;
            }
            // A comma is due before every item but the first. In [a, b] it is taken before b; in
            // [a,] it is taken and then Expect finds "]" where a name must stand, so a trailing
            // comma is an error.
            if (commas && !v.items.empty()) {
                ExpectSymbol(",");
            }
            v.items.push_back(Expect(item, commas ? "a name" : "a string").text);
        }
    }

    // Takes the token even when it is of the wrong kind; that does no harm, as Fail throws and
    // ends the reading.
    Token Expect(Token::Kind kind, const std::string& what) {
        Token t = lex_.Take();
        if (t.kind != kind) {
            lex_.Fail(t.line, "expected " + what);
        }
        return t;
    }

    void ExpectSymbol(const std::string& symbol) {
        Token t = lex_.Take();
        if (t.kind != Token::Kind::Symbol || t.text != symbol) {
            lex_.Fail(t.line, "expected '" + symbol + "'");
        }
    }

    Lexer lex_;
};

}  // namespace

// Looks through this object's own properties, not those of nested objects, and compares names
// exactly, case included. It does not stop at the first match, so a later assignment wins. The
// pointer leads into members and lasts only while that vector is left unchanged.
const DesignValue* DesignObject::Find(std::string_view property) const {
    const DesignValue* found = nullptr;
    for (const DesignMember& m : members) {
        const auto* p = std::get_if<DesignProperty>(&m.item);
        if (p != nullptr && p->name == property) {
            found = &p->value;
        }
    }
    return found;
}

// The pointers lead into members, so they too are void once the vector changes or the object is
// destroyed.
std::vector<const DesignObject*> DesignObject::Objects() const {
    std::vector<const DesignObject*> objects;
    for (const DesignMember& m : members) {
        if (const auto* o = std::get_if<DesignObject>(&m.item)) {
            objects.push_back(o);
        }
    }
    return objects;
}

// The Reader is a temporary that refers to the caller's text; the tree returned holds its own
// strings and doesn't depend on either.
DesignObject ReadDesignTree(const std::string& file, const std::string& text) {
    return Reader(file, text).Read();
}
