# Warnings and hardening shared by every target of both builds. Warnings
# stop the build only where the presets and CI ask for it
# (CMAKE_COMPILE_WARNING_AS_ERROR), not for whoever builds the sources with
# a newer compiler.
add_compile_options(-Wall -Wextra)

if(MORVEX_ANALYZE)
    add_compile_options(-fanalyzer)
endif()

# The library's and the tool's C++: no exceptions, no run-time type data.
add_library(morvex_conventions INTERFACE)
target_compile_options(morvex_conventions INTERFACE -fno-exceptions -fno-rtti)

if(WIN32)
    # One self-contained DLL: no libgcc, libstdc++ or winpthread DLLs beside it.
    add_link_options(-static -Wl,--dynamicbase,--nxcompat)
    # Two builds of one commit give the same bytes wherever and whenever they
    # run: no link time in the PE header, and debug data that names sources
    # and generated files relative to their trees. The build tree's mapping
    # comes last, so it wins where the build tree lies inside the source tree.
    add_link_options(-Wl,--no-insert-timestamp)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                        -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)
    # The 32-bit DLL is a PE that the 9x family loads; the 64-bit one keeps
    # the linker's own version, the oldest that 64-bit Windows accepts, and
    # may be placed anywhere in the 64-bit address space.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        add_link_options(-Wl,--high-entropy-va)
    else()
        add_link_options(-Wl,--major-subsystem-version,4,--minor-subsystem-version,0)
    endif()
else()
    add_compile_options(-fstack-protector-strong)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    add_link_options(-Wl,-z,relro,-z,now -Wl,-z,noexecstack)
    # A 32-bit build takes files past 2 GiB and times past 2038 as a 64-bit
    # one does; no type of the public header changes with these.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)
    endif()
    if(MORVEX_SANITIZE STREQUAL "address")
        add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                            -fno-sanitize-recover=all)
        add_link_options(-fsanitize=address,undefined)
    elseif(MORVEX_SANITIZE STREQUAL "fuzzer")
        # Coverage for libFuzzer in every object; the fuzz programs add the
        # fuzzer's own main when they link.
        add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                            -fno-omit-frame-pointer -fno-sanitize-recover=all)
        add_link_options(-fsanitize=address,undefined)
    elseif(MORVEX_SANITIZE STREQUAL "thread")
        add_compile_options(-fsanitize=thread)
        add_link_options(-fsanitize=thread)
    endif()
endif()

if(MORVEX_COVERAGE)
    # The concurrency tests run the same lines on many threads at once;
    # counters updated without atomics come out wrong, even negative.
    add_compile_options(--coverage -fprofile-update=atomic)
    add_link_options(--coverage)
endif()
