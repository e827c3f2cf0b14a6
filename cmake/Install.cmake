# Where `cmake --install` puts the library, its header and the files that
# let other builds find it: a CMake package (morvex::morvex) and morvex.pc.
# The runtime component is what a program needs to run; the development
# component is what a build needs to link against the library.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(MORVEX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/morvex)

install(TARGETS morvex EXPORT morvexTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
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

# The .pc file finds its prefix from its own place, so an unpacked package
# works wherever it lies, not only under the prefix it was built for.
file(RELATIVE_PATH MORVEX_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" MORVEX_PC_TO_PREFIX "${MORVEX_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/morvex.pc.in ${CMAKE_CURRENT_BINARY_DIR}/morvex.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/morvex.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

if(WIN32)
    # MSVC callers of the 32-bit DLL compiled against the header reference
    # _UtlName@N; this import library maps those names to the plain names
    # that the DLL exports. The 64-bit one maps plain names to plain names.
    find_program(MORVEX_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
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
endif()
