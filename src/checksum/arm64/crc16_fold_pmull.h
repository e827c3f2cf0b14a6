// Carry-less multiplication folding on arm64 (PMULL of the cryptography
// extension).
#pragma once

#include <cstdint>

std::uint16_t Crc16UpdateFoldPmull(std::uint16_t crc, const void *bytes, std::int32_t count);
