# The files the Debian package holds beside the programs, made at build time from the programs
# themselves: icons, the language folder, manual pages; and where each is installed.
find_program(SW_HELP2MAN help2man REQUIRED)
find_program(SW_GZIP gzip REQUIRED)

set(SW_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/generated)
add_custom_command(OUTPUT ${SW_GENERATED}/icons.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SW_GENERATED}/hicolor
    COMMAND package_assets icons ${SW_GENERATED}/hicolor
    COMMAND ${CMAKE_COMMAND} -E touch ${SW_GENERATED}/icons.stamp
    DEPENDS package_assets
    COMMENT "Drawing the icons" VERBATIM)
# The stamp lies outside the folder, which is installed whole.
add_custom_command(OUTPUT ${SW_GENERATED}/LANGUAGE.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${SW_GENERATED}/LANGUAGE
    COMMAND package_assets language-folder $<TARGET_FILE:SW48260> ${SW_LANGUAGE_SOURCES} ${SW_GENERATED}/LANGUAGE
    COMMAND ${CMAKE_COMMAND} -E touch ${SW_GENERATED}/LANGUAGE.stamp
    DEPENDS package_assets SW48260 ${SW_LANGUAGE_FILES}
    COMMENT "Writing the language folder" VERBATIM)

# Manual pages from each program's --help and --version.
set(SW_MAN_NAME_SW48260 "configure the CANopen / Ethernet converter and build its images")
set(SW_MAN_NAME_Ser_48260_Update "update the converter through its serial boot loader")
set(SW_MAN_NAME_TCP_48260_Update "update the converter over Ethernet")
set(SW_MAN_NAME_devsim "simulate the converter's boot loader on a pseudo-terminal")
set(SW_MAN_PAGES)
foreach(program SW48260 Ser_48260_Update TCP_48260_Update devsim)
    set(page ${SW_GENERATED}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SW_GENERATED}/man
        COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${SW_HELP2MAN} -DGZIP=${SW_GZIP}
                -DPROGRAM=$<TARGET_FILE:${program}> -DNAME_LINE=${SW_MAN_NAME_${program}} -DOUTPUT=${page}
                -DINCLUDE=${CMAKE_CURRENT_SOURCE_DIR}/man/${program}.h2m
                -P ${CMAKE_CURRENT_SOURCE_DIR}/make_man_page.cmake
        DEPENDS ${program} ${CMAKE_CURRENT_SOURCE_DIR}/make_man_page.cmake
        COMMENT "Writing the manual page of ${program}" VERBATIM)
    list(APPEND SW_MAN_PAGES ${page})
endforeach()
# Debian wants the changelog of a package compressed, and reproducibly so (-n: no time stamp).
add_custom_command(OUTPUT ${SW_GENERATED}/changelog.gz
    COMMAND ${SW_GZIP} -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > ${SW_GENERATED}/changelog.gz
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
    COMMENT "Compressing the package's changelog")
add_custom_target(package_files ALL
    DEPENDS ${SW_GENERATED}/icons.stamp ${SW_GENERATED}/LANGUAGE.stamp ${SW_MAN_PAGES}
            ${SW_GENERATED}/changelog.gz)

install(DIRECTORY ${SW_GENERATED}/LANGUAGE DESTINATION share/SW48260)
install(DIRECTORY ${SW_GENERATED}/hicolor DESTINATION share/icons)
install(FILES ${SW_MAN_PAGES} DESTINATION share/man/man1)
install(FILES desktop/example.vexlor.sw48260.desktop desktop/example.vexlor.ser48260_update.desktop
        DESTINATION share/applications)
install(FILES desktop/example.vexlor.sw48260.metainfo.xml DESTINATION share/metainfo)
install(FILES debian/copyright ${SW_GENERATED}/changelog.gz DESTINATION share/doc/sw48260)
