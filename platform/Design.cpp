// platform: the window-design reader: a lexer, a recursive reader of objects, and the
// table of the component classes a design may name.
#include "platform/Design.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <vector>

#include "platform/DesignClasses.h"
#include "platform/Exception.h"
#include "platform/Form.h"

namespace {

using Factory = TComponent* (*)(TComponent*);

// ForEachDesignClass hands the generic lambda each class as its template argument together with
// the name a design uses for it. Each call stores one maker under that name, so a name handed over
// twice would keep the later class.
std::map<std::string, Factory> MakeFactories() {
    std::map<std::string, Factory> classes;
    ForEachDesignClass([&]<class T>(const char* name) {
        // The inner lambda captures nothing, which is what lets it convert to the plain function
        // pointer Factory. The class is fixed by T, and the owner arrives only when a component is
        // made.
        classes[name] = [](TComponent* o) -> TComponent* { return new T(o); };
    });
    return classes;
}

// A component of the class a design names, or nullptr for a class it may not create.
TComponent* CreateComponent(const std::string& className, TComponent* owner) {
    // Built at the first call and kept from then on, so later lookups cost only the search.
    static const std::map<std::string, Factory> classes = MakeFactories();
    auto it = classes.find(className);
    return it == classes.end() ? nullptr : it->second(owner);
}

// The replacement texts by design file name, shared by LoadDesign and OverrideDesign. Being local
// to the function, the map exists by the first use, whichever of the two runs first.
std::map<std::string, std::string>& Overrides() {
    static std::map<std::string, std::string> overrides;
    return overrides;
}

// ---------------------------------------------------------------------------------
// Lexer

struct Token {
    // End is also the default kind, so a token that Read returns without filling in means the end
    // of the text.
    enum class Kind { Name, Integer, String, Symbol, End };
    Kind kind = Kind::End;
    std::string text;
    // Set for Integer tokens only, whose text stays empty. The other kinds carry their content in
    // text: the name, the string without its quotes, or the single symbol character.
    std::int64_t integer = 0;
    int line = 0;
};

// Cuts the text into tokens on demand with one token of lookahead. It keeps a reference to the
// text, not a copy, so the text must outlive the lexer.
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

    // Reads a token only if none is waiting, so repeated calls return the same one. The reference
    // is to next_, which the next read overwrites.
    const Token& Peek() {
        if (!peeked_) {
            next_ = Read();
            peeked_ = true;
        }
        return next_;
    }

