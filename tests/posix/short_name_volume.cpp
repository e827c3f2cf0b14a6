/*
 * Serves a small FUSE file system from inside the process: the constructor opens the device,
 * mounts it and starts a thread on Serve, which hands each request to Answer, which in turn
 * replies through Reply or Fail. A pipe carries the order to stop from the destructor to that
 * thread. The descriptors and the name limit are set before the thread starts and stay as they are
 * until it is joined, so they need no lock.
 */
#include "posix/short_name_volume.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace support {
namespace {

constexpr std::uint64_t kRootNode = 1;
// The kernel refuses a read smaller than its largest request: a write of
// its most pages, with their headers.
constexpr std::size_t kRequestBufferSize = (1u << 20) + 4096;

template <class Payload>
void Reply(int device, std::uint64_t unique, const Payload &payload)
{
    // One write must carry the whole answer, and the kernel refuses it if len differs from the
    // bytes written. Header and payload therefore share one struct: 16 bytes and 80 for
    // FUSE_STATFS give a len of 96.
    struct {
        fuse_out_header header;
        Payload payload;
    } reply{};
    reply.header.len = sizeof reply;
    reply.header.unique = unique;
    reply.payload = payload;
    (void)!write(device, &reply, sizeof reply);
}

void Fail(int device, std::uint64_t unique, int error)
{
    // An error goes out as a header alone with a negated errno: ENOENT, 2, is sent as -2.
    fuse_out_header header{};
    header.len = sizeof header;
    header.error = -error;
    header.unique = unique;
    (void)!write(device, &header, sizeof header);
}

}  // namespace

ShortNameVolume::ShortNameVolume(const std::string &point, unsigned int longestName)
    : point_(point), longestName_(longestName)
{
#ifdef MORVEX_UNDER_QEMU
    why_ = "no FUSE volume of short names under qemu-user";
#else
    std::filesystem::create_directory(point_);
    device_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device_ < 0) {
        why_ = std::string("no FUSE volume of short names: /dev/fuse: ") + std::strerror(errno);
        return;
    }
    const std::string options = "fd=" + std::to_string(device_) + ",rootmode=40000,user_id=" +
                                std::to_string(getuid()) + ",group_id=" + std::to_string(getgid()) +
                                ",default_permissions";
    // The pipe comes first, so a mount is never left without a way to stop its server. On either
    // failure the descriptors already open stay in the members for the destructor to close.
    if (pipe2(stop_, O_CLOEXEC) != 0 ||
        mount("morvex-short-names", point_.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why_ = std::string("no FUSE volume of short names could be mounted: ") + std::strerror(errno);
        return;
    }
    // Set only once the mount stands: the destructor unmounts only if this is not empty.
    path_ = point_;
    server_ = std::thread(&ShortNameVolume::Serve, this);
#endif
}

ShortNameVolume::~ShortNameVolume()
{
    // Closing the device ends the connection, so the unmount waits for no
    // answer from a server that has stopped.
    if (server_.joinable()) {
        (void)!write(stop_[1], "", 1);
        // The thread still uses device_ and stop_, so it must end before they are closed.
        server_.join();
    }
    if (device_ >= 0)
        close(device_);
    if (!path_.empty())
        umount2(point_.c_str(), MNT_DETACH);
    for (int end : stop_)
        if (end >= 0)
            close(end);
}

void ShortNameVolume::Serve()
{
    std::vector<char> request(kRequestBufferSize);
    for (;;) {
        pollfd waits[] = {{device_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        // Tested before the device, so that a steady flow of requests cannot delay the stop.
        if (waits[1].revents != 0)
            return;
        // Also taken after an EINTR, which leaves both revents at their initial 0.
        if (waits[0].revents == 0)
            continue;
        const ssize_t got = read(device_, request.data(), request.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
            continue;  // ENOENT: a request the kernel withdrew before it was read
        // The cast keeps the comparison signed; otherwise a got of -1 would become a huge size and
        // pass as a full request.
        if (got < static_cast<ssize_t>(sizeof(fuse_in_header)))
            return;
        Answer(request.data());
    }
}

// An empty root directory, and the volume's figures; no other entry exists.
void ShortNameVolume::Answer(const char *request)
{
    fuse_in_header header;
    std::memcpy(&header, request, sizeof header);
    switch (header.opcode) {
    case FUSE_INIT: {
        fuse_init_in in;
        std::memcpy(&in, request + sizeof header, sizeof in);
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        out.minor = FUSE_KERNEL_MINOR_VERSION;
        out.max_readahead = in.max_readahead;
        out.max_write = 4096;
        out.time_gran = 1;
        Reply(device_, header.unique, out);
        break;
    }
    case FUSE_GETATTR: {
        if (header.nodeid != kRootNode) {
            Fail(device_, header.unique, ENOENT);
            break;
        }
        fuse_attr_out out{};
        out.attr.ino = kRootNode;
        // The type has to agree with the rootmode given at the mount, octal 40000, a directory.
        out.attr.mode = S_IFDIR | 0755;
        out.attr.nlink = 2;
        out.attr.uid = getuid();
        out.attr.gid = getgid();
        out.attr.blksize = 512;
        Reply(device_, header.unique, out);
        break;
    }
    case FUSE_STATFS: {
        fuse_statfs_out out{};
        out.st.blocks = out.st.bfree = out.st.bavail = 2048;
        out.st.files = out.st.ffree = 16;
        out.st.bsize = out.st.frsize = 512;
        // The kernel passes this on as f_namemax, so a limit of 12 is reported as 12.
        out.st.namelen = longestName_;
        Reply(device_, header.unique, out);
        break;
    }
    case FUSE_LOOKUP:
        Fail(device_, header.unique, ENOENT);
        break;
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
        break;  // the kernel waits for no answer to these
    default:
        // An answer even to what is not served here, since the caller would otherwise wait for
        // one.
        Fail(device_, header.unique, ENOSYS);
    }
}

}  // namespace support
