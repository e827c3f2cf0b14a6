/*
 * Turns a volume's size into its mount path, "3g" for 3 GiB, and returns it only if an entry named
 * "mounted" exists inside.
 */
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

namespace {

std::string Mounted(const std::string &name)
{
    std::string path = MORVEX_VOLUMES_DIR "/" + name;
#ifdef _WIN32
    for (char &c : path)
        if (c == '/')
            c = '\\';
    path = "Z:" + path;
#endif
    std::error_code error;
    // A failed lookup counts as absent here instead of throwing.
    return std::filesystem::exists(path + Separator() + "mounted", error) ? path : std::string();
}

}  // namespace

std::string MountedVolume(int gib)
{
    return Mounted(std::to_string(gib) + "g");
}

std::string MountedMebibyteVolume()
{
    return Mounted("1m");
}

}  // namespace support
