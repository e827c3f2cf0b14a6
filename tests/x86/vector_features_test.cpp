// The processor-feature detector against the processor's own report: where
// the processor and the system allow a wider routine, the detector must say
// so, or the tests of that routine would pass without running it.
#include <gtest/gtest.h>

#include <cpuid.h>
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "checksum/crc16_fast.h"
#include "platform/os.h"
#include "platform/os_posix_text.h"
#include "platform/x86/processor.h"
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

// What the system enables decides, for every processor, not only this one:
// a register file that a system leaves out of its saved state is lost on a
// task switch, so the routes that use it must not run there.
TEST(VectorFeatures, RegistersCountOnlyWithAllOfTheirSavedState)
{
    struct Case {
        bool avx, osxsave;
        std::uint64_t enabled;
        bool read, ymm, zmm;
    } cases[] = {
        {true, true, 0x3, true, false, false},    // the system leaves AVX out
        {true, true, 0x7, true, true, false},
        {true, true, 0x1F, true, true, false},    // with the bound registers, no ZMM
        {true, true, 0x27, true, true, false},    // the opmask registers alone
        {true, true, 0x67, true, true, false},    // without ZMM16-31
        {true, true, 0xC7, true, true, false},    // without the opmask registers
        {true, true, 0xA7, true, true, false},    // without the upper halves of ZMM0-15
        {true, true, 0xE7, true, true, true},
        {true, true, 0x2E7, true, true, true},    // with the protection keys
        {false, true, 0xE7, false, false, false},  // no AVX: nothing beyond SSE to save
        {true, false, 0xE7, false, false, false},  // no osxsave: the read would fault
    };
    for (const Case &c : cases) {
        platform::x86::Instructions has{};
        has.avx = c.avx;
        has.osxsave = c.osxsave;
        int reads = 0;
        const platform::x86::SavedRegisters saved = platform::x86::SavedRegistersOf(has, [&] {
            ++reads;
            return c.enabled;
        });
        const std::string shown = "avx " + std::to_string(c.avx) + " osxsave " +
                                  std::to_string(c.osxsave) + " enabled " + std::to_string(c.enabled);
        EXPECT_EQ(reads, c.read ? 1 : 0) << shown;
        EXPECT_EQ(saved.ymm, c.ymm) << shown;
        EXPECT_EQ(saved.zmm, c.zmm) << shown;
    }
}

