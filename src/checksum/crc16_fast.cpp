#include <atomic>

#include "crc16.h"
#include "crc16_fast.h"
#include "platform/os.h"

namespace {

using Routine = std::uint16_t (*)(std::uint16_t, const void *, std::int32_t);

// Chosen on first use. Threads that race here all choose the same routine.
constinit std::atomic<Routine> chosen{nullptr};

Routine Choose()
{
    switch (Crc16FoldWidth()) {
    case 256:
        return Crc16UpdateFold256;
    case 128:
        return Crc16UpdateFold128;
    default:
        return Crc16UpdateSlicing;
    }
}

}  // namespace

int Crc16FoldWidth()
{
    const platform::VectorFeatures usable = platform::UsableVectorFeatures();
    if (!usable.sse2 || !usable.pclmul)
        return 0;
    return usable.avx2 && usable.vpclmul256 ? 256 : 128;
}

std::uint16_t Crc16UpdateFast(std::uint16_t crc, const void *bytes, std::int32_t count)
{
    Routine routine = chosen.load(std::memory_order_relaxed);
    if (routine == nullptr) {
        routine = Choose();
        chosen.store(routine, std::memory_order_relaxed);
    }
    return routine(crc, bytes, count);
}
