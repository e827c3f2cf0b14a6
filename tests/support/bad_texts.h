// Texts that a careless caller might pass: every length from 0 to 70,000
// bytes that matters to a buffer of the library's (around 32, 255, 260, 289,
// 16, 65,536), every byte value, and prefixes that lead each export down
// its longer paths (UNC, drive, number, option, quote and block forms).
#pragma once

#include <string>
#include <vector>

namespace support {

struct BadText {
    std::string bytes;
    std::string label;
};

const std::vector<BadText> &BadTexts();

}  // namespace support
