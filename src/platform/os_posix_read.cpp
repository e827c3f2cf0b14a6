// Reading files with the runtime's translation modes on Linux. As on the
// Windows runtime, a file opened without a mode flag reads in the process's
// default mode, and that starts as text mode: CR LF arrives as LF, a lone CR
// stays, and the first Ctrl-Z (0x1A) ends the data. A descriptor needs
// nothing beside the system's own: its mode travels in its value, a CR that
// ends a block looks at the next byte and puts it back when it is no LF, and
// a Ctrl-Z moves the file to its end so that every later read finds nothing.
#include <emmintrin.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>

#include "os.h"
#include "posix_path.h"

namespace {

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kCtrlZ = 0x1A;

constinit std::atomic<int> defaultMode{UTL_O_TEXT};

// Set in descriptors that read binary; the system's own stay far below it.
constexpr int kBinaryDescriptor = 1 << 30;

int SystemDescriptor(int descriptor)
{
    return descriptor & ~kBinaryDescriptor;
}

ssize_t ReadSome(int fd, void *buffer, std::size_t count)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, count);
    while (got < 0 && errno == EINTR);
    return got;
}

__m128i Load(const unsigned char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// Mask k keeps the bytes below position k.
struct KeepMasks {
    alignas(16) unsigned char bytes[17][16];
};

constexpr KeepMasks MakeKeepMasks()
{
    KeepMasks masks{};
    for (int k = 0; k <= 16; ++k)
        for (int j = 0; j < 16; ++j)
            masks.bytes[k][j] = j < k ? 0xFF : 0x00;
    return masks;
}

constexpr KeepMasks kKeep = MakeKeepMasks();

// The 16 bytes with the byte at position k taken out: those above it move
// down one place, from `above`, which holds the bytes one place further on.
__m128i WithoutByte(__m128i bytes, __m128i above, unsigned int k)
{
    __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i *>(kKeep.bytes[k]));
    return _mm_or_si128(_mm_and_si128(keep, bytes), _mm_andnot_si128(keep, above));
}

// Translates the n bytes just read in place and returns how many remain.
// Each 16 bytes are compacted in a register and stored whole where the
// output has got to; as the output never runs ahead of the input, a store
// only covers bytes that are already loaded.
int TranslateText(int fd, unsigned char *p, std::size_t n)
{
    const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
    const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
    const __m128i ctrlZ = _mm_set1_epi8(static_cast<char>(kCtrlZ));
    std::size_t i = 0, out = 0;
    for (; i + 17 <= n; i += 16) {
        __m128i bytes = Load(p + i), next = Load(p + i + 1);
        auto pairs = static_cast<unsigned int>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(next, lf))));
        auto stops = static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ctrlZ)));
        if ((stops | (pairs & (pairs - 1))) == 0) {
            // At most one CR LF, the common case, without a branch.
            auto k = static_cast<unsigned int>(__builtin_ctz(pairs | 0x10000));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + out), WithoutByte(bytes, next, k));
            out += 16 - (pairs != 0);
            continue;
        }
        if (stops != 0)
            break;
        // Several: the highest first, so that the lower ones stay in place.
        unsigned int removed = 0;
        for (; pairs != 0; ++removed) {
            auto k = static_cast<unsigned int>(31 - __builtin_clz(pairs));
            bytes = WithoutByte(bytes, _mm_srli_si128(bytes, 1), k);
            pairs &= ~(1u << k);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p + out), bytes);
        out += 16 - removed;
    }
    bool ended = false;
    for (; i < n; ++i) {
        unsigned char byte = p[i];
        if (byte == kCtrlZ) {
            ended = true;
            break;
        }
        if (byte == kCr && i + 1 < n && p[i + 1] == kLf)
            continue;
        p[out++] = byte;
    }
    if (ended) {
        ::lseek(fd, 0, SEEK_END);
    } else if (p[out - 1] == kCr) {
        // The block's last byte; its partner, if any, starts the next block.
        unsigned char next;
        if (ReadSome(fd, &next, 1) == 1) {
            if (next == kLf)
                p[out - 1] = kLf;
            else
                ::lseek(fd, -1, SEEK_CUR);
        }
    }
    return static_cast<int>(out);
}

}  // namespace

namespace platform {

// Read-only, as the library opens files for nothing else; a mode flag
// overrides the default. A directory cannot be opened, as on Windows.
int _open(const char *path, int flags)
{
    int mode = flags & (UTL_O_TEXT | UTL_O_BINARY);
    if (flags != mode || mode == (UTL_O_TEXT | UTL_O_BINARY)) {
        errno = EINVAL;
        return -1;
    }
    char posix[kPosixPathSize];
    if (!ToPosixPath(path, posix))
        return -1;
    int fd = ::open(posix, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status;
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if (mode == 0)
        mode = defaultMode.load(std::memory_order_relaxed);
    return mode == UTL_O_BINARY ? fd | kBinaryDescriptor : fd;
}

int _read(int descriptor, void *buffer, unsigned int count)
{
    int fd = SystemDescriptor(descriptor);
    ssize_t got = ReadSome(fd, buffer, count > INT_MAX ? INT_MAX : count);
    if (got <= 0 || (descriptor & kBinaryDescriptor) != 0)
        return static_cast<int>(got);
    return TranslateText(fd, static_cast<unsigned char *>(buffer), static_cast<std::size_t>(got));
}

int _close(int descriptor)
{
    return ::close(SystemDescriptor(descriptor));
}

}  // namespace platform

extern "C" int UTL_CALL UtlSetDefaultFileMode(int mode)
{
    if (mode != UTL_O_TEXT && mode != UTL_O_BINARY)
        return -1;
    return defaultMode.exchange(mode);
}
