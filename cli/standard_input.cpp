// Standard input for UtlFileCRC, which reads files by name. Linux names
// the open descriptor itself, so a pipe is read as it comes. Windows has no
// name for it: its bytes go, as they are, into a temporary file that the
// library then reads in its own translation mode, like any file.
#include <cerrno>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#else
#include <fcntl.h>
#endif

#include "cli.h"

namespace cli {

#ifdef _WIN32

namespace {

bool CopyStandardInput(int destination)
{
    static char block[65536];
    int got;
    _setmode(0, _O_BINARY);
    while ((got = _read(0, block, sizeof block)) > 0)
        if (_write(destination, block, got) != got)
            return false;
    return got == 0;
}

// A name of the tool's own in the temporary folder: the process id keeps
// it apart from every other run, and the count passes over a file that a
// run of an earlier process of that id left behind. A name chosen by the
// runtime is not reserved: runs started at once were handed the same one.
int CreateTemporary(std::string *path)
{
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) {
        errno = ENOENT;
        return -1;
    }
    for (unsigned count = 0; count < 100; ++count) {
        char name[MAX_PATH + 40];
        int written = std::snprintf(name, sizeof name, "%smorvex-%lu-%u.tmp", folder,
                                    (unsigned long)GetCurrentProcessId(), count);
        if (written < 0 || static_cast<std::size_t>(written) >= sizeof name) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int file = _open(name, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (file >= 0 || errno != EEXIST) {
            *path = name;
            return file;
        }
    }
    return -1;
}

}  // namespace

std::string StandardInputPath()
{
    std::string path;
    int destination = CreateTemporary(&path);
    if (destination < 0)
        return std::string();
    bool copied = CopyStandardInput(destination);
    int error = errno;
    if (_close(destination) != 0 && copied) {
        copied = false;
        error = errno;
    }
    if (!copied) {
        _unlink(path.c_str());
        errno = error;
        return std::string();
    }
    return path;
}

void ReleaseStandardInput(const std::string &path)
{
    _unlink(path.c_str());
}

#else

std::string StandardInputPath()
{
    // /dev/stdin of a closed descriptor would say "No such file"; the
    // descriptor's own answer is the cause.
    if (fcntl(0, F_GETFD) < 0)
        return std::string();
    return "/dev/stdin";
}

void ReleaseStandardInput(const std::string &)
{
}

#endif

}  // namespace cli
