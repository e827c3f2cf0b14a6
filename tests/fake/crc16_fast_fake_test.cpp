// The checksum's choice of routine where the system does not confirm that it
// saves the vector registers: then only the tables may run, whatever the
// processor offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake/fake_os.h"
#include "checksum/crc16_fast.h"

namespace {

// Only its address matters: it serves as the module handle that the fakes hand out and expect to
// get back.
int kernelLibrary;

int UTL_CALL FeatureAbsent(unsigned int)
{
    return 0;
}

int UTL_CALL FeaturePresent(unsigned int feature)
{
    return feature == platform::PF_XMMI64_INSTRUCTIONS_AVAILABLE;
}

// Sets bits 0 and 1 but not XSTATE_MASK_AVX, which must hold the width at 128 even on a processor
// that could fold 256 bits.
std::uint64_t UTL_CALL LegacyStateOnly()
{
    return 3;
}

std::uint64_t UTL_CALL AvxState()
{
    return 3 | platform::XSTATE_MASK_AVX;
}

// What the processor offers, as the compiler's own detection sees it.
int ProcessorWidth()
{
    // Each width needs both of its features: with vpclmulqdq but no avx2, the answer drops to the
    // 128-bit test below.
    if (__builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx2"))
        return 256;
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2") ? 128 : 0;
}

TEST(Crc16FastFake, FoldsOnlyWithWhatTheSystemConfirms)
{
    struct Case {
        const char *what;
        bool library;
        void *isPresent, *xstate;
        // The widest fold the system's answers permit; the processor running the test may lower it
        // further.
        int widest;
    } cases[] = {
        {"no kernel library", false, nullptr, nullptr, 0},
        {"no feature query", true, nullptr, reinterpret_cast<void *>(AvxState), 0},
        {"SSE2 not enabled", true, reinterpret_cast<void *>(FeatureAbsent),
         reinterpret_cast<void *>(AvxState), 0},
        {"no state query", true, reinterpret_cast<void *>(FeaturePresent), nullptr, 128},
        {"AVX state not saved", true, reinterpret_cast<void *>(FeaturePresent),
         reinterpret_cast<void *>(LegacyStateOnly), 128},
        {"everything confirmed", true, reinterpret_cast<void *>(FeaturePresent),
         reinterpret_cast<void *>(AvxState), 256},
    };
    for (const Case &c : cases) {
        std::vector<std::string> loaded;
        int freed = 0;
        fake::Reset();
        fake::os.LoadLibraryA = [&](const char *name) -> void * {
            loaded.push_back(name);
            return c.library ? &kernelLibrary : nullptr;
        };
        // A null result plays a system that lacks the function. A lookup of a name other than
        // these two fails the test.
        fake::os.GetProcAddress = [&](void *module, const char *name) -> void * {
            EXPECT_EQ(module, &kernelLibrary) << c.what;
            if (std::string(name) == "IsProcessorFeaturePresent")
                return c.isPresent;
            if (std::string(name) == "GetEnabledXStateFeatures")
                return c.xstate;
            ADD_FAILURE() << c.what << ": looked up " << name;
            return nullptr;
        };
        fake::os.FreeLibrary = [&](void *module) {
            EXPECT_EQ(module, &kernelLibrary) << c.what;
            ++freed;
            return 1;
        };
        // The smaller limit wins: with everything confirmed, a processor offering only pclmul and
        // sse2 gives min(256, 128) = 128, while a missing kernel library gives 0 on any machine.
        EXPECT_EQ(Crc16FoldWidth(), std::min(c.widest, ProcessorWidth())) << c.what;
        EXPECT_EQ(loaded, std::vector<std::string>{"KERNEL32.DLL"}) << c.what;
        // A load that succeeded must be paired with exactly one free, and a failed one with none.
        EXPECT_EQ(freed, c.library ? 1 : 0) << c.what;
    }
}

}  // namespace
