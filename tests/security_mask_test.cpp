#include <gtest/gtest.h>

#include "morvex.h"

namespace {

// The exports read only the low bits of a 32-bit argument slot; these types
// let a test fill the whole slot, as a caller in another language may.
using MaskSlotFunction = char(UTL_CALL *)(unsigned int);
using LetterSlotFunction = unsigned short(UTL_CALL *)(unsigned int);

template <class To, class From>
To WithFullSlot(From function)
{
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

// Where the calling convention has the caller widen a narrow argument to
// its whole register (s390x, 32-bit ARM, 64-bit POWER, RISC-V), the callee
// may count on that, and a full slot is no call that a conforming caller in
// any language can make.
#if defined(__s390x__) || defined(__arm__) || defined(__powerpc64__) || defined(__riscv)
constexpr bool kCallerWidensNarrowArguments = true;
#else
constexpr bool kCallerWidensNarrowArguments = false;
#endif

TEST(SecMapMaskToChar, NamesTheHighestSetBit)
{
    struct Case {
        unsigned short mask;
        char letter;
    } cases[] = {
        {0x0000, '*'}, {0x0001, 'A'}, {0x0002, 'B'}, {0x0003, 'B'}, {0x0100, 'I'},
        {0x4321, 'O'}, {0x7FFF, 'O'}, {0x8000, 'P'}, {0xFFFF, 'P'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UtlSecMapMaskToChar(c.mask), c.letter) << std::hex << c.mask;
}

TEST(SecMapMaskToChar, ReadsOnlyTheLowSixteenBitsOfTheSlot)
{
    if (kCallerWidensNarrowArguments)
        GTEST_SKIP() << "this processor's calling convention has the caller widen a narrow argument";
    struct Case {
        unsigned int slot;
        char letter;
    } cases[] = {
        {0x00010000, '*'}, {0x00010001, 'A'}, {0xFFFF0000, '*'}, {0xFFFF8000, 'P'},
        {0x80000004, 'C'},
    };
    auto mapMask = WithFullSlot<MaskSlotFunction>(&UtlSecMapMaskToChar);
    for (const Case &c : cases)
        EXPECT_EQ(mapMask(c.slot), c.letter) << std::hex << c.slot;
}

TEST(SecMapCharToMask, GivesTheBitOfTheLetterModuloThirtyTwo)
{
    struct Case {
        char letter;
        unsigned short mask;
    } cases[] = {
        {'*', 0x0000}, {'A', 0x0001}, {'B', 0x0002}, {'O', 0x4000}, {'P', 0x8000},
        {'Q', 0x0000}, {'Z', 0x0000}, {'@', 0x0000}, {'a', 0x0001}, {'p', 0x8000},
        {'q', 0x0000}, {'!', 0x0001}, {'0', 0x8000}, {'1', 0x0000}, {'9', 0x0000},
        {'\0', 0x0000}, {'\xC1', 0x0001}, {'\xD0', 0x8000}, {'\xE0', 0x0000},
        {'\xFF', 0x0000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UtlSecMapCharToMask(c.letter), c.mask)
            << "letter 0x" << std::hex << (static_cast<unsigned>(c.letter) & 0xFF);
}

TEST(SecMapCharToMask, ReadsOnlyTheLowEightBitsOfTheSlot)
{
    if (kCallerWidensNarrowArguments)
        GTEST_SKIP() << "this processor's calling convention has the caller widen a narrow argument";
    struct Case {
        unsigned int slot;
        unsigned short mask;
    } cases[] = {
        {0x00000141, 0x0001}, {0xFFFFFF2A, 0x0000}, {0x12345650, 0x8000}, {0x0000012A, 0x0000},
    };
    auto mapLetter = WithFullSlot<LetterSlotFunction>(&UtlSecMapCharToMask);
    for (const Case &c : cases)
        EXPECT_EQ(mapLetter(c.slot) & 0xFFFF, c.mask) << std::hex << c.slot;
}

TEST(SecMapCharToMask, EveryByteButTheStarIsNonzeroExactlyForCodesOneToSixteenModuloThirtyTwo)
{
    for (unsigned int code = 0; code < 256; ++code) {
        char letter = static_cast<char>(code);
        unsigned short mask = UtlSecMapCharToMask(letter);
        unsigned int position = code % 32;
        bool named = letter != '*' && position >= 1 && position <= 16;
        if (named)
            EXPECT_EQ(mask, 1u << (position - 1)) << "code " << code;
        else
            EXPECT_EQ(mask, 0) << "code " << code;
    }
}

TEST(SecMask, LettersAndMasksMapBackAndForth)
{
    for (char letter = 'A'; letter <= 'P'; ++letter)
        EXPECT_EQ(UtlSecMapMaskToChar(UtlSecMapCharToMask(letter)), letter) << letter;
    for (unsigned int mask = 1; mask <= 0xFFFF; ++mask) {
        unsigned int bit = UtlSecMapCharToMask(UtlSecMapMaskToChar(static_cast<unsigned short>(mask)));
        // The highest bit alone: a single bit, inside the mask, above every other.
        ASSERT_EQ(bit & (bit - 1), 0u) << mask;
        ASSERT_NE(bit & mask, 0u) << mask;
        ASSERT_LT(mask, 2 * bit) << mask;
    }
}

}  // namespace
