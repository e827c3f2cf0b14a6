# Run by cpack on the zips it has written (CPACK_PACKAGE_FILES): each name
# once (cpack writes a directory once for every component installed into
# it), and two builds of one commit give the same bytes: entries in name
# order, every time set to one date, no owner or local time zone of the
# build. The date is
# SOURCE_DATE_EPOCH where the caller sets it, else that of the latest entry
# of debian/changelog, the date the Debian packages carry.
find_program(MORVEX_STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
find_program(MORVEX_PYTHON3 python3 REQUIRED)
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
    execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_MORVEX_CHANGELOG} -STimestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${MORVEX_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/../tools/zip_without_repeats.py ${zip}
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${MORVEX_STRIP_NONDETERMINISM} --type zip --timestamp ${epoch} ${zip}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
