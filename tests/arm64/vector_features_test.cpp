// The detector of arm64 against the kernel's own report: where the kernel
// says the processor has PMULL, the checksum's fast-path tests must run the
// PMULL route, or they would pass without it.
#include <gtest/gtest.h>

#include <asm/hwcap.h>
#include <sys/auxv.h>

#include "checksum/crc16_fast.h"
#include "platform/os.h"

namespace {

TEST(VectorFeatures, PmullIsUsedWhereTheKernelReportsIt)
{
    const bool pmull = (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0;
    EXPECT_EQ(platform::UsableVectorFeatures().pmull, pmull);
    EXPECT_EQ(Crc16FoldWidth(), pmull ? 128 : 0) << "the checksum's fast-path tests run up to this width";
}

}  // namespace
