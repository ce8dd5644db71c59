# What `cmake --install` lays out, and the Debian package made from it (`cpack -G DEB`):
#   bin/slots (games/slots in the package), bin/slots-save, slots-math, slots-bot
#   share/slots/machines, share/slots/store      the data files the game reads at run time
#   share/applications/slots.desktop, share/metainfo/com.example.slots.metainfo.xml
#   share/icons/hicolor/<n>x<n>/apps/slots.png  drawn by slots-icon at build time
#   share/doc/slots/copyright, changelog.gz; share/man/man1, man6
include(GNUInstallDirs)

# Installing (and so packaging) builds only what it installs, not the tests and benchmarks:
# build the targets first (`cmake --build --target slots-install`), then install or pack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(SLOTS_HOMEPAGE_URL "https://example.org/slots" CACHE STRING "The game's web page, named in its AppStream file")
set(SLOTS_MAINTAINER "The Slots developers <slots@example.org>" CACHE STRING "The Debian package's maintainer")

# The game itself goes to SLOTS_INSTALL_GAMEDIR: bin/ for `cmake --install`, games/ in the
# Debian package, as the distribution keeps its games.
set(SLOTS_INSTALL_GAMEDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the game's executable is installed")
install(TARGETS slots RUNTIME DESTINATION ${SLOTS_INSTALL_GAMEDIR})
install(TARGETS slots-save slots-math slots-bot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/machines ${PROJECT_SOURCE_DIR}/content/store
        DESTINATION ${CMAKE_INSTALL_DATADIR}/slots FILES_MATCHING PATTERN "*.json")

install(FILES ${PROJECT_SOURCE_DIR}/dist/slots.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/dist/com.example.slots.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/dist/com.example.slots.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/com.example.slots.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at the sizes desktops ask for.
set(icon_files)
foreach(size 16 24 32 48 64 128 256 512)
  set(icon ${PROJECT_BINARY_DIR}/dist/icons/${size}x${size}/slots.png)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist/icons/${size}x${size}
                     COMMAND slots-icon ${size} ${icon}
                     DEPENDS slots-icon VERBATIM)
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(slots-icons ALL DEPENDS ${icon_files})

# Manual pages, compressed as Debian keeps them.
set(man_pages)
foreach(page slots.6 slots-save.1 slots-math.1 slots-bot.1)
  string(REGEX REPLACE ".*[.]" "" section ${page})
  set(out ${PROJECT_BINARY_DIR}/dist/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist/man
                     COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/dist/man/${page} > ${out}
                     DEPENDS ${PROJECT_SOURCE_DIR}/dist/man/${page} VERBATIM)
  list(APPEND man_pages ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

# Debian wants the copyright and a compressed changelog in the package's doc folder.
set(changelog ${PROJECT_BINARY_DIR}/dist/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/dist/changelog > ${changelog}
                   DEPENDS ${PROJECT_SOURCE_DIR}/dist/changelog VERBATIM)
add_custom_target(slots-changelog ALL DEPENDS ${changelog} ${man_pages})
add_custom_target(slots-install DEPENDS slots slots-save slots-math slots-bot slots-icons slots-changelog)
install(FILES ${PROJECT_SOURCE_DIR}/dist/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME slots)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SLOTS_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "free-to-play slot machines with bonus games")
set(CPACK_PACKAGE_DESCRIPTION "Three themed slot machines (Ruby Crown, Lucky Farm and Zombieland) with
paylines, wilds, scatters, free spins, a mill bonus, a graves pick bonus and
a card gamble, and a lobby with a bonus wheel, a present and a daily reward.
Coins are play money; progress is kept in the player's data folder.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY slots)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SLOTS_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are opened at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
