// The faster ways to the value of Crc16Update, and the choice among them.
// Every routine gives exactly Crc16Update's result for every input.
#pragma once

#include <cstdint>
#include <span>

#include "platform/os.h"

using Crc16Routine = std::uint16_t (*)(std::uint16_t crc, const void *bytes, std::int32_t count);

// Sixteen bytes per step through sixteen tables: any processor.
std::uint16_t Crc16UpdateSlicing(std::uint16_t crc, const void *bytes, std::int32_t count);

// A carry-less multiplication folding routine and the register width, in
// bits, that it needs.
struct Crc16FoldRoute {
    const char *name;
    Crc16Routine update;
    int width;
};

// The folding routines built for this processor, widest first; none where
// the processor has no carry-less multiply.
std::span<const Crc16FoldRoute> Crc16FoldRoutes();

// The widest folding that the vector features `usable` allow, or 0 when
// only the tables are safe.
int Crc16FoldWidth(const platform::VectorFeatures &usable);
// The width that Crc16UpdateFast chooses among them: the widest, but for a
// processor that runs the widest slower than the one below it.
int Crc16FoldChosenWidth(const platform::VectorFeatures &usable);

// The routine for a folding width that the processor allows: the widest
// route that needs no more, else the tables.
Crc16Routine Crc16RoutineFor(int width);

// Both for this process, asking the processor and the system afresh on
// every call.
int Crc16FoldWidth();
int Crc16FoldChosenWidth();
