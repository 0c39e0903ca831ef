// platform/design: the window-design format read into a tree, in plain C++. A design is a
// text in resources/designs/:
//
//   object Form1: TForm1          the form itself, then its components, nested
//     Caption = 'Form1...'        a property: integer, 'string', Name, [set], ('list')
//     OnCreate = FormCreate       an event, bound to the form's handler of that name
//     object Memo1: TMemo         a component
//       Lines.Strings = ('Memo1')
//     end
//   end
//
// The reader checks the syntax alone; what the names mean is the loader's (Design.h)
// or the reader's own business. The first fault raises a DesignError naming the file
// and the line.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/design/DesignValue.h"

// "<file> line <n>: <what>", the form of every message about a design.
struct DesignError : std::runtime_error {
    DesignError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + " line " + std::to_string(line) + ": " + what), line(line) {}
    int line;
};

struct DesignProperty {
    std::string name;  // Caption, Font.Style, OnClick ...
    int line = 0;      // where its name stands
    DesignValue value;
};

struct DesignMember;

struct DesignObject {
    std::string name;       // Form1, Memo1 ...
    std::string className;  // TForm1, TMemo ...
    int line = 0;           // where its 'object' stands
    int endLine = 0;        // where its 'end' stands
    // Its properties and nested objects, in file order.
    std::vector<DesignMember> members;

    // The last value the object gives the property, or nullptr.
    const DesignValue* Find(std::string_view property) const;
    // Its nested objects, in file order.
    std::vector<const DesignObject*> Objects() const;
};

struct DesignMember {
    std::variant<DesignProperty, DesignObject> item;
};

// Reads the design `text`; `file` names it in messages.
DesignObject ReadDesignTree(const std::string& file, const std::string& text);
