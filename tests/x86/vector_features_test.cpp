// The processor-feature detector against the processor's own report: where
// the processor and the system allow a wider routine, the detector must say
// so, or the tests of that routine would pass without running it.
#include <gtest/gtest.h>

#include <cpuid.h>
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

#include "checksum/crc16_fast.h"
#include "platform/os.h"
#include "platform/os_posix_text.h"
#include "strings/byte_span_routes.h"

namespace {

__attribute__((target("xsave"))) std::uint64_t Xcr0()
{
    return _xgetbv(0);
}

// Whether the system saves the 512-bit and opmask registers: XCR0 on
// Linux; on Windows the system's own word, which Wine may withhold though
// the processor has them enabled.
bool ZmmStateSaved()
{
    const bool enabled = (Xcr0() & 0xE0) == 0xE0;
#ifdef _WIN32
    auto xstate = reinterpret_cast<DWORD64(WINAPI *)()>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), "GetEnabledXStateFeatures")));
    return enabled && xstate != nullptr && (xstate() & XSTATE_MASK_AVX512) == XSTATE_MASK_AVX512;
#else
    return enabled;
#endif
}

// What cpuid and XCR0 say, read here without the library's help.
platform::VectorFeatures ReportedByTheProcessor()
{
    unsigned int eax, ebx, ecx1, edx1, edx7, ebx7 = 0, ecx7 = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx1, &edx1))
        return {};
    if (!__get_cpuid_count(7, 0, &eax, &ebx7, &ecx7, &edx7))
        ebx7 = ecx7 = 0;
    const bool ymm = (ecx1 & bit_AVX) && (ecx1 & bit_OSXSAVE) && (Xcr0() & 6) == 6;
    const bool zmm = ymm && ZmmStateSaved() && (ebx7 & bit_AVX512F);
    return {.sse2 = (edx1 & bit_SSE2) != 0,
            .pclmul = (ecx1 & bit_PCLMUL) != 0,
            .avx2 = ymm && (ebx7 & bit_AVX2) && (ecx1 & bit_POPCNT),
            .vpclmul256 = ymm && (ecx7 & bit_VPCLMULQDQ),
            .pmull = false,
            .vpclmul512 = zmm && (ecx7 & bit_VPCLMULQDQ),
            .vbmi2 = zmm && (ebx7 & bit_AVX512BW) && (ecx7 & bit_AVX512VBMI2) && (ecx1 & bit_POPCNT),
            .zmmLowersClock = false};
}

TEST(VectorFeatures, TheDetectorReportsWhatTheProcessorAndSystemAllow)
{
    const platform::VectorFeatures expected = ReportedByTheProcessor();
    const platform::VectorFeatures usable = platform::UsableVectorFeatures();
    EXPECT_EQ(usable.sse2, expected.sse2);
    EXPECT_EQ(usable.pclmul, expected.pclmul);
    EXPECT_EQ(usable.avx2, expected.avx2);
    EXPECT_EQ(usable.vpclmul256, expected.vpclmul256);
    EXPECT_EQ(usable.vpclmul512, expected.vpclmul512);
    EXPECT_EQ(usable.vbmi2, expected.vbmi2);

    int width = 0;
    if (expected.sse2 && expected.pclmul)
        width = expected.avx2 && expected.vpclmul256 ? expected.vpclmul512 ? 512 : 256 : 128;
    EXPECT_EQ(Crc16FoldWidth(), width) << "the checksum's fast-path tests run up to this width";
    const std::size_t spanRoutes = !expected.sse2 ? 1 : expected.avx2 ? 3 : 2;
    EXPECT_EQ(strings::UsableSpanRoutes().size(), spanRoutes) << "the byte-span tests run these routes";
#if !defined(_WIN32)
    // The Windows runtime translates text mode itself.
    EXPECT_EQ(platform::TextModeWidth(),
              expected.vbmi2 ? 64 : expected.avx2 ? 32 : expected.sse2 ? 16 : 0)
        << "the text-mode tests run up to this width";
#endif
}

}  // namespace
