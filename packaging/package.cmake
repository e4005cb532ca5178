# The desktop's view of the installed game: its menu entry, its icon in the hicolor theme and
# its AppStream metadata; and `cpack -G DEB`, which makes a Debian package of the install.
set(QUIZ_APP_ID org.surnamequiz.SurnameQuiz)
set(QUIZ_PACKAGING ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

install(FILES ${QUIZ_PACKAGING}/linux/${QUIZ_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUIZ_PACKAGING}/linux/${QUIZ_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${QUIZ_PACKAGING}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUIZ_APP_ID}.png)
endforeach()
install(FILES ${QUIZ_PACKAGING}/icons/scalable.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QUIZ_APP_ID}.svg)

set(CPACK_PACKAGE_NAME surname-quiz)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "The Surname Quiz developers")
set(CPACK_PACKAGE_CONTACT "The Surname Quiz developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Word quiz: spell the surnames of football players")
set(CPACK_PACKAGE_DESCRIPTION
    "Each question shows a player's portrait, flag and first name; you spell the surname by pressing letter tiles. 330 players in 33 levels, hints bought with coins, a random ten, a time attack, a daily five and thirteen languages.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The linked libraries are found by dpkg-shlibdeps; libcurl and SDL_mixer (with alsa-lib) are
# opened when first needed, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libsdl2-mixer-2.0-0, libasound2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
