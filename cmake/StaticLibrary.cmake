# libmorvex.a, for programs that link the library in (Linux only): the
# objects of the shared library, joined into one relocatable object in
# which every symbol but the Utl functions is made local, so that a
# program's own names can never meet the library's internal ones. The
# objects are position-independent, as a default (PIE) link needs them.
# Section groups are dissolved in the join: a group that the final link
# dropped in favour of a program's copy would leave the local symbols of
# the library pointing into a discarded section.
if(WIN32)
    return()
endif()

set(MORVEX_STATIC_DIR ${CMAKE_CURRENT_BINARY_DIR}/static)
set(MORVEX_STATIC_JOINED ${MORVEX_STATIC_DIR}/morvex_joined.o)
set(MORVEX_STATIC_OBJECT ${MORVEX_STATIC_DIR}/morvex.o)
add_custom_command(OUTPUT ${MORVEX_STATIC_OBJECT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVEX_STATIC_DIR}
    COMMAND ${CMAKE_CXX_COMPILER} -r -nostdlib -Wl,--force-group-allocation -o ${MORVEX_STATIC_JOINED}
            $<TARGET_OBJECTS:morvex_functions> $<TARGET_OBJECTS:morvex_os>
    COMMAND ${CMAKE_OBJCOPY} --wildcard --keep-global-symbol=Utl* ${MORVEX_STATIC_JOINED}
            ${MORVEX_STATIC_OBJECT}
    DEPENDS morvex_functions morvex_os $<TARGET_OBJECTS:morvex_functions> $<TARGET_OBJECTS:morvex_os>
    COMMENT "One object of the library for libmorvex.a, with only the Utl functions global"
    COMMAND_EXPAND_LISTS VERBATIM)

add_library(morvex_static STATIC ${MORVEX_STATIC_OBJECT})
set_target_properties(morvex_static PROPERTIES OUTPUT_NAME morvex LINKER_LANGUAGE C
                                               EXPORT_NAME morvex_static)
target_include_directories(morvex_static PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                                $<INSTALL_INTERFACE:include>)
target_link_libraries(morvex_static INTERFACE ${MORVEX_ATOMIC_LIBRARIES})
