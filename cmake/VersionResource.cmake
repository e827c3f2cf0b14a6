# The DLL and the tool carry the project's version in a version resource,
# so that Windows shows it in their properties.
foreach(shipped "morvex|morvex.dll|VFT_DLL|Morvex utility library"
                "morvex_cli|morvex.exe|VFT_APP|Morvex utility library on the command line")
    string(REPLACE "|" ";" shipped "${shipped}")
    list(POP_FRONT shipped target MORVEX_RC_FILE MORVEX_RC_FILE_TYPE MORVEX_RC_DESCRIPTION)
    get_filename_component(MORVEX_RC_NAME ${MORVEX_RC_FILE} NAME_WE)
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/version/${MORVEX_RC_FILE}.rc)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/morvex.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
endforeach()
