// The checksum's choice of routine follows the vector features that the
// platform reports usable, whatever the processor itself offers.
#include <gtest/gtest.h>

#include "checksum/crc16_fast.h"
#include "fake/fake_os.h"

namespace {

TEST(Crc16FastFake, FoldsOnlyWithWhatThePlatformAllows)
{
    struct Case {
        platform::VectorFeatures usable;
        int width;
    } cases[] = {
        {{false, false, false, false, false}, 0},
        {{true, false, true, true, false}, 0},   // no carry-less multiply at all
        {{false, true, true, true, false}, 0},   // no 128-bit registers
        {{true, true, false, false, false}, 128},
        {{true, true, true, false, false}, 128},  // AVX2 without the 256-bit multiply
        {{true, true, false, true, false}, 128},  // the 256-bit multiply without AVX2
        {{true, true, true, true, false}, 256},
        {{false, false, false, false, true}, 0},  // arm64's multiply means nothing here
    };
    for (const Case &c : cases) {
        fake::Reset();
        int asked = 0;
        fake::os.UsableVectorFeatures = [&] {
            ++asked;
            return c.usable;
        };
        const platform::VectorFeatures &u = c.usable;
        EXPECT_EQ(Crc16FoldWidth(), c.width)
            << "sse2 " << u.sse2 << " pclmul " << u.pclmul << " avx2 " << u.avx2 << " vpclmul256 "
            << u.vpclmul256;
        EXPECT_EQ(asked, 1);
    }
    fake::Reset();
}

}  // namespace
