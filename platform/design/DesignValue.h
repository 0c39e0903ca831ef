// platform/design: one property value of a window design, and the readers that convert
// it into what a property takes, in plain C++. A value that does not fit throws
// DesignValueError; the design loader adds the file and line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct DesignValueError : std::runtime_error {
    // The design line the fault lies on, when it is not the line being read.
    explicit DesignValueError(const std::string& what, int line = 0)
        : std::runtime_error(what), line(line) {}
    int line;
};

struct DesignValue {
    enum class Kind { Integer, String, Identifier, Set, List };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    std::string text;                // String and Identifier
    std::vector<std::string> items;  // Set (identifiers) and List (strings)
    int line = 0;                    // where the value stands in its design

    int AsInt() const;
    // An integer within min..max.
    int AsInt(int min, int max) const;
    bool AsBool() const;
    const std::string& AsString() const;
    const std::string& AsIdentifier() const;
    const std::vector<std::string>& AsSet() const;
    const std::vector<std::string>& AsList() const;

    // An identifier out of a fixed table of names.
    template <class E>
    E AsEnum(std::initializer_list<std::pair<const char*, E>> names) const {
        return Lookup(AsIdentifier(), names);
    }

    // A set [..] whose every item is a name out of a fixed table, into a set type
    // that adds an element with << (TSet).
    template <class Set, class E = typename Set::Element>
    Set AsSetOf(std::initializer_list<std::pair<const char*, E>> names) const {
        Set set;
        for (const std::string& item : AsSet()) {
            set << Lookup(item, names);
        }
        return set;
    }

    // The value as a message shows it when it does not fit: its kind, and a single
    // value itself ("integer 8", "string 'OK'", "name alTop"); a set or a list by its
    // kind alone ("a set", "a list").
    std::string Describe() const;

  private:
    template <class E>
    static E Lookup(const std::string& name,
                    std::initializer_list<std::pair<const char*, E>> names) {
        for (const auto& [n, e] : names) {
            if (name == n) {
                return e;
            }
        }
        throw DesignValueError("unknown value '" + name + "'");
    }
};
