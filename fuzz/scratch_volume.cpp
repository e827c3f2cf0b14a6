#include "scratch_volume.h"

#include <ftw.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"

namespace fuzz {

namespace {

int RemoveOne(const char *path, const struct stat *, int, FTW *)
{
    return remove(path);
}

// In a mount namespace of its own the tmpfs is seen by no other program and
// goes away with the process however it ends; it shares no inode or space
// limit, and no directory, with what others keep in /dev/shm. The namespace
// still takes every unmount from the system's (a slave, not private), so it
// keeps no other program's volume alive while it runs. Root only: a user
// namespace would make the program root in it, and root's rights would
// change what the copy may replace.
bool MountTmpfs(const std::string &at)
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) == 0 &&
           mount("morvex-fuzz", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOATIME, "size=64m,mode=0700") == 0;
}

}  // namespace

std::string MakeScratchDirectory()
{
    const char *temporary = std::getenv("TMPDIR");
    std::string path = std::string(temporary != nullptr ? temporary : "/tmp") + "/morvex-fs-fuzz-XXXXXX";
    Require(mkdtemp(path.data()) != nullptr, "a temporary directory can be made", path);
    if (MountTmpfs(path))
        std::fprintf(stderr, "working in a tmpfs of its own at %s\n", path.c_str());
    else
        std::fprintf(stderr, "working in %s (no tmpfs of its own: %s)\n", path.c_str(), std::strerror(errno));
    return path;
}

void RemoveScratchDirectory(const std::string &path)
{
    nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    // The mount point itself is busy until the tmpfs is gone.
    umount2(path.c_str(), MNT_DETACH);
    rmdir(path.c_str());
}

}  // namespace fuzz
