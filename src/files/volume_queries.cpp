#include <cstdint>

#include "morvex.h"
#include "names/path_forms.h"
#include "platform/os.h"

namespace {

constexpr unsigned int kShortNameLength = 12;  // 8.3: eight, a dot, three

unsigned int Saturated(std::uint64_t bytes)
{
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(bytes);
}

}  // namespace

extern "C" int UTL_CALL UtlLongFilenameSupported(const char *path)
{
    char root[kPathBufferSize] = "";
    if (path != nullptr && !GetRootPath(path, root))
        return 0;
    std::optional<unsigned int> longest = platform::LongestNameComponent(path, root);
    if (!longest)
        return 0;
    // Without a root of its own the path is taken to lie on the current
    // directory's volume, and there a length of 12 already counts.
    bool ownRoot = root[0] != '\0';
    return *longest > (ownRoot ? kShortNameLength : kShortNameLength - 1);
}

extern "C" unsigned int UTL_CALL UtlGetDiskFreeSpace(const char *path)
{
    char root[kPathBufferSize];
    bool rooted = path != nullptr && GetRootPath(path, root);
    std::optional<std::uint64_t> bytes =
        platform::VolumeFreeBytes(path, rooted ? root : nullptr);
    return bytes ? Saturated(*bytes) : 0;
}
