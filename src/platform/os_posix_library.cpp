// Loading by name on Linux. The one library that the Part code loads is the
// kernel library, for entry points that older systems lack; here it is a
// handle to the few entry points of os_posix_kernel32.h.
#include <cerrno>
#include <cstring>
#include <strings.h>

#include "os.h"
#include "os_posix_kernel32.h"

namespace {

// Its address is the handle.
char kernelLibrary;

bool IsKernelLibraryName(const char *name)
{
    return strcasecmp(name, "KERNEL32.DLL") == 0 || strcasecmp(name, "KERNEL32") == 0;
}

}  // namespace

namespace platform {

void *LoadLibraryA(const char *name)
{
    if (name == nullptr || !IsKernelLibraryName(name)) {
        errno = ENOENT;
        return nullptr;
    }
    return &kernelLibrary;
}

void *GetProcAddress(void *module, const char *name)
{
    struct Entry {
        const char *name;
        void *address;
    };
    const Entry entries[] = {
        {"GetDiskFreeSpaceExA", reinterpret_cast<void *>(&kernel32::GetDiskFreeSpaceExA)},
        {"IsProcessorFeaturePresent",
         reinterpret_cast<void *>(&kernel32::IsProcessorFeaturePresent)},
        {"GetEnabledXStateFeatures",
         reinterpret_cast<void *>(&kernel32::GetEnabledXStateFeatures)},
    };
    if (module != &kernelLibrary || name == nullptr)
        return nullptr;
    for (const Entry &entry : entries)
        if (std::strcmp(entry.name, name) == 0)
            return entry.address;
    return nullptr;
}

int FreeLibrary(void *module)
{
    return module == &kernelLibrary;
}

}  // namespace platform
