# cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DNAME_LINE=... -DOUTPUT=....1.gz -P make_man_page.cmake
# A manual page from the program's --help and --version. help2man makes a subsection of the
# "Exit status:" block; man pages keep it in a section of its own.
get_filename_component(page ${OUTPUT} NAME_WLE)
get_filename_component(folder ${OUTPUT} DIRECTORY)
set(plain ${folder}/${page})
# Sections --help cannot give (FILES) come from an include file, when the program has one.
set(include)
if(INCLUDE AND EXISTS ${INCLUDE})
    set(include --include=${INCLUDE})
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${HELP2MAN} --no-info --section=1 --source=SW48260 "--manual=User Commands"
            "--name=${NAME_LINE}" ${include} --output=${plain} ${PROGRAM}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "help2man failed on ${PROGRAM}: ${result}")
endif()
file(READ ${plain} text)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" fixed "${text}")
if(fixed STREQUAL text)
    message(FATAL_ERROR "${PROGRAM} --help has no \"Exit status:\" block")
endif()
file(WRITE ${plain} "${fixed}")
execute_process(COMMAND ${GZIP} -9 -n -f ${plain} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${plain}: ${result}")
endif()
