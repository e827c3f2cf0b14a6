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
    platform::FileSpan span;
    while ((span = platform::NextFileSpan(reader, block, kBlockSize)).count > 0) {
        std::uint16_t sum = Crc16UpdateFast(*checksum, span.bytes, span.count);
        // A file cut short under the span hands those bytes out again as
        // they are now, as a read racing the cut would have seen them.
        if (platform::SpanKept(reader))
            *checksum = sum;
    }
    bool closed = platform::CloseFileReader(reader);
    return closed && span.count == 0;
}
