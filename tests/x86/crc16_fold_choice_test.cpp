// The checksum's and the byte spans' choice of routine follow the vector
// features that the platform reports usable, whatever the processor itself
// offers.
#include <gtest/gtest.h>

#include <sstream>

#include "checksum/crc16_fast.h"
#include "platform/os.h"
#include "strings/x86/byte_span_routes_x86.h"

namespace {

// The folding width that a routine needs: 0 for the tables.
int RouteWidthOf(Crc16Routine routine)
{
    for (const Crc16FoldRoute &route : Crc16FoldRoutes())
        if (route.update == routine)
            return route.width;
    return routine == Crc16UpdateSlicing ? 0 : -1;
}

TEST(Crc16FoldChoice, FoldsOnlyWithWhatThePlatformAllows)
{
    // sse2, pclmul, avx2, vpclmul256, pmull, vpclmul512, vbmi2, zmmLowersClock
    struct Case {
        platform::VectorFeatures usable;
        int width, chosen;
    } cases[] = {
        {{false, false, false, false, false, false, false, false}, 0, 0},
        {{true, false, true, true, false, true, true, false}, 0, 0},   // no carry-less multiply at all
        {{false, true, true, true, false, true, true, false}, 0, 0},   // no 128-bit registers
        {{true, true, false, false, false, false, false, false}, 128, 128},
        {{true, true, true, false, false, false, false, false}, 128, 128},  // AVX2 without the 256-bit multiply
        {{true, true, false, true, false, false, false, false}, 128, 128},  // the 256-bit multiply without AVX2
        {{true, true, true, true, false, false, false, false}, 256, 256},
        {{true, true, true, true, false, false, false, true}, 256, 256},
        {{true, true, true, true, false, true, false, false}, 512, 512},
        {{true, true, true, true, false, true, true, true}, 512, 256},  // slower after 512-bit work
        {{true, true, false, false, false, true, false, false}, 128, 128},  // no 256-bit fold to stand on
        {{false, false, false, false, true, false, false, false}, 0, 0},  // arm64's multiply means nothing here
    };
    for (const Case &c : cases) {
        const platform::VectorFeatures &u = c.usable;
        std::ostringstream features;
        features << "sse2 " << u.sse2 << " pclmul " << u.pclmul << " avx2 " << u.avx2
                 << " vpclmul256 " << u.vpclmul256 << " vpclmul512 " << u.vpclmul512
                 << " zmmLowersClock " << u.zmmLowersClock;
        EXPECT_EQ(Crc16FoldWidth(u), c.width) << features.str();
        EXPECT_EQ(Crc16FoldChosenWidth(u), c.chosen) << features.str();
        // A width the processor can fold at has a route of its own: one
        // that needs more leaves such a processor on the tables.
        EXPECT_EQ(RouteWidthOf(Crc16RoutineFor(c.chosen)), c.chosen) << features.str();
    }
}

// A 32-bit build runs on processors and systems without SSE2, where a
// vector route dies of an illegal instruction; with no route at all, the
// spans would have none to take.
TEST(ByteSpanChoice, VectorRoutesOnlyWithWhatThePlatformAllows)
{
    struct Case {
        platform::VectorFeatures usable;
        int routes;
    } cases[] = {
        {{false, false, false, false, false, false, false, false}, 1},
        {{false, true, true, true, false, true, true, false}, 1},  // no 128-bit registers saved
        {{true, false, false, false, false, false, false, false}, 2},
        {{true, true, true, false, false, false, false, false}, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(strings::UsableSpanRouteCount(c.usable), c.routes)
            << "sse2 " << c.usable.sse2 << " avx2 " << c.usable.avx2;
}

}  // namespace
