#include <cerrno>

#include "checksum/crc16.h"
#include "morvex.h"
#include "platform/os.h"

namespace {

constexpr unsigned int kBlockSize = 65536;

}  // namespace

extern "C" int UTL_CALL UtlFileCRC(const char *path, unsigned short *checksum)
{
    if (path == nullptr || checksum == nullptr)
        return 0;
    // The default translation mode decides which bytes count.
    platform::FileReader reader;
    if (!platform::OpenFileReader(path, reader))
        return 0;
    unsigned char block[kBlockSize];
    int count = platform::ReadFileBlock(reader, block, kBlockSize);
    // A directory that opened did not open as far as the caller can tell,
    // so the variable stays as it was, and so does the errno it was given.
    if (count == platform::kNoFile) {
        const int error = errno;
        platform::CloseFileReader(reader);
        errno = error;
        return 0;
    }
    *checksum = 0;
    for (; count > 0; count = platform::ReadFileBlock(reader, block, kBlockSize))
        *checksum = Crc16UpdateFast(*checksum, block, count);
    bool closed = platform::CloseFileReader(reader);
    return closed && count == 0;
}
