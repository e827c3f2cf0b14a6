/*
 * Sends CRC-16 updates to a routine picked from the processor's features, keeping the choice in an
 * atomic pointer.
 */
#include <atomic>

#include "crc16.h"
#include "crc16_fast.h"

namespace {

// Chosen on first use. Threads that race here all choose the same routine.
constinit std::atomic<Crc16Routine> chosen{nullptr};

}  // namespace

Crc16Routine Crc16RoutineFor(int width)
{
    // Relies on the widest-first order, so the first fit is the widest: on arm64, width 128 gives
    // PMULL and 0 the tables.
    for (const Crc16FoldRoute &route : Crc16FoldRoutes())
        if (route.width <= width)
            return route.update;
    return Crc16UpdateSlicing;
}

int Crc16FoldWidth()
{
    return Crc16FoldWidth(platform::UsableVectorFeatures());
}

int Crc16FoldChosenWidth()
{
    return Crc16FoldChosenWidth(platform::UsableVectorFeatures());
}

std::uint16_t Crc16UpdateFast(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    // Relaxed order is enough because the pointer publishes no other data.
    Crc16Routine routine = chosen.load(std::memory_order_relaxed);
    if (routine == nullptr) {
        routine = Crc16RoutineFor(Crc16FoldChosenWidth());
        chosen.store(routine, std::memory_order_relaxed);
    }
    return routine(crc, bytes, count);
}
