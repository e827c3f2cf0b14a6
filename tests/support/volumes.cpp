#include "support/volumes.h"

#include <filesystem>
#include <system_error>

namespace support {

char Separator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

std::string MountedVolume(int gib)
{
    std::string path = MORVEX_VOLUMES_DIR "/" + std::to_string(gib) + "g";
#ifdef _WIN32
    for (char &c : path)
        if (c == '/')
            c = '\\';
    path = "Z:" + path;
#endif
    std::error_code error;
    return std::filesystem::exists(path + Separator() + "mounted", error) ? path : std::string();
}

}  // namespace support
