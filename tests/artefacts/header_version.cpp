// The header's version macros tell the version the build gives the library,
// its packages and its CMake package; a release that moves one moves all.
#include "morvex.h"

#include <string_view>

static_assert(MORVEX_VERSION_MAJOR == MORVEX_PROJECT_VERSION_MAJOR);
static_assert(MORVEX_VERSION_MINOR == MORVEX_PROJECT_VERSION_MINOR);
static_assert(MORVEX_VERSION_PATCH == MORVEX_PROJECT_VERSION_PATCH);
static_assert(std::string_view(MORVEX_VERSION) == MORVEX_PROJECT_VERSION);