// Each feature needs every instruction it is made of and the registers it
// uses saved: a processor or system without one of them, one at a time.
TEST(VectorFeatures, EachFeatureNeedsAllItsParts)
{
    using platform::x86::Instructions;
    using Saved = platform::x86::SavedRegisters;
    using Lacks = void (*)(Instructions &, Saved &);
    const struct {
        const char *lacking;
        Lacks lacks;
        // sse2, pclmul, avx2, vpclmul256, pmull, vpclmul512, vbmi2, zmmLowersClock
        platform::VectorFeatures expected;
    } cases[] = {
        {"nothing", [](Instructions &, Saved &) {}, {true, true, true, true, false, true, true, true}},
        {"sse2", [](Instructions &h, Saved &) { h.sse2 = false; },
         {false, true, true, true, false, true, true, true}},
        {"pclmul", [](Instructions &h, Saved &) { h.pclmul = false; },
         {true, false, true, true, false, true, true, true}},
        {"avx2", [](Instructions &h, Saved &) { h.avx2 = false; },
         {true, true, false, true, false, true, true, true}},
        {"popcnt", [](Instructions &h, Saved &) { h.popcnt = false; },
         {true, true, false, true, false, true, false, true}},
        {"vpclmulqdq", [](Instructions &h, Saved &) { h.vpclmulqdq = false; },
         {true, true, true, false, false, false, true, true}},
        {"avx512f", [](Instructions &h, Saved &) { h.avx512f = false; },
         {true, true, true, true, false, false, false, true}},
        {"avx512bw", [](Instructions &h, Saved &) { h.avx512bw = false; },
         {true, true, true, true, false, true, false, true}},
        {"avx512vbmi2", [](Instructions &h, Saved &) { h.avx512vbmi2 = false; },
         {true, true, true, true, false, true, false, true}},
        {"zmmLowersClock", [](Instructions &h, Saved &) { h.zmmLowersClock = false; },
         {true, true, true, true, false, true, true, false}},
        {"the saved 256-bit registers", [](Instructions &, Saved &s) { s.ymm = false; },
         {true, true, false, false, false, false, false, true}},
        {"the saved 512-bit registers", [](Instructions &, Saved &s) { s.zmm = false; },
         {true, true, true, true, false, false, false, true}},
    };
    for (const auto &c : cases) {
        Instructions has{true, true, true, true, true, true, true, true, true, true, true};
        Saved saved{true, true};
        c.lacks(has, saved);
        const platform::VectorFeatures got = platform::x86::FeaturesOf(has, saved);
        const platform::VectorFeatures &want = c.expected;
        EXPECT_EQ(got.sse2, want.sse2) << "lacking " << c.lacking;
        EXPECT_EQ(got.pclmul, want.pclmul) << "lacking " << c.lacking;
        EXPECT_EQ(got.avx2, want.avx2) << "lacking " << c.lacking;
        EXPECT_EQ(got.vpclmul256, want.vpclmul256) << "lacking " << c.lacking;
        EXPECT_EQ(got.pmull, want.pmull) << "lacking " << c.lacking;
        EXPECT_EQ(got.vpclmul512, want.vpclmul512) << "lacking " << c.lacking;
        EXPECT_EQ(got.vbmi2, want.vbmi2) << "lacking " << c.lacking;
        EXPECT_EQ(got.zmmLowersClock, want.zmmLowersClock) << "lacking " << c.lacking;
    }
}

// The processors whose clock 512-bit work lowers, by maker and signature,
// each listed model with a stepping, and their neighbours that run it at
// full clock.
TEST(VectorFeatures, KnowsTheProcessorsThat512BitWorkSlowsDown)
{
    const struct {
        const char *vendor;
        unsigned int signature;
        bool lowers;
    } cases[] = {
        {"GenuineIntel", 0x50654, true},   // Skylake-X
        {"GenuineIntel", 0x50657, true},   // Cascade Lake
        {"GenuineIntel", 0x606A6, true},   // Ice Lake server
        {"GenuineIntel", 0x636A6, true},   // and with processor-type bits, not part of the model
        {"GenuineIntel", 0x606C1, true},   // Ice Lake, its smaller server
        {"GenuineIntel", 0x706D1, true},   // Ice Lake desktop
        {"GenuineIntel", 0x706E5, true},   // Ice Lake mobile
        {"GenuineIntel", 0x906D0, true},   // Ice Lake for inference
        {"GenuineIntel", 0x806C1, true},   // Tiger Lake
        {"GenuineIntel", 0x836C1, true},
        {"GenuineIntel", 0x806D1, true},   // Tiger Lake, its larger form
        {"GenuineIntel", 0xA0671, false},  // Rocket Lake
        {"GenuineIntel", 0x806F8, false},  // Sapphire Rapids
        {"GenuineIntel", 0x906EA, false},  // Coffee Lake, model 0x9E
        {"GenuineIntel", 0x50663, false},  // Broadwell, model 0x56
        {"GenuineIntel", 0x50F54, false},  // the model bits of Skylake-X in family 15
        {"GenuineIntel", 0x50754, false},  // and in family 7
        {"AuthenticAMD", 0xA10F11, false},  // Zen 4
        {"AuthenticAMD", 0x50654, false},  // Skylake-X's signature from another maker
        {"GenuineIotel", 0x50654, false},
        {"", 0x50654, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::x86::LowersClockForZmm(c.vendor, c.signature), c.lowers)
            << c.vendor << " " << std::hex << c.signature;
}

}  // namespace
