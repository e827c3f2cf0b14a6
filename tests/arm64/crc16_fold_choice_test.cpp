// The checksum's choice of routine on arm64 follows what the kernel says
// the processor has, asked afresh on every call: the kernel's hardware
// capabilities replaced, the rest as the system has them.
#include <gtest/gtest.h>

#include <asm/hwcap.h>
#include <sys/auxv.h>

#include "checksum/crc16_fast.h"
#include "posix/replaced_entry.h"

namespace {

using platform::posix::systemCalls;

unsigned long capabilities;
int asked;

unsigned long ScriptedCapabilities(unsigned long type)
{
    EXPECT_EQ(type, static_cast<unsigned long>(AT_HWCAP));
    ++asked;
    return capabilities;
}

TEST(Crc16FoldChoice, FoldsWithPmullOnlyWhereTheKernelSaysSo)
{
    struct Case {
        unsigned long capabilities;
        int width;
    } cases[] = {
        {0, 0},
        {~static_cast<unsigned long>(HWCAP_PMULL), 0},
        {HWCAP_PMULL, 128},
        {HWCAP_PMULL | HWCAP_ASIMD | HWCAP_AES, 128},
    };
    support::Replaced<decltype(systemCalls.getauxval)> hardware{systemCalls.getauxval,
                                                               ScriptedCapabilities};
    for (const Case &c : cases) {
        capabilities = c.capabilities;
        asked = 0;
        EXPECT_EQ(Crc16FoldWidth(), c.width) << std::hex << c.capabilities;
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(Crc16FoldChosenWidth(), c.width) << std::hex << c.capabilities;
    }
}

// x86's features mean nothing here.
TEST(Crc16FoldChoice, X86FeaturesMeanNothingOnArm64)
{
    const platform::VectorFeatures x86{true, true, true, true, false, true, true, false};
    EXPECT_EQ(Crc16FoldWidth(x86), 0);
    const platform::VectorFeatures pmull{false, false, false, false, true, false, false, false};
    EXPECT_EQ(Crc16FoldWidth(pmull), 128);
}

}  // namespace
