// Lookup tables of the CRC-16, built by the compiler. Table 0 is the classic
// byte table: entry i is the register that byte i leaves behind from a zero
// register. Table k holds the same for byte i followed by k zero bytes, which
// is what lets one step consume several bytes at once.
#pragma once

#include <array>
#include <cstdint>

template <int Count>
constexpr std::array<std::array<std::uint16_t, 256>, Count> MakeCrc16Tables()
{
    std::array<std::array<std::uint16_t, 256>, Count> tables{};
    for (unsigned int i = 0; i < 256; ++i) {
        unsigned int reg = i;
        for (int step = 0; step < 8; ++step)
            reg = (reg & 1) ? (reg >> 1) ^ 0xA001 : reg >> 1;
        tables[0][i] = static_cast<std::uint16_t>(reg);
    }
    for (int k = 1; k < Count; ++k)
        for (unsigned int i = 0; i < 256; ++i) {
            unsigned int prev = tables[k - 1][i];
            tables[k][i] = static_cast<std::uint16_t>(tables[0][prev & 0xFF] ^ (prev >> 8));
        }
    return tables;
}
