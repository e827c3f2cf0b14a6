// Linux on a processor for which the library has no vector routines: none
// of them is usable.
#include "platform/os.h"

namespace platform {

VectorFeatures UsableVectorFeatures()
{
    return {};
}

}  // namespace platform
