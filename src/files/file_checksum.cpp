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
    // No mode flag: the runtime's default translation decides which bytes count.
    int descriptor = platform::_open(path, 0);
    if (descriptor < 0)
        return 0;
    *checksum = 0;
    unsigned char block[kBlockSize];
    int count;
    while ((count = platform::_read(descriptor, block, kBlockSize)) > 0)
        *checksum = Crc16UpdateFast(*checksum, block, count);
    int closed = platform::_close(descriptor);
    return closed >= 0 && count == 0;
}
