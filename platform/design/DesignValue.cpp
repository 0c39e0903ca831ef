// platform/design: readers of window-design values.
#include "platform/design/DesignValue.h"

#include <limits>

namespace {
// Converts a parsed design value to the C++ type a property wants, throwing DesignValueError when
// the kind or range does not fit. Each reader checks the kind first and leaves a mismatch to one
// shared function, which builds the message from Describe and never returns, so no reader needs a
// fallback result. Strings and items are returned by reference into the value, which must outlive
// their use.
[[noreturn]] void Wrong(const DesignValue& v, const char* wanted) {
    throw DesignValueError(std::string("expected ") + wanted + ", found " + v.Describe());
}
}  // namespace

int DesignValue::AsInt() const {
    if (kind != Kind::Integer) {
        Wrong(*this, "an integer");
    }
    // The value is held in 64 bits, so it is compared before the cast, which would otherwise
    // change a number too large for an int.
    if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max()) {
        throw DesignValueError("integer out of range: " + std::to_string(integer));
    }
    return static_cast<int>(integer);
}

// Both limits are allowed values.
int DesignValue::AsInt(int min, int max) const {
    int v = AsInt();
    if (v < min || v > max) {
        throw DesignValueError("integer out of range " + std::to_string(min) + ".." +
                               std::to_string(max) + ": " + std::to_string(v));
    }
    return v;
}

bool DesignValue::AsBool() const {
    // Only these exact spellings pass; a quoted 'True' is a String and is refused.
    if (kind == Kind::Identifier && (text == "True" || text == "False")) {
        return text == "True";
    }
    Wrong(*this, "True or False");
}

const std::string& DesignValue::AsString() const {
    if (kind != Kind::String) {
        Wrong(*this, "a quoted string");
    }
    return text;
}

const std::string& DesignValue::AsIdentifier() const {
    if (kind != Kind::Identifier) {
        Wrong(*this, "a name");
    }
    return text;
}

const std::vector<std::string>& DesignValue::AsSet() const {
    if (kind != Kind::Set) {
        Wrong(*this, "a set [..]");
    }
    return items;
}

const std::vector<std::string>& DesignValue::AsList() const {
    if (kind != Kind::List) {
        Wrong(*this, "a list (..)");
    }
    return items;
}

std::string DesignValue::Describe() const {
    switch (kind) {
        case Kind::Integer:
            return "integer " + std::to_string(integer);
        case Kind::String:
            return "string '" + text + "'";
        case Kind::Identifier:
            return "name " + text;
        case Kind::Set:
            return "a set";
        case Kind::List:
            return "a list";
    }
    return "a value";
}
