// Spans of a file for the checksum on Linux. A large regular file read in
// binary mode is handed out from a mapping of it, piece by piece, which
// spares the copy that every read makes; everything else, and whatever the
// mapping cannot be trusted with, is read. The first block is always read,
// so a small file costs no more than its reads.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "os.h"
#include "posix_mapping_guard.h"

namespace {

// Mapped a piece at a time: each costs a few system calls, and a piece
// this long is still in the cache when it is summed.
constexpr std::int64_t kPiece = 1 << 20;
// Below this much past the first block the reads are as fast.
constexpr std::int64_t kMappedAtLeast = 1 << 20;

// Maps only what fstat showed, from the end of the first block on, which
// must be where a page starts.
void ConsiderMapping(platform::FileReader &reader, int firstCount)
{
    platform::FileReader::Mapping &mapping = reader.mapping;
    struct stat status;
    if (reader.text || firstCount % sysconf(_SC_PAGESIZE) != 0 ||
        fstat(reader.descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size - firstCount < kMappedAtLeast)
        return;
    mapping.next = firstCount;
    mapping.end = status.st_size;
}

// Reads go on where the mapped pieces stopped: new bytes where the file has
// grown since, the end where it has not, the bytes as they are now where a
// piece was cut short.
platform::FileSpan ReadOnFromMapping(platform::FileReader &reader, unsigned char *buffer,
                                     unsigned int size)
{
    platform::FileReader::Mapping &mapping = reader.mapping;
    const std::int64_t from = mapping.next;
    mapping.next = -1;
    mapping.end = 0;
    if (lseek(reader.descriptor, from, SEEK_SET) < 0)
        return platform::FileSpan{buffer, -1};
    return platform::FileSpan{buffer, platform::ReadFileBlock(reader, buffer, size)};
}

platform::FileSpan NextPiece(platform::FileReader &reader, unsigned char *buffer,
                             unsigned int size)
{
    platform::FileReader::Mapping &mapping = reader.mapping;
    if (mapping.next >= mapping.end || !platform::MappingGuardInForce())
        return ReadOnFromMapping(reader, buffer, size);
    const auto length = static_cast<std::size_t>(std::min(kPiece, mapping.end - mapping.next));
    void *piece = mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, reader.descriptor,
                       mapping.next);
    if (piece == MAP_FAILED)
        return ReadOnFromMapping(reader, buffer, size);
    int watch = platform::WatchMapping(piece, length);
    if (watch < 0) {
        munmap(piece, length);
        return ReadOnFromMapping(reader, buffer, size);
    }
    mapping.piece = static_cast<const unsigned char *>(piece);
    mapping.length = length;
    mapping.guard = watch;
    return platform::FileSpan{mapping.piece, static_cast<int>(length)};
}

}  // namespace

namespace platform {

FileSpan NextFileSpan(FileReader &reader, unsigned char *buffer, unsigned int size)
{
    if (reader.mapping.end > 0)
        return NextPiece(reader, buffer, size);
    const bool first = reader.mapping.next == 0;
    int count = ReadFileBlock(reader, buffer, size);
    if (first) {
        reader.mapping.next = -1;
        if (count > 0 && static_cast<unsigned int>(count) == size)
            ConsiderMapping(reader, count);
    }
    return FileSpan{buffer, count};
}

bool SpanKept(FileReader &reader)
{
    FileReader::Mapping &mapping = reader.mapping;
    if (mapping.piece == nullptr)
        return true;
    // The watch ends first: once unmapped, the range may be another's.
    const bool cut = EndWatch(mapping.guard);
    munmap(const_cast<unsigned char *>(mapping.piece), mapping.length);
    mapping.piece = nullptr;
    if (cut) {
        mapping.end = mapping.next;
        return false;
    }
    mapping.next += static_cast<std::int64_t>(mapping.length);
    return true;
}

}  // namespace platform
