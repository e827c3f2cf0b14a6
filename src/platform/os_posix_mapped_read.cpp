// Spans of a file for the checksum on Linux. A large regular file is handed
// out from a mapping of it, piece by piece, which spares the copy that every
// read makes: in binary mode a piece goes to the caller as it lies, in text
// mode the translation copies it into the caller's buffer in the read's
// place. Everything else, and whatever the mapping cannot be trusted with,
// is read. The first block is always read, so a small file costs no more
// than its reads.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "os.h"
#include "posix_mapping_guard.h"
#include "text_mode.h"

namespace {

using Mapping = platform::FileReader::Mapping;

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;

// Mapped a piece at a time: each costs a few system calls, and a piece
// this long is still in the cache when it is summed.
constexpr std::int64_t kPiece = 1 << 20;
// Below this much past the first block the reads are as fast.
constexpr std::int64_t kMappedAtLeast = 1 << 20;

// From where the first block left the file, and only as far as fstat
// showed. A text that a Ctrl-Z ended, or whose first block read a byte
// ahead, stays with the reads.
void ConsiderMapping(platform::FileReader &reader)
{
    if (reader.ended || reader.pending >= 0)
        return;
    const off_t at = lseek(reader.descriptor, 0, SEEK_CUR);
    struct stat status;
    if (at <= 0 || fstat(reader.descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size - at < kMappedAtLeast)
        return;
    reader.mapping.next = at;
    reader.mapping.end = status.st_size;
}

// Reads go on where the mapping stopped: new bytes where the file has grown
// since, the end where it has not, the bytes as they are now where a piece
// was cut short.
platform::FileSpan ReadOnFromMapping(platform::FileReader &reader, unsigned char *buffer,
                                     unsigned int size)
{
    const std::int64_t from = reader.mapping.next;
    reader.mapping.next = -1;
    reader.mapping.end = 0;
    if (lseek(reader.descriptor, from, SEEK_SET) < 0)
        return platform::FileSpan{buffer, -1};
    return platform::FileSpan{buffer, platform::ReadFileBlock(reader, buffer, size)};
}

// The watch ends first: once unmapped, the range may be another's. True
// when the file was cut short under the piece; the reads then start again
// where the part of the piece not yet counted starts.
bool ReleasePiece(Mapping &mapping, std::size_t counted)
{
    const bool cut = platform::EndWatch(mapping.guard);
    munmap(const_cast<unsigned char *>(mapping.piece), mapping.length);
    mapping.piece = nullptr;
    mapping.next += static_cast<std::int64_t>(cut ? mapping.used : counted);
    if (cut)
        mapping.end = mapping.next;
    return !cut;
}

// A piece starts on the page that holds the next byte.
bool MapPiece(platform::FileReader &reader)
{
    Mapping &mapping = reader.mapping;
    const std::int64_t offset = mapping.next & ~static_cast<std::int64_t>(sysconf(_SC_PAGESIZE) - 1);
    const auto length = static_cast<std::size_t>(std::min(kPiece, mapping.end - offset));
    void *piece = mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, reader.descriptor,
                       offset);
    if (piece == MAP_FAILED)
        return false;
    int watch = platform::WatchMapping(piece, length);
    if (watch < 0) {
        munmap(piece, length);
        return false;
    }
    mapping = Mapping{offset, mapping.end, static_cast<const unsigned char *>(piece), length,
                      static_cast<std::size_t>(mapping.next - offset), watch};
    return true;
}

// The byte after a piece, for a CR that ends it; -1 where the file ends
// there, -2 when the read fails.
int ByteAfterPiece(const platform::FileReader &reader)
{
    unsigned char next;
    const ssize_t got = pread(reader.descriptor, &next, 1,
                              reader.mapping.next + static_cast<std::int64_t>(reader.mapping.length));
    return got < 0 ? -2 : got == 0 ? -1 : next;
}

// The next part of the piece, translated into buffer. A CR that ends the
// part meets the byte after it, as the reads do: an LF makes the pair one LF,
// anything else stays for the next span.
platform::FileSpan TranslatePiece(platform::FileReader &reader, unsigned char *buffer,
                                  unsigned int size)
{
    Mapping &mapping = reader.mapping;
    const unsigned char *from = mapping.piece + mapping.used;
    const std::size_t left = mapping.length - mapping.used;
    const std::size_t taken = std::min<std::size_t>(size, left);
    std::size_t out =
        platform::CopyDroppingCrBeforeLf(from, taken, buffer, platform::TextModeWidth(), reader.ended);
    std::size_t used = taken;
    int after = -1;
    if (!reader.ended && out > 0 && buffer[out - 1] == kCr)
        after = taken < left ? from[taken] : ByteAfterPiece(reader);
    if (platform::WatchHit(mapping.guard)) {
        reader.ended = false;
        ReleasePiece(mapping, mapping.used);
        return ReadOnFromMapping(reader, buffer, size);
    }
    if (after == -2)
        return platform::FileSpan{buffer, -1};
    if (after == kLf) {
        buffer[out - 1] = kLf;
        ++used;
    }
    mapping.used += used;
    if (mapping.used >= mapping.length)
        ReleasePiece(mapping, mapping.used);
    return platform::FileSpan{buffer, static_cast<int>(out)};
}

platform::FileSpan NextPiece(platform::FileReader &reader, unsigned char *buffer,
                             unsigned int size)
{
    Mapping &mapping = reader.mapping;
    if (reader.ended)
        return platform::FileSpan{buffer, 0};
    if (mapping.piece == nullptr &&
        (mapping.next >= mapping.end || !platform::MappingGuardInForce() || !MapPiece(reader)))
        return ReadOnFromMapping(reader, buffer, size);
    if (reader.text)
        return TranslatePiece(reader, buffer, size);
    return platform::FileSpan{mapping.piece + mapping.used,
                              static_cast<int>(mapping.length - mapping.used)};
}

}  // namespace

namespace platform {

FileSpan NextFileSpan(FileReader &reader, unsigned char *buffer, unsigned int size)
{
    if (reader.mapping.end > 0)
        return NextPiece(reader, buffer, size);
    const bool first = reader.mapping.next == 0;
    int count = ReadFileBlock(reader, buffer, size);
    // A small file shows itself in its first read, which costs nothing more.
    if (first) {
        reader.mapping.next = -1;
        if (count > 0 && static_cast<unsigned int>(count) > size / 2)
            ConsiderMapping(reader);
    }
    return FileSpan{buffer, count};
}

// A translated span lies in the caller's buffer and stays as it is.
bool SpanKept(FileReader &reader)
{
    if (reader.mapping.piece == nullptr || reader.text)
        return true;
    return ReleasePiece(reader.mapping, reader.mapping.length);
}

bool CloseFileReader(FileReader &reader)
{
    if (reader.mapping.piece != nullptr)
        ReleasePiece(reader.mapping, 0);
    return ::close(reader.descriptor) == 0;
}

}  // namespace platform
