// platform/kit: a set of flags, as small as the enum it is made of.
#pragma once

#include <cstdint>
#include <initializer_list>

// Keeps a set of enum values as bits of one 32-bit word, so adding a present element or removing
// an absent one changes nothing, and equality compares the words.
template <class E>
class TSet {
  public:
    using Element = E;
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items) {
            bits_ |= Bit(e);
        }
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr TSet& operator<<(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& operator>>(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    friend constexpr bool operator==(TSet, TSet) = default;

  private:
    // An enumerator's value is its bit position, so 3 gives 8; values must stay within 0 to 31.
    static constexpr std::uint32_t Bit(E e) { return 1u << static_cast<unsigned>(e); }
    std::uint32_t bits_ = 0;
};
