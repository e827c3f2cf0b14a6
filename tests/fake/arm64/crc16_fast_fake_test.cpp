// The checksum's choice of routine on arm64 follows the vector features
// that the platform reports usable, whatever the processor itself offers.
#include <gtest/gtest.h>

#include "checksum/crc16_fast.h"
#include "fake/fake_os.h"

namespace {

TEST(Crc16FastFake, FoldsWithPmullOnlyWhereThePlatformAllows)
{
    struct Case {
        platform::VectorFeatures usable;
        int width;
    } cases[] = {
        {{false, false, false, false, false, false, false, false}, 0},
        {{true, true, true, true, false, true, true, false}, 0},  // x86's features mean nothing here
        {{false, false, false, false, true, false, false, false}, 128},
    };
    for (const Case &c : cases) {
        fake::Reset();
        int asked = 0;
        fake::os.UsableVectorFeatures = [&] {
            ++asked;
            return c.usable;
        };
        EXPECT_EQ(Crc16FoldWidth(), c.width) << "pmull " << c.usable.pmull;
        EXPECT_EQ(asked, 1);
    }
    fake::Reset();
}

}  // namespace
