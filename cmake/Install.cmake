# What `cmake --install` puts where (GNUInstallDirs): the program and the snapshot
# tool, the desktop entry, the program's icon for the desktop's icon theme, and the
# manual pages. Nothing of the tests, the test driver or the libraries is installed.
include(GNUInstallDirs)

# The icon theme's PNG files, converted from the program's own ICO file at each of
# its sizes, and at the sizes that menus, docks and launchers show that it lacks,
# each pixel of its picture made a whole block (the pixel art stays sharp). The
# folder is made afresh, so a size dropped from the icon goes too.
set(VELDRAW_ICON_THEME ${PROJECT_BINARY_DIR}/icons/hicolor)
set(VELDRAW_ICON_STAMP ${PROJECT_BINARY_DIR}/icons/hicolor.stamp)
set(VELDRAW_ICON_SIZES 32 48 64 128 256)
add_custom_command(
  OUTPUT ${VELDRAW_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELDRAW_ICON_THEME}
  COMMAND icon_png ${PROJECT_SOURCE_DIR}/app/resources/appico.ico ${VELDRAW_ICON_THEME} veldraw ${VELDRAW_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch ${VELDRAW_ICON_STAMP}
  DEPENDS icon_png ${PROJECT_SOURCE_DIR}/app/resources/appico.ico
  COMMENT "Converting the program's icon for the icon theme"
  VERBATIM)
add_custom_target(veldraw_icons ALL DEPENDS ${VELDRAW_ICON_STAMP})

install(TARGETS veldraw veldraw-snapshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/share/veldraw.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${VELDRAW_ICON_THEME} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/app/share/veldraw.1 ${PROJECT_SOURCE_DIR}/app/share/veldraw-snapshot.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
