# `cpack` in a build tree: on Linux a Debian package per component (the
# runtime library, the development files, the command-line tool), for
# Windows one zip with the DLL, both import libraries, the .def file, the
# header, the tool, README and LICENSE.
set(CPACK_PACKAGE_NAME morvex)
set(CPACK_PACKAGE_VENDOR "Morvex")
set(CPACK_PACKAGE_CONTACT "Morvex developers <morvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_COMPONENTS_ALL runtime development tools)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_PACKAGE_FILE_NAME morvex-${PROJECT_VERSION}-win64)
    else()
        set(CPACK_PACKAGE_FILE_NAME morvex-${PROJECT_VERSION}-win32)
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
            DESTINATION . COMPONENT development)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The tool needs the library of the build tree to work out its own needs;
    # its dependency on libmorvex1 is stated below.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})

    set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libmorvex1)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
    set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
        "Morvex utility library: checks and conversions for 8-bit text, paths and files")
    # The library joins the linker cache when the package is installed.
    file(WRITE ${PROJECT_BINARY_DIR}/debian-runtime/triggers "activate-noawait ldconfig\n")
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian-runtime/triggers)

    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libmorvex-dev)
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
    set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
        "Morvex utility library: header, CMake package and pkg-config file")
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libmorvex1 (= ${PROJECT_VERSION})")

    set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME morvex)
    set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
    set(CPACK_COMPONENT_TOOLS_DESCRIPTION
        "morvex: the Morvex utility library on the command line")
    set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libmorvex1 (= ${PROJECT_VERSION})")

    # Every package carries the licence where Debian looks for it.
    foreach(component runtime development tools)
        string(TOUPPER ${component} upper)
        install(FILES ${PROJECT_SOURCE_DIR}/LICENSE RENAME copyright
                DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
                COMPONENT ${component})
    endforeach()
endif()

include(CPack)
