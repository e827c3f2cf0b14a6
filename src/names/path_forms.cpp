/*
 * Recognises rooted paths and cuts them into parts by their text alone. SplitUncPath accepts just
 * what IsUncPath accepts, and that check's length limit is what lets the parts fit path buffers.
 * GetRootPath makes its own test instead: it takes only '\' as a separator and asks for nothing
 * after the share. Results go to the caller's buffers, and no state is kept between calls.
 */
#include "names/path_forms.h"

#include <cstring>

#include "strings/mbstring.h"

namespace {

bool EndsComponent(char c)
{
    return c == '\0' || strings::IsPathSeparator(c);
}

// True when text has more than limit bytes; looks at no more than limit + 1.
bool LongerThan(const char *text, std::size_t limit)
{
    for (std::size_t i = 0; i <= limit; ++i)
        if (text[i] == '\0')
            return false;
    return true;
}

void CopyToken(char *out, const char *token)
{
    if (out != nullptr)
        std::strcpy(out, token != nullptr ? token : "");
}

}  // namespace

int IsUncPath(const char *path)
{
    if (path == nullptr || LongerThan(path, kMaxPath))
        return 0;
    if (strings::_mbsnicmp(path, "\\\\", 2) != 0)
        return 0;
    const char *p = path + 2;
    // Server, then share: each one or more bytes ended by a single separator.
    for (int name = 0; name < 2; ++name) {
        if (EndsComponent(*p))
            return 0;
        while (!EndsComponent(*p))
            ++p;
        if (*p == '\0')
            return 0;
        ++p;
    }
    return EndsComponent(*p) ? 0 : 1;
}

int SplitUncPath(const char *path, char *server, char *share, char *rest)
{
    if (!IsUncPath(path))
        return 0;
    char copy[kPathBufferSize];
    // The tokenizer cuts up the text it walks, so it gets a copy; IsUncPath has already held the
    // length to kMaxPath.
    std::strcpy(copy, path);
    strings::TokenContext context;
    const char *token = strings::_mbstok(copy, "/\\", context);
    CopyToken(server, token);
    if (token != nullptr)
        token = strings::_mbstok(nullptr, "/\\", context);
    CopyToken(share, token);
    if (rest == nullptr)
        return 1;
    rest[0] = '\0';
    if (token != nullptr)
        token = strings::_mbstok(nullptr, "/\\", context);
    while (token != nullptr) {
        std::strcat(rest, token);
        token = strings::_mbstok(nullptr, "/\\", context);
        if (token != nullptr)
            std::strcat(rest, "\\");
    }
    return 1;
}

int GetRootPath(const char *path, char *root)
{
    if (path == nullptr || root == nullptr)
        return 0;
    if (path[0] == '\\' && path[1] == '\\') {
        const char *afterServer = strings::_mbschr(path + 2, '\\');
        if (afterServer == nullptr || afterServer[1] == '\0')
            return 0;
        const char *afterShare = strings::_mbschr(afterServer + 1, '\\');
        if (afterShare != nullptr) {
            // The 1 added keeps the closing backslash: in \\s\h\x it stands at offset 5, so six
            // bytes are copied.
            std::size_t length = static_cast<std::size_t>(afterShare - path) + 1;
            if (length > kMaxPath)
                return 0;
            strings::_mbsnbcpy(root, path, length);
            root[length] = '\0';
            return 1;
        }
        // No separator after the share: the whole path is the root, closed
        // with the backslash the volume services expect.
        if (LongerThan(path, kMaxPath - 1))
            return 0;
        // The limit above is one byte short of kMaxPath to leave room for this backslash.
        std::strcpy(root, path);
        std::strcat(root, "\\");
        return 1;
    }
    // A drive without a backslash after the colon, as in X:dir or X:/dir, yields the empty root.
    if (path[0] != '\0' && path[0] != '\\' && path[1] == ':' && path[2] == '\\') {
        strings::_mbsnbcpy(root, path, 3);
        root[3] = '\0';
        return 1;
    }
    root[0] = '\0';
    return 1;
}
