/*
 * Sets the library's default mode and puts back what the setter returned, and models text-mode
 * reading on a string.
 */
#include "support/file_mode.h"

#include "morvex.h"

namespace support {

DefaultFileMode::DefaultFileMode(int mode) : previous_(UtlSetDefaultFileMode(mode)) {}

DefaultFileMode::~DefaultFileMode()
{
    UtlSetDefaultFileMode(previous_);
}

std::string Translated(const std::string &bytes)
{
    std::string out;
    // Only a CR directly before an LF goes: "a\r\r\nb" becomes "a\r\nb".
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            out += bytes[i];
    return out;
}

}  // namespace support
