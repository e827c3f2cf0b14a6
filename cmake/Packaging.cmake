# `cpack` in a Windows build tree: one zip with the DLL, both import
# libraries, the .def file, the header, the CMake package, the tool, README
# and LICENSE, named for the Windows architecture (morvex-VERSION-win32.zip,
# morvex-VERSION-win64.zip), and beside it one with the debug files of the
# DLL and the tool (...-debug.zip), both made reproducible by
# NormalizeZips.cmake. The Debian packages come from debian/ (`make package`).
if(NOT WIN32)
    return()
endif()

math(EXPR MORVEX_POINTER_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
set(MORVEX_PACKAGE_FILE_NAME morvex-${PROJECT_VERSION}-win${MORVEX_POINTER_BITS})

set(CPACK_PACKAGE_NAME morvex)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${MORVEX_PACKAGE_FILE_NAME})
set(CPACK_COMPONENTS_ALL runtime development tools debug)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_ARCHIVE_SHIPPED_FILE_NAME ${MORVEX_PACKAGE_FILE_NAME})
set(CPACK_ARCHIVE_DEBUG_FILE_NAME ${MORVEX_PACKAGE_FILE_NAME}-debug)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/NormalizeZips.cmake)
# cpack passes on only the CPACK_ variables to the script.
set(CPACK_MORVEX_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION . COMPONENT development)

include(CPack)
cpack_add_component_group(shipped)
cpack_add_component_group(debug)
foreach(component runtime development tools)
    cpack_add_component(${component} GROUP shipped)
endforeach()
cpack_add_component(debug GROUP debug)
