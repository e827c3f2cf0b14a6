#include "processor.h"

#include <cpuid.h>
#include <immintrin.h>

#include <array>
#include <cstddef>
#include <initializer_list>

namespace platform::x86 {

namespace {

// The Intel processors that lower their clock for a while after 512-bit
// work, as the Linux kernel lists them for its own CRC and cipher code
// (family 6: Skylake-X and its successors on that model, Ice Lake in its
// server, desktop, mobile and inference forms, Tiger Lake). Rocket Lake,
// Sapphire Rapids and later, and AMD's processors (Zen 4 onward) are not
// among them: on those the 512-bit routines run at full clock.
constexpr unsigned int kZmmLowersClock[] = {0x55, 0x6A, 0x6C, 0x7D, 0x7E, 0x9D, 0x8C, 0x8D};

// cpuid's name of the processor's maker ("GenuineIntel"), in its 12 bytes;
// all 0 where the processor does not answer.
std::array<char, 12> Vendor()
{
    std::array<char, 12> vendor{};
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return vendor;
    std::size_t at = 0;
    for (const unsigned int part : {ebx, edx, ecx})
        for (int shift = 0; shift < 32; shift += 8)
            vendor[at++] = static_cast<char>(part >> shift);
    return vendor;
}

}  // namespace

bool LowersClockForZmm(std::string_view vendor, unsigned int signature)
{
    const unsigned int family = signature >> 8 & 0xF;
    const unsigned int model = (signature >> 4 & 0xF) | (signature >> 12 & 0xF0);
    if (family != 6 || vendor != "GenuineIntel")
        return false;
    for (unsigned int listed : kZmmLowersClock)
        if (model == listed)
            return true;
    return false;
}

Instructions ProcessorInstructions()
{
    Instructions found{};
    unsigned int eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return found;
    found.sse2 = (edx & bit_SSE2) != 0;
    found.pclmul = (ecx & bit_PCLMUL) != 0;
    found.avx = (ecx & bit_AVX) != 0;
    found.popcnt = (ecx & bit_POPCNT) != 0;
    found.osxsave = (ecx & bit_OSXSAVE) != 0;
    const std::array<char, 12> vendor = Vendor();
    found.zmmLowersClock = LowersClockForZmm({vendor.data(), vendor.size()}, eax);
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        found.avx2 = (ebx & bit_AVX2) != 0;
        found.vpclmulqdq = (ecx & bit_VPCLMULQDQ) != 0;
        found.avx512f = (ebx & bit_AVX512F) != 0;
        found.avx512bw = (ebx & bit_AVX512BW) != 0;
        found.avx512vbmi2 = (ecx & bit_AVX512VBMI2) != 0;
    }
    return found;
}

__attribute__((target("xsave"))) std::uint64_t EnabledStateComponents()
{
    return _xgetbv(0);
}

VectorFeatures FeaturesOf(const Instructions &has, SavedRegisters saved)
{
    const bool zmm = saved.ymm && saved.zmm && has.avx512f;
    return VectorFeatures{.sse2 = has.sse2,
                          .pclmul = has.pclmul,
                          .avx2 = saved.ymm && has.avx2 && has.popcnt,
                          .vpclmul256 = saved.ymm && has.vpclmulqdq,
                          .pmull = false,
                          .vpclmul512 = zmm && has.vpclmulqdq,
                          .vbmi2 = zmm && has.avx512bw && has.avx512vbmi2 && has.popcnt,
                          .zmmLowersClock = has.zmmLowersClock};
}

}  // namespace platform::x86
