# Install rules: the program folder under <prefix>/lib/reelshelf, as the build lays it out in
# build/Reelshelf, with links in <prefix>/bin and the desktop's menu entries, icons, MIME type and
# AppStream data under <prefix>/share. The installed program folder is read-only and shared by all
# users; the marker file in it sends each user's settings to their own configuration folder.
include(GNUInstallDirs)
set(RS_INSTALL_PROGDIR lib/reelshelf)

foreach(program Reelshlf RsBackup RsDbUtil)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${RS_INSTALL_PROGDIR})
    endif()
endforeach()

install(FILES
    ${PROJECT_SOURCE_DIR}/resources/Reelshlf.ini
    ${PROJECT_SOURCE_DIR}/resources/TIPOFDAY.TXT
    ${RS_PROGRAM_DIR}/RSstruc.rsd
    ${RS_PROGRAM_DIR}/Sample.mdb
    DESTINATION ${RS_INSTALL_PROGDIR})
install(DIRECTORY ${RS_PROGRAM_DIR}/help DESTINATION ${RS_INSTALL_PROGDIR} OPTIONAL)
# file(CONFIGURE) rewrites only on a change, so a re-configure leaves the file's time alone.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/Reelshelf.shared
     CONTENT "This program folder is shared: each user's settings live in their own configuration folder.\n")
install(FILES ${CMAKE_BINARY_DIR}/Reelshelf.shared DESTINATION ${RS_INSTALL_PROGDIR})

# Commands on the PATH: relative links into the program folder, so the programs still find the
# folder they run from (the executable's own folder, links resolved).
set(rs_links "reelshelf:Reelshlf" "reelshelf-backup:RsBackup" "reelshelf-dbutil:RsDbUtil")
foreach(pair IN LISTS rs_links)
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 link)
    list(GET parts 1 program)
    if(TARGET ${program})
        install(CODE "
            set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
            file(MAKE_DIRECTORY \"\${bindir}\")
            file(CREATE_LINK ../${RS_INSTALL_PROGDIR}/${program} \"\${bindir}/${link}\" SYMBOLIC)
            message(STATUS \"Installing: \${bindir}/${link} -> ../${RS_INSTALL_PROGDIR}/${program}\")")
    endif()
endforeach()

set(rs_id org.example.reelshelf)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${rs_id}.Reelshelf.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(TARGET RsBackup)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${rs_id}.RsBackup.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${rs_id}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${rs_id}.Reelshelf.metainfo.xml
    ${CMAKE_BINARY_DIR}/${rs_id}.Reelshelf.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${rs_id}.Reelshelf.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${rs_id}.Reelshelf.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    if(TARGET RsBackup)
        install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${rs_id}.RsBackup.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endif()
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/packaging/reelshelf.1 ${CMAKE_BINARY_DIR}/man/reelshelf.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/man/reelshelf.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(alias reelshelf-backup reelshelf-dbutil)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/man/${alias}.1 CONTENT ".so man1/reelshelf.1\n")
    install(FILES ${CMAKE_BINARY_DIR}/man/${alias}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
