// The tmpfs volumes of known size that the test set-up mounts (volumes.sh).
#pragma once

#include <string>

namespace support {

// The volume of `gib` GiB in the platform's form of path (reached through
// drive Z: under Wine), without a trailing separator; empty when it is not
// mounted.
std::string MountedVolume(int gib);

// The volume of 1 MiB, in the same form; empty when it is not mounted.
std::string MountedMebibyteVolume();

// The separator of the platform's paths.
char Separator();

}  // namespace support
