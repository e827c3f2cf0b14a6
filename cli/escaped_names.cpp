// File names in checksum lines, escaped as sha1sum escapes them so that a
// name with a line break cannot forge a second line. Only such names are
// escaped: a Windows path keeps its backslashes as they are.
#include <cstring>
#include <string>

#include "cli.h"

namespace cli {

bool NeedsEscape(const char *name)
{
    return std::strpbrk(name, "\n\r") != nullptr;
}

std::string Escaped(const char *name)
{
    std::string escaped;
    for (const char *c = name; *c != '\0'; ++c) {
        if (*c == '\\')
            escaped += "\\\\";
        else if (*c == '\n')
            escaped += "\\n";
        else if (*c == '\r')
            escaped += "\\r";
        else
            escaped += *c;
    }
    return escaped;
}

bool Unescape(const std::string &escaped, std::string *name)
{
    name->clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            *name += escaped[i];
            continue;
        }
        if (++i == escaped.size())
            return false;
        if (escaped[i] == '\\')
            *name += '\\';
        else if (escaped[i] == 'n')
            *name += '\n';
        else if (escaped[i] == 'r')
            *name += '\r';
        else
            return false;
    }
    return true;
}

}  // namespace cli
