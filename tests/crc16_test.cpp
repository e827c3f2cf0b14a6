// The CRC-16 routines: the reference against the definition bit by bit and
// the catalogue values, and every faster routine against the reference.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "checksum/crc16.h"
#include "checksum/crc16_fast.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes RandomBytes(std::size_t count, unsigned int seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (unsigned char &b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

// The definition: reflected, one bit at a time with the reversed polynomial.
std::uint16_t BitwiseCrc16(std::uint16_t crc, const Bytes &bytes)
{
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

std::uint16_t Reference(std::uint16_t crc, const Bytes &bytes)
{
    return Crc16Update(crc, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

TEST(Crc16Update, GivesTheCatalogueValues)
{
    struct Case {
        std::string bytes;
        std::uint16_t start, crc;
    } cases[] = {
        {"123456789", 0, 0xBB3D},  // the algorithm's check value
        {"", 0, 0},
        {"", 0xBB3D, 0xBB3D},      // nothing to add leaves the checksum
        {"\x01", 0, 0xC0C1},       // table entries 1 and 255
        {"\xff", 0, 0x4040},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Crc16Update(c.start, c.bytes.data(), static_cast<std::int32_t>(c.bytes.size())),
                  c.crc)
            << "\"" << c.bytes << "\" from " << c.start;
}

TEST(Crc16Update, AgreesWithTheBitwiseDefinitionAndTakesPieces)
{
    for (unsigned int length = 0; length <= 300; ++length) {
        Bytes bytes = RandomBytes(length, length);
        auto start = static_cast<std::uint16_t>(length * 40503u);
        std::uint16_t whole = Reference(start, bytes);
        ASSERT_EQ(whole, BitwiseCrc16(start, bytes)) << "length " << length;
        for (unsigned int cut = 0; cut <= length; cut += 7) {
            std::uint16_t first = Crc16Update(start, bytes.data(), static_cast<std::int32_t>(cut));
            ASSERT_EQ(Crc16Update(first, bytes.data() + cut,
                                  static_cast<std::int32_t>(length - cut)),
                      whole)
                << "length " << length << " cut at " << cut;
        }
    }
}

struct Route {
    std::string name;
    Crc16Routine update;
    int width;  // the folding width it needs
};

// The slicing tables, this processor's folding routines, and the choice
// among them; those that this processor and system cannot run are named in
// the output, so that a machine without them is plain to see.
std::vector<Route> UsableRoutes()
{
    std::vector<Route> routes{{"slicing", Crc16UpdateSlicing, 0}, {"fast", Crc16UpdateFast, 0}};
    const int width = Crc16FoldWidth();
    for (const Crc16FoldRoute &route : Crc16FoldRoutes()) {
        if (route.width <= width)
            routes.push_back({route.name, route.update, route.width});
        else
            std::printf("[ note     ] %s not run: this machine allows folding width %d\n",
                        route.name, width);
    }
    return routes;
}

// The choice for every width the detector can report, whatever this machine
// allows: a route wider than the processor's dies there of an illegal
// instruction, a narrower one than it could run only costs speed.
TEST(Crc16Fast, ChoosesTheWidestRouteTheWidthAllows)
{
    for (const int width : {0, 128, 256, 512}) {
        const Crc16Routine chosen = Crc16RoutineFor(width);
        int chosenWidth = chosen == Crc16UpdateSlicing ? 0 : -1;
        int widestAllowed = 0;
        for (const Crc16FoldRoute &route : Crc16FoldRoutes()) {
            if (route.update == chosen)
                chosenWidth = route.width;
            if (route.width <= width && route.width > widestAllowed)
                widestAllowed = route.width;
        }
        EXPECT_EQ(chosenWidth, widestAllowed) << "for folding width " << width;
    }
}

TEST(Crc16Fast, EveryLengthAtEveryAlignmentMatchesTheReference)
{
    constexpr unsigned int kMaxLength = 4096, kAlignments = 64;
    const std::vector<Route> routes = UsableRoutes();
    Bytes message = RandomBytes(kMaxLength, 7);
    std::vector<unsigned char> buffer(kMaxLength + kAlignments + 64);
    // Start one cache line in, so that every alignment lies in the buffer.
    unsigned char *base = buffer.data() + (64 - reinterpret_cast<std::uintptr_t>(buffer.data()) % 64);
    for (const Route &route : routes) {
        for (unsigned int length = 0; length <= kMaxLength; ++length) {
            auto start = static_cast<std::uint16_t>(length * 40503u);
            std::uint16_t expected = Crc16Update(start, message.data(), static_cast<std::int32_t>(length));
            for (unsigned int align = 0; align < kAlignments; ++align) {
                std::memcpy(base + align, message.data(), length);
                ASSERT_EQ(route.update(start, base + align, static_cast<std::int32_t>(length)),
                          expected)
                    << route.name << ": length " << length << " at alignment " << align;
            }
        }
    }
}

// A route may add up blocks of the period of the polynomial's powers
// before it folds them: lengths of a few such blocks and a little more or
// less, the first byte at every alignment.
TEST(Crc16Fast, LengthsAroundWholePeriodsMatchTheReference)
{
    constexpr std::size_t kPeriod = 32767, kAlignments = 64;
    const std::size_t periods[] = {2, 3, 8, 9, 17};
    const std::size_t extras[] = {0, 1, 2, 3, 63, 64, 65, 511, 512, 1025, kPeriod - 1};
    const Bytes message = RandomBytes(17 * kPeriod + kPeriod, 13);
    std::vector<unsigned char> buffer(message.size() + kAlignments + 64);
    unsigned char *base = buffer.data() + (64 - reinterpret_cast<std::uintptr_t>(buffer.data()) % 64);
    const std::vector<Route> routes = UsableRoutes();
    for (unsigned int align = 0; align < kAlignments; align += 5) {
        std::memcpy(base + align, message.data(), message.size());
        for (std::size_t count : periods)
            for (std::size_t extra : extras) {
                const std::size_t length = count * kPeriod + extra;
                auto start = static_cast<std::uint16_t>(length * 40503u);
                const std::uint16_t expected =
                    Crc16Update(start, message.data(), static_cast<std::int32_t>(length));
                for (const Route &route : routes)
                    ASSERT_EQ(route.update(start, base + align, static_cast<std::int32_t>(length)),
                              expected)
                        << route.name << ": " << count << " periods and " << extra
                        << " bytes at alignment " << align;
            }
    }
}

TEST(Crc16Fast, SeveralMebibytesWholeAndInPiecesMatchTheReference)
{
    const Bytes bytes = RandomBytes(5 * 1024 * 1024 + 7, 11);
    const std::uint16_t expected = Reference(0x1234, bytes);
    // Piece sizes around the block sizes of the routines and of the file reads.
    const std::int32_t pieces[] = {65536, 65535, 4097, 511, 1000003};
    for (const Route &route : UsableRoutes()) {
        EXPECT_EQ(route.update(0x1234, bytes.data(), static_cast<std::int32_t>(bytes.size())),
                  expected)
            << route.name << " on the whole";
        for (std::int32_t piece : pieces) {
            std::uint16_t crc = 0x1234;
            for (std::size_t at = 0; at < bytes.size(); at += static_cast<std::size_t>(piece)) {
                auto count = static_cast<std::int32_t>(
                    std::min<std::size_t>(static_cast<std::size_t>(piece), bytes.size() - at));
                crc = route.update(crc, bytes.data() + at, count);
            }
            EXPECT_EQ(crc, expected) << route.name << " in pieces of " << piece;
        }
    }
}

}  // namespace
