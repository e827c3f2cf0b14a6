// The walk of the vector routes, shared by each register width: the text
// in blocks of 64 bytes aligned to 64. An aligned block never crosses a
// page, so reading the whole block that holds the terminator, and the
// bytes before the text in the first one, cannot fault, though those are
// bytes the text does not own: the route files are built without the
// sanitizers' checks of each load for that reason.
//
// Only the route files include this, each for its own instruction set, so
// that nothing here is shared between them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "strings/byte_span_routes.h"

// Each route file needs a copy of its own, built for its instruction set.
namespace {  // NOLINT(cert-dcl59-cpp)

constexpr std::size_t kBlockSize = 64;

// Blocks stands for one register width: Blocks::AllIn(block) tells whether
// every byte of a block is in the class, Blocks::Outside(block) has a bit
// for each byte that is not, the first byte in the lowest bit.
template <typename Blocks>
std::size_t SpanByBlocks(const char *text, std::size_t limit)
{
    // The blocks are found by the address as a number, aligned down.
    // NOLINTBEGIN(performance-no-int-to-ptr)
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text);
    const std::size_t offset = at % kBlockSize;
    std::uintptr_t block = at - offset;
    std::uint64_t outside = Blocks::Outside(reinterpret_cast<const char *>(block)) >> offset;
    std::size_t covered = 0;
    if (outside == 0) {
        covered = kBlockSize - offset;
        for (;;) {
            if (covered >= limit)
                return limit;
            block += kBlockSize;
            if (!Blocks::AllIn(reinterpret_cast<const char *>(block)))
                break;
            covered += kBlockSize;
        }
        outside = Blocks::Outside(reinterpret_cast<const char *>(block));
    }
    // NOLINTEND(performance-no-int-to-ptr)
    const std::size_t span = covered + static_cast<std::size_t>(__builtin_ctzll(outside));
    return span < limit ? span : limit;
}

// The routes of one width, for every class in the order of SpanClass.
template <template <typename> class Blocks>
constexpr strings::SpanRoutes RoutesOf(const char *name)
{
    return {name,
            {SpanByBlocks<Blocks<strings::DigitBytes>>, SpanByBlocks<Blocks<strings::BlankBytes>>,
             SpanByBlocks<Blocks<strings::SpaceAndTabBytes>>,
             SpanByBlocks<Blocks<strings::PlainBytes>>}};
}

}  // namespace
