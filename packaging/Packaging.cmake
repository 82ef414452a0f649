# The desktop package: what goes where under /usr, and the Debian package
# CPack makes of it (`./dev package`). The content sits where the game looks
# for it from /usr/games: ../share/games/cargame.
include(GNUInstallDirs)

set(cargame_share ${CMAKE_INSTALL_DATAROOTDIR}/games/cargame)
install(TARGETS cargame RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${cargame_share})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/cargame.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/cargame_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME cargame.png)
endforeach()

# The manual page is the game's own --help, in section 6 (games), and the
# changelog, both compressed as Debian has them (no timestamps, so the
# package is the same from build to build).
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(cargame_manual ${CMAKE_BINARY_DIR}/cargame.6)
add_custom_command(
  OUTPUT ${cargame_manual}.gz
  COMMAND ${HELP2MAN} --no-info --section=6 --name=${PROJECT_DESCRIPTION}
          --version-string=${PROJECT_VERSION} --output=${cargame_manual} $<TARGET_FILE:cargame>
  COMMAND ${GZIP} -9nf ${cargame_manual}
  DEPENDS cargame
  COMMENT "The manual page from cargame --help"
  VERBATIM)
set(cargame_changelog ${CMAKE_BINARY_DIR}/changelog)
add_custom_command(
  OUTPUT ${cargame_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${cargame_changelog}
  COMMAND ${GZIP} -9nf ${cargame_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(cargame_package_files ALL DEPENDS ${cargame_manual}.gz ${cargame_changelog}.gz)
install(FILES ${cargame_manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${cargame_changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cargame)
set(CPACK_PACKAGE_VENDOR "The cargame developers")
set(CPACK_PACKAGE_CONTACT "The cargame developers <dev@cargame.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://cargame.invalid")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A single-player 3D car game: a driving school of five lessons that each\n\
judge one rule of the road, ten parking challenges, five city levels and a\n\
free-roam town, a showroom of five cars bought with coins, a garage for\n\
their colours and number plates, and a shop of rims and paints. An\n\
autopilot can drive any level by itself, and runs can be recorded and\n\
replayed. Without a display it plays a headless demo.")
# The libraries it links, as dpkg-shlibdeps finds them; the interface's
# font and a software GL driver come from the system too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
