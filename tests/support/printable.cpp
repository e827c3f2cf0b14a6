/*
 * Copies a text byte by byte, keeping 0x20 to 0x7E and turning the rest into hex escapes; a tab
 * gives \x09.
 */
#include "support/printable.h"

#include <cstdio>

namespace support {

std::string Printable(const std::string &text)
{
    std::string shown;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    return shown;
}

}  // namespace support
