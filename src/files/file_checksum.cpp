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
    *checksum = 0;
    unsigned char block[kBlockSize];
    int count;
    while ((count = platform::ReadFileBlock(reader, block, kBlockSize)) > 0)
        *checksum = Crc16UpdateFast(*checksum, block, count);
    bool closed = platform::CloseFileReader(reader);
    return closed && count == 0;
}