    // Returns a copy, so the token stays valid while the caller reads on.
    Token Take() {
        Peek();
        peeked_ = false;
        return next_;
    }

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw Exception(file_ + " line " + std::to_string(line) + ": " + what);
    }

    // The line the reading position has reached. Read skips blanks before a token but not after
    // it, so right after a Take this is still the line of the token taken.
    int Line() const { return line_; }

  private:
    Token Read() {
        // The casts to unsigned char matter here and below: the text is UTF-8, and the character
        // tests are undefined for the negative values such bytes have where char is signed.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n') {
                ++line_;
            }
            ++pos_;
        }
        Token t;
        t.line = line_;
        // The position does not move at the end, so every further read gives End again.
        if (pos_ >= text_.size()) {
            t.line = lastLine_;
            return t;
        }
        char c = text_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = pos_;
            // A dot is part of a name, so "Picture.File" reaches the reader as one property name.
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                           text_[pos_] == '_' || text_[pos_] == '.')) {
                ++pos_;
            }
            t.kind = Token::Kind::Name;
            t.text = text_.substr(start, pos_ - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            std::size_t start = pos_++;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            }
            std::string digits = text_.substr(start, pos_ - start);
            // At most 12 characters, sign included, always fit in 64 bits, so the conversion below
            // cannot overflow. A minus sign without digits is refused here too.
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
                    // A doubled quote adds one quote and the string goes on; a single one ends it.
                    // So 'it''s' gives it's, and '' alone gives an empty string.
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
    Reader(TForm& form, const std::string& file, const std::string& text, const DesignBindings& b)
        : form_(form), lex_(file, text), bindings_(b) {}

    void Read() {
        Token t = lex_.Take();
        if (t.kind != Token::Kind::Name || t.text != "object") {
            lex_.Fail(t.line, "a design starts with 'object'");
        }
        ReadObject(nullptr, t.line);
        // Taken before the next token is read, because that read skips trailing blank lines and
        // moves the line on. The two checks below thus report the line of the form's 'end'.
        int endLine = lex_.Line();
        Token rest = lex_.Take();
        if (rest.kind != Token::Kind::End) {
            lex_.Fail(rest.line, "text after the form's 'end'");
        }
        // Both tables must match the design: a published field without a component, or
        // a handler bound to no event, means a name was changed on one side only.
        for (const auto& [name, assign] : bindings_.Fields()) {
            if (assigned_.count(name) == 0) {
                lex_.Fail(endLine, "no component for the published field " + name);
            }
        }
        for (const auto& [name, handler] : bindings_.Handlers()) {
            if (used_.count(name) == 0) {
                lex_.Fail(endLine, "the handler " + name + " is bound to no event");
            }
        }
    }

  private:
    // Reads one object after its 'object' keyword; `parent` is null for the form.
    void ReadObject(TComponent* parent, int line) {
        Token name = Expect(Token::Kind::Name, "a component name");
        ExpectSymbol(":");
        Token cls = Expect(Token::Kind::Name, "a class name");
        TComponent* component = nullptr;
        // The outermost object creates nothing: its class must be the one the bindings are for,
        // and its properties go to the form passed in. It needs no published field.
        if (parent == nullptr) {
            if (cls.text != bindings_.FormClass()) {
                lex_.Fail(line, "the form is a " + bindings_.FormClass() + ", not a " + cls.text);
            }
            component = &form_;
        } else {
            // The form is the owner at every depth of nesting; the enclosing object receives the
            // component only through AdoptChild.
            component = CreateComponent(cls.text, &form_);
            if (component == nullptr) {
                lex_.Fail(line, "unknown class " + cls.text);
            }
            auto field = bindings_.Fields().find(name.text);
            if (field == bindings_.Fields().end()) {
                lex_.Fail(line, "no published field " + name.text + " in " + bindings_.FormClass());
            }
            // The binding stores the component in the form's field and answers false when the
            // field cannot take it, which stops the load.
            if (!field->second(component)) {
                lex_.Fail(line, "field " + name.text + " cannot hold a " + cls.text);
            }
            assigned_.insert(name.text);
            if (!parent->AdoptChild(component)) {
                lex_.Fail(line, parent->Name() + " cannot hold a " + cls.text);
            }
        }
        component->SetName(name.text);
        // Properties and nested objects may be mixed, and each is applied as soon as it is read,
        // so their order in the design is the order of the calls. 'object' and 'end' are tested
        // first and can therefore not be property names.
        for (;;) {
            Token t = lex_.Take();
            if (t.kind == Token::Kind::End) {
                lex_.Fail(line, "object " + name.text + " has no 'end'");
            }
            if (t.kind != Token::Kind::Name) {
                lex_.Fail(t.line, "expected a property name, 'object' or 'end'");
            }
            if (t.text == "end") {
                break;
            }
            if (t.text == "object") {
                ReadObject(component, t.line);
                continue;
            }
            ExpectSymbol("=");
            DesignValue value = ReadValue();
            Assign(component, cls.text, t, value);
        }
        // Runs after all properties and nested objects of this one, so children are loaded before
        // their parent. An error that carries no line is reported at the object's first line.
        try {
            component->Loaded();
        } catch (const DesignValueError& e) {
            lex_.Fail(e.line != 0 ? e.line : line, e.what());
        }
    }

    void Assign(TComponent* component, const std::string& cls, const Token& prop,
                const DesignValue& value) {
        try {
            // The prefix alone decides: a name starting with "On" is bound as an event and never
            // reaches SetProperty. The Exception that Fail throws passes the catch below, which
            // only adds the line and property name to a DesignValueError.
            if (prop.text.starts_with("On")) {
                auto handler = bindings_.Handlers().find(value.AsIdentifier());
                if (handler == bindings_.Handlers().end()) {
                    lex_.Fail(prop.line,
                              "no handler " + value.text + " in " + bindings_.FormClass());
                }
                if (!component->SetEvent(prop.text, handler->second)) {
                    lex_.Fail(prop.line, "unknown event " + prop.text + " of " + cls);
                }
                // Noted only once the event has accepted the handler. One handler may serve
                // several events.
                used_.insert(handler->first);
            } else if (!component->SetProperty(prop.text, value)) {
                lex_.Fail(prop.line, "unknown property " + prop.text + " of " + cls);
            }
        } catch (const DesignValueError& e) {
            lex_.Fail(prop.line, prop.text + ": " + e.what());
        }
    }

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
            // This refers to the lexer's own token, so it must not be used after the calls below
            // have read on. At the end of the text, Expect fails and ends the loop.
            const Token& t = lex_.Peek();
            if (t.kind == Token::Kind::Symbol && t.text == close) {
                lex_.Take();
                return;
            }
            // A comma is due before each name but the first. "[]" is an empty set, while "[a,]"
            // fails: after the comma a name is expected and "]" comes.
            if (commas && !v.items.empty()) {
                ExpectSymbol(",");
            }
            v.items.push_back(Expect(item, commas ? "a name" : "a string").text);
        }
    }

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

    TForm& form_;
    Lexer lex_;
    const DesignBindings& bindings_;
    // Names of the components stored in fields and of the handlers bound so far; Read compares
    // both sets with the bindings at the end.
    std::set<std::string> assigned_;
    std::set<std::string> used_;
};

}  // namespace

// Works directly on the form: when an Exception ends the load, what was set before it stays set.
void LoadDesignText(TForm& form, const std::string& file, const std::string& text,
                    const DesignBindings& bindings) {
    Reader(form, file, text, bindings).Read();
}

// A replacement text given to OverrideDesign for the same file name wins, and the resource is then
// not opened.
void LoadDesign(TForm& form, const std::string& file, const DesignBindings& bindings) {
    auto it = Overrides().find(file);
    if (it != Overrides().end()) {
        LoadDesignText(form, file, it->second, bindings);
        return;
    }
    QFile f(":/designs/" + QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly)) {
        throw Exception("cannot read the window design " + file);
    }
    QByteArray data = f.readAll();
    LoadDesignText(form, file, data.toStdString(), bindings);
}

// Without a text the replacement is removed, and LoadDesign reads the resource again; removing one
// that was never set does nothing. An empty text still counts as a replacement.
void OverrideDesign(const std::string& file, std::optional<std::string> text) {
    if (text) {
        Overrides()[file] = *text;
    } else {
        Overrides().erase(file);
    }
}
