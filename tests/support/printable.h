// A text as a failure message can show it: bytes outside printable ASCII
// become \xNN, so blanks and high bytes stay visible.
#pragma once

#include <string>

namespace support {

std::string Printable(const std::string &text);

}  // namespace support
