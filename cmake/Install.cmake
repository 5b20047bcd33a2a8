# What `cmake --install` puts where: the game, its content, and what the desktop needs to list
# it (desktop entry, icons, AppStream metainfo, manual page).
install(TARGETS cargohaul RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CARGOHAUL_INSTALL_CONTENT_DIR})

set(CARGOHAUL_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/desktop)
install(FILES ${CARGOHAUL_DESKTOP_DIR}/${CARGOHAUL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CARGOHAUL_DESKTOP_DIR}/${CARGOHAUL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icons drawn by tools/desktop/make_icons.py; the window icon reads the same files from content/.
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/content/icons/cargohaul-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${CARGOHAUL_APP_ID}.png)
endforeach()

# The manual page is made from --help, so the two never disagree.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(CARGOHAUL_MAN_PAGE ${CMAKE_BINARY_DIR}/cargohaul.6)
add_custom_command(OUTPUT ${CARGOHAUL_MAN_PAGE}
  COMMAND $<TARGET_FILE:cargohaul> --help > ${CARGOHAUL_MAN_PAGE}.help
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/desktop/help_to_man.py ${PROJECT_VERSION}
          < ${CARGOHAUL_MAN_PAGE}.help > ${CARGOHAUL_MAN_PAGE}
  DEPENDS cargohaul ${CMAKE_SOURCE_DIR}/tools/desktop/help_to_man.py
  COMMENT "Writing the manual page cargohaul.6 from --help" VERBATIM)
add_custom_target(cargohaul_man_page ALL DEPENDS ${CARGOHAUL_MAN_PAGE})
install(FILES ${CARGOHAUL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
