// Standard input for UtlFileCRC, which reads files by name. Linux names
// the open descriptor itself, so a pipe is read as it comes. Windows has no
// name for it: its bytes go, as they are, into a temporary file that the
// library then reads in its own translation mode, like any file.
#include <cerrno>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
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

}  // namespace

std::string StandardInputPath()
{
    char *name = _tempnam(nullptr, "morvex");
    if (name == nullptr)
        return std::string();
    std::string path = name;
    std::free(name);
    int destination = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY,
                            _S_IREAD | _S_IWRITE);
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
