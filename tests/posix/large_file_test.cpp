// A file past 4 GiB on the Linux build, where a 32-bit build's offsets and
// sizes would wrap without 64-bit file offsets. The file is sparse: zeros up
// to a tail of known bytes just past 4 GiB. The CRC-16 of zeros from 0 stays
// 0, so the file's checksum is the tail's alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <string>

#include "morvex.h"
#include "checksum/crc16.h"
#include "support/emulation.h"
#include "support/temp_dir.h"

namespace {

using support::kUnderQemu;
// Reading the 4 GiB is the slow part: it runs only on the 32-bit builds,
// whose offsets and sizes are the ones that could narrow there (a count
// too narrow on every build would show on them too), and under qemu-user
// in binary mode alone, since both modes count offsets in the same reader.
constexpr bool kOffsetsAre64BitByNature = sizeof(long) == 8;

constexpr off_t k4GiB = off_t{1} << 32;
// Starts one byte before the point where a 32-bit offset wraps, so that
// both sides of it hold known bytes; no CR, LF or Ctrl-Z, so that text mode
// delivers the bytes as they are.
constexpr off_t kTailAt = k4GiB - 1;
const std::string kTail = "the tail past 4 GiB: 123456789";

class LargeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int descriptor = open(source_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(descriptor, 0);
        const ssize_t written = pwrite(descriptor, kTail.data(), kTail.size(), kTailAt);
        const int error = errno;
        close(descriptor);
        if (written < 0 && error == EFBIG)
            GTEST_SKIP() << "this file system takes no file past 4 GiB";
        ASSERT_EQ(written, static_cast<ssize_t>(kTail.size()));
        struct stat status;
        ASSERT_EQ(stat(source_.c_str(), &status), 0);
        if (status.st_blocks * 512 >= kTailAt)
            GTEST_SKIP() << "this file system does not keep holes";
    }

    support::TempDir temp_;
    const std::string source_ = temp_ / "large", copy_ = temp_ / "copy";
};

// The bytes at an offset past 4 GiB, read with the build's own offsets.
std::string BytesAt(const std::string &path, off_t at, std::size_t count)
{
    std::string bytes(count, '\0');
    const int descriptor = open(path.c_str(), O_RDONLY);
    if (descriptor < 0)
        return "";
    const ssize_t got = pread(descriptor, bytes.data(), count, at);
    close(descriptor);
    return got == static_cast<ssize_t>(count) ? bytes : "";
}

TEST_F(LargeFile, ACopyHasTheWholeSizeAndTheBytesPast4GiB)
{
    ASSERT_NE(UtlFileCopy(source_.c_str(), copy_.c_str()), 0);
    struct stat status;
    ASSERT_EQ(stat(copy_.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, kTailAt + static_cast<off_t>(kTail.size()));
    EXPECT_EQ(BytesAt(copy_, kTailAt, kTail.size()), kTail);
    EXPECT_EQ(BytesAt(copy_, kTailAt - 4095, 4096), std::string(4095, '\0') + kTail[0]);
}

TEST_F(LargeFile, TheChecksumCoversTheBytesPast4GiB)
{
    if (kOffsetsAre64BitByNature)
        GTEST_SKIP() << "a 64-bit build's offsets cannot narrow at 4 GiB; the 32-bit builds read "
                        "the 4 GiB";
    const std::uint16_t expected =
        Crc16Update(0, kTail.data(), static_cast<std::int32_t>(kTail.size()));
    const int modes[] = {UTL_O_BINARY, UTL_O_TEXT};
    for (std::size_t m = 0; m < (kUnderQemu ? 1 : std::size(modes)); ++m) {
        const int mode = modes[m];
        const int before = UtlSetDefaultFileMode(mode);
        unsigned short checksum = 0xDEAD;
        EXPECT_EQ(UtlFileCRC(source_.c_str(), &checksum), 1) << mode;
        EXPECT_EQ(checksum, expected) << "mode " << std::hex << mode;
        UtlSetDefaultFileMode(before);
    }
}

}  // namespace
