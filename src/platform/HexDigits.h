#pragma once
#include <array>
#include <cstdint>

// Hexadecimal digits of the cipher texts, both ways.
namespace HexDigits {
namespace detail {
constexpr std::array<int8_t, 256> makeValueTable()
{
    std::array<int8_t, 256> t {};
    for (auto &v : t)
        v = -1;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = int8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        t[c] = int8_t(c - 'A' + 10);
        t[c + ('a' - 'A')] = int8_t(c - 'A' + 10);
    }
    return t;
}
}

// The value of the digit of each byte (either case), or -1 for a byte that is not a digit.
inline constexpr std::array<int8_t, 256> Value = detail::makeValueTable();
// The upper-case digit of each value 0 to 15.
inline constexpr char Upper[] = "0123456789ABCDEF";
}
