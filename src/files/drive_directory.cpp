#include <cerrno>
#include <cstring>

#include "morvex.h"
#include "names/path_forms.h"
#include "strings/mbstring.h"
#include "platform/os.h"

namespace {

constexpr int kLastDrive = 26;

// The letter before 'A': drive number 0 is the current drive, 1 is A:.
constexpr int kCurrentDriveLetter = '@';

// Below a share the library asks only whether an entry is there, directory
// or not: the runtime reports no status for a share root itself.
bool Exists(const char *path)
{
    return platform::EntryExists(path);
}

// True when path is there once asked for: present tells whether an entry
// already stands for it, and is asked again after a failed MakeDirectory,
// since another thread or process may have made it in between. A failure
// leaves the errno of the make, which names the cause, not that of the look
// after it, which only finds nothing there.
bool Made(const char *path, bool (*present)(const char *))
{
    if (present(path) || platform::MakeDirectory(path))
        return true;
    int cause = errno;
    if (present(path))
        return true;
    errno = cause;
    return false;
}

// Makes growing (a prefix of the target with room for one more character
// than a path) followed by each component of components, joined with '\'.
int CreateComponents(char *growing, char *components, bool (*present)(const char *))
{
    strings::TokenContext context;
    for (char *component = strings::_mbstok(components, "/\\", context); component != nullptr;
         component = strings::_mbstok(nullptr, "/\\", context)) {
        std::strcat(growing, component);
        if (!Made(growing, present))
            return 0;
        std::strcat(growing, "\\");
    }
    return 1;
}

// \\server\share, the share root as the platform names it.
void JoinShareRoot(char *root, const char *server, const char *share)
{
    std::strcpy(root, "\\\\");
    std::strcat(root, server);
    std::strcat(root, "\\");
    std::strcat(root, share);
}

bool IsDirectory(const char *path)
{
    return UtlDirectoryExists(path) != 0;
}

}  // namespace

extern "C" int UTL_CALL UtlDriveExists(const char *path)
{
    if (path == nullptr)
        return 0;
    if (IsUncPath(path)) {
        char server[kPathBufferSize], share[kPathBufferSize], shareRoot[kPathBufferSize];
        SplitUncPath(path, server, share, nullptr);
        JoinShareRoot(shareRoot, server, share);
        return Exists(shareRoot) ? 1 : 0;
    }
    char drive[strings::kMaxDrive];
    strings::_splitpath(path, drive, nullptr, nullptr, nullptr);
    if (drive[0] == '\0')
        return 1;
    strings::_mbsupr(drive);
    int number = static_cast<signed char>(drive[0]) - kCurrentDriveLetter;
    if (number < 0 || number > kLastDrive)
        return 0;
    return platform::DriveHasCurrentDirectory(number) ? 1 : 0;
}

extern "C" int UTL_CALL UtlDirectoryExists(const char *path)
{
    if (path == nullptr)
        return 0;
    if (IsUncPath(path))
        return Exists(path) ? 1 : 0;
    return platform::IsDirectory(path) ? 1 : 0;
}

extern "C" int UTL_CALL UtlDirectoryCreate(const char *path)
{
    if (!UtlDirNameValid(path))
        return 0;
    // One more than a path: the prefix carries a '\' after its last component.
    char growing[kPathBufferSize + 1];
    char components[kPathBufferSize];

    char server[kPathBufferSize], share[kPathBufferSize];
    if (SplitUncPath(path, server, share, components)) {
        JoinShareRoot(growing, server, share);
        std::strcat(growing, "\\");
        if (components[0] == '\0')
            return Exists(growing) ? 1 : 0;
        return CreateComponents(growing, components, Exists);
    }

    char drive[strings::kMaxDrive];
    strings::_splitpath(path, drive, nullptr, nullptr, nullptr);
    if (drive[0] != '\0') {
        std::strcpy(growing, drive);
        if (path[2] == '\0' || strings::IsPathSeparator(path[2]))
            std::strcat(growing, "\\");
        std::strcpy(components, path + 2);
        if (!IsDirectory(growing))
            return 0;
    } else {
        std::strcpy(growing, strings::IsPathSeparator(path[0]) ? "\\" : "");
        std::strcpy(components, path);
    }
    return CreateComponents(growing, components, IsDirectory);
}
