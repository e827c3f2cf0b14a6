# Where `cmake --install` puts the library, its header and the files that
# let other builds find it: a CMake package (morvex::morvex, and on Linux
# morvex::morvex_static for libmorvex.a) and morvex.pc.
# The runtime component is what a program needs to run; the development
# component is what a build needs to link against the library. On Linux the
# library directory is the multiarch one (lib/<triplet>) for the /usr prefix,
# as GNUInstallDirs takes it from the toolchain.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(MORVEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/morvex)

install(TARGETS morvex EXPORT morvexTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
if(NOT WIN32)
    install(TARGETS morvex_static EXPORT morvexTargets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/include/morvex.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

install(EXPORT morvexTargets NAMESPACE morvex:: DESTINATION ${MORVEX_CMAKE_DIR}
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/morvexConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/morvexConfig.cmake INSTALL_DESTINATION ${MORVEX_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/morvexConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/morvexConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/morvexConfigVersion.cmake
        DESTINATION ${MORVEX_CMAKE_DIR} COMPONENT development)

set(MORVEX_PC_FILE ${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/morvex.pc)
# What a static link needs beside libmorvex.a, where it needs anything.
set(MORVEX_PC_LIBS_PRIVATE "")
if(MORVEX_ATOMIC_LIBRARIES)
    set(MORVEX_PC_LIBS_PRIVATE "Libs.private: -latomic")
endif()
if(WIN32)
    # A zip is unpacked anywhere: the .pc file finds its prefix from its own place.
    file(RELATIVE_PATH MORVEX_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
         ${CMAKE_INSTALL_PREFIX})
    string(REGEX REPLACE "/$" "" MORVEX_PC_TO_PREFIX "${MORVEX_PC_TO_PREFIX}")
    set(MORVEX_PC_PREFIX "\${pcfiledir}/${MORVEX_PC_TO_PREFIX}")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/morvex.pc.in ${MORVEX_PC_FILE} @ONLY)
else()
    # The prefix is written as the install knows it (`--prefix DIR`, or /usr
    # for the packages), so that pkg-config sees the system's own directories
    # and leaves them out of the flags it prints.
    set(MORVEX_PC_PREFIX "@MORVEX_PC_PREFIX@")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/morvex.pc.in ${MORVEX_PC_FILE}.in @ONLY)
    install(CODE "set(MORVEX_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
                  configure_file(\"${MORVEX_PC_FILE}.in\" \"${MORVEX_PC_FILE}\" @ONLY)"
            COMPONENT development)
endif()
install(FILES ${MORVEX_PC_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

if(WIN32)
    # MSVC callers of the 32-bit DLL compiled against the header reference
    # _UtlName@N; this import library maps those names to the plain names
    # that the DLL exports. The 64-bit one maps plain names to plain names.
    # Any version of the tool will do: point MORVEX_LLVM_DLLTOOL at one where
    # the plain name is not on the path.
    find_program(MORVEX_LLVM_DLLTOOL NAMES llvm-dlltool REQUIRED)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(MORVEX_MACHINE i386:x86-64)
    else()
        set(MORVEX_MACHINE i386)
    endif()
    set(MORVEX_MSVC_IMPLIB ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/morvex.lib)
    add_custom_command(OUTPUT ${MORVEX_MSVC_IMPLIB}
        COMMAND ${MORVEX_LLVM_DLLTOOL} -m ${MORVEX_MACHINE} --kill-at -d ${MORVEX_LINK_DEF_FILE}
                -D morvex.dll -l ${MORVEX_MSVC_IMPLIB}
        DEPENDS ${MORVEX_LINK_DEF_FILE}
        COMMENT "MSVC import library morvex.lib")
    add_custom_target(morvex_msvc_implib ALL DEPENDS ${MORVEX_MSVC_IMPLIB})
    install(FILES ${MORVEX_MSVC_IMPLIB} ${MORVEX_LINK_DEF_FILE}
            DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)

    # The static runtime brings DWARF sections into the DLL and the tool. They
    # go into a debug file of each, kept beside the build and shipped in the
    # debug component; what is installed drops them and keeps a link to the
    # debug file, which debuggers follow. objcopy writes the time of the copy
    # into a PE header unless SOURCE_DATE_EPOCH names one: 0 is what the
    # linker leaves there.
    set(MORVEX_DEBUG_DIR ${CMAKE_BINARY_DIR}/debug)
    set(MORVEX_OBJCOPY ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
    list(JOIN MORVEX_OBJCOPY " " objcopy)
    foreach(shipped "morvex|morvex.dll|runtime" "morvex_cli|morvex.exe|tools")
        string(REPLACE "|" ";" shipped "${shipped}")
        list(POP_FRONT shipped target file component)
        set(debug_file ${MORVEX_DEBUG_DIR}/${file}.debug)
        add_custom_command(OUTPUT ${debug_file}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEX_DEBUG_DIR}
            COMMAND ${MORVEX_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
            DEPENDS ${target}
            COMMENT "Debug file ${file}.debug")
        add_custom_target(${target}_debug_file ALL DEPENDS ${debug_file})
        install(CODE "execute_process(COMMAND ${objcopy} --strip-debug
                          --add-gnu-debuglink=${debug_file}
                          \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${file}
                      COMMAND_ERROR_IS_FATAL ANY)"
                COMPONENT ${component})
        install(FILES ${debug_file} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT debug)
    endforeach()
else()
    # The installed tool finds the library of its own install tree, wherever
    # that lies. The build tree's tool carries the same search path: one
    # rewritten on install would get an empty entry, which the loader takes
    # for the current directory. A link where that path leads in the build
    # tree finds the library beside the tool.
    file(RELATIVE_PATH MORVEX_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(morvex_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${MORVEX_BIN_TO_LIB}")
    cmake_path(ABSOLUTE_PATH MORVEX_BIN_TO_LIB BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} NORMALIZE
               OUTPUT_VARIABLE MORVEX_BUILD_LIB_DIR)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${MORVEX_BUILD_LIB_DIR} MORVEX_LIB_DIR_IN_TREE)
    if(MORVEX_LIB_DIR_IN_TREE)
        set_target_properties(morvex_cli PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
        add_custom_target(morvex_build_tree_library_link
            COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEX_BUILD_LIB_DIR}
            COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_SONAME_FILE:morvex>
                    ${MORVEX_BUILD_LIB_DIR}/$<TARGET_SONAME_FILE_NAME:morvex>
            VERBATIM)
        add_dependencies(morvex_cli morvex_build_tree_library_link)
    endif()

    # The manual page is the tool's own --help, so the two never disagree.
    find_program(MORVEX_HELP2MAN help2man REQUIRED)
    set(MORVEX_MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
    set(MORVEX_MAN_PAGE ${MORVEX_MAN_DIR}/man1/morvex.1)
    set(MORVEX_MAN_TOOL $<TARGET_FILE:morvex_cli>)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        # A tool built for another processor answers through the emulator,
        # under its own name.
        list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
        set(MORVEX_MAN_TOOL ${MORVEX_MAN_DIR}/emulated/morvex)
        file(GENERATE OUTPUT ${MORVEX_MAN_TOOL}
             CONTENT "#!/bin/sh\nexec ${emulator} $<TARGET_FILE:morvex_cli> \"$@\"\n"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
    endif()
    add_custom_command(OUTPUT ${MORVEX_MAN_PAGE}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEX_MAN_DIR}/man1
        COMMAND ${MORVEX_HELP2MAN} --no-info
                "--name=the Morvex utility library on the command line"
                --output=${MORVEX_MAN_PAGE} ${MORVEX_MAN_TOOL}
        DEPENDS morvex_cli
        COMMENT "Manual page morvex.1"
        VERBATIM)
    add_custom_target(morvex_man_page ALL DEPENDS ${MORVEX_MAN_PAGE})
    install(FILES ${MORVEX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)

    # The functions' pages and the overview libmorvex(3) are made from
    # docs/reference.md, one page for each export of morvex.def.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    file(STRINGS ${MORVEX_DEF_FILE} exports REGEX "^ +Utl")
    set(MORVEX_FUNCTION_PAGES ${MORVEX_MAN_DIR}/man3/libmorvex.3)
    foreach(export IN LISTS exports)
        string(REGEX REPLACE "^ +(Utl[A-Za-z0-9]+).*" "\\1" name "${export}")
        list(APPEND MORVEX_FUNCTION_PAGES ${MORVEX_MAN_DIR}/man3/${name}.3)
    endforeach()
    set(MORVEX_REFERENCE ${PROJECT_SOURCE_DIR}/docs/reference.md)
    set(MORVEX_REFERENCE_MAN ${PROJECT_SOURCE_DIR}/tools/reference_man.py)
    add_custom_command(OUTPUT ${MORVEX_FUNCTION_PAGES}
        COMMAND ${Python3_EXECUTABLE} ${MORVEX_REFERENCE_MAN} ${MORVEX_REFERENCE} ${MORVEX_DEF_FILE}
                ${PROJECT_VERSION} ${MORVEX_MAN_DIR}/man3
        DEPENDS ${MORVEX_REFERENCE_MAN} ${MORVEX_REFERENCE} ${MORVEX_DEF_FILE}
        COMMENT "Manual pages of the functions, from docs/reference.md"
        VERBATIM)
    add_custom_target(morvex_function_pages ALL DEPENDS ${MORVEX_FUNCTION_PAGES})
    install(FILES ${MORVEX_FUNCTION_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
            COMPONENT development)
endif()
