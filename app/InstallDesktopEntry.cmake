# Run by `cmake --install` (and by cpack): writes the menu entry for the prefix being installed to, then
# installs it. Given KWIRP_ENTRY_TEMPLATE, KWIRP_ENTRY (the file to write) and the folders
# KWIRP_GAMESDIR and KWIRP_DATADIR, each relative to the prefix or absolute.
foreach(folder GAMESDIR DATADIR)
    if(IS_ABSOLUTE "${KWIRP_${folder}}")
        set(full_${folder} "${KWIRP_${folder}}")
    else()
        set(full_${folder} "${CMAKE_INSTALL_PREFIX}/${KWIRP_${folder}}")
    endif()
endforeach()
set(KWIRP_PROGRAM "${full_GAMESDIR}/kwirp")
set(KWIRP_DEMO_FOLDER "${full_DATADIR}/kwirp/demo")
configure_file("${KWIRP_ENTRY_TEMPLATE}" "${KWIRP_ENTRY}" @ONLY)
file(INSTALL "${KWIRP_ENTRY}" DESTINATION "${full_DATADIR}/applications")
