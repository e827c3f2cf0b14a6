// A volume whose names are at most a given number of bytes long, as statvfs
// reports it in f_namemax (12 on an 8.3 volume): an empty directory that a
// thread of this process serves over FUSE, mounted at a point of the test's
// own and unmounted when the object goes. The kernel's FAT drivers cannot
// stand in for it: not every kernel has them, and they count a name in bytes
// of the widest character set (72 for an 8.3 name). path() is empty where
// no such volume can be mounted (no /dev/fuse, not root) and under
// qemu-user, where a big-endian program would read the kernel's requests in
// its own byte order and a little-endian one shows nothing that the native
// build does not; why() then says why.
#pragma once

#include <string>
#include <thread>

namespace support {

class ShortNameVolume {
public:
    ShortNameVolume(const std::string &point, unsigned int longestName);
    ~ShortNameVolume();
    ShortNameVolume(const ShortNameVolume &) = delete;
    ShortNameVolume &operator=(const ShortNameVolume &) = delete;

    const std::string &path() const { return path_; }
    const std::string &why() const { return why_; }

private:
    void Serve();
    void Answer(const char *request);

    std::string point_, path_, why_;
    unsigned int longestName_;
    int device_ = -1;
    int stop_[2] = {-1, -1};
    std::thread server_;
};

}  // namespace support
