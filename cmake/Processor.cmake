# The processor family whose fast paths a build carries, each in a folder of
# that name beside the portable code it stands in for: x86 (32- and 64-bit),
# arm64 (little-endian), or portable for every other processor, which runs
# the portable code alone.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    set(MORVEX_PROCESSOR x86)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(MORVEX_PROCESSOR arm64)
else()
    set(MORVEX_PROCESSOR portable)
endif()
