# What `cmake --install` puts where (GNUInstallDirs): the program and the snapshot
# tool, the desktop entry, the program's icon for the desktop's icon theme, the
# copyright statement and the manual pages. Nothing of the tests, the test driver or
# the libraries is installed.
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

# What Debian's policy asks of a package besides: the manual pages and the changelog
# compressed with gzip -9n (Package.cmake installs them in place of the plain pages).
set(VELDRAW_DEBIAN_FILES ${PROJECT_BINARY_DIR}/debian)
set(VELDRAW_MANUAL_PAGES veldraw.1 veldraw-snapshot.1)
set(VELDRAW_COMPRESSED_PAGES)
foreach(name IN ITEMS ${VELDRAW_MANUAL_PAGES} changelog.Debian)
  set(source ${PROJECT_SOURCE_DIR}/app/share/${name})
  if(name STREQUAL "changelog.Debian")
    set(source ${PROJECT_SOURCE_DIR}/app/share/debian/changelog)
  else()
    list(APPEND VELDRAW_COMPRESSED_PAGES ${VELDRAW_DEBIAN_FILES}/${name}.gz)
  endif()
  add_custom_command(
    OUTPUT ${VELDRAW_DEBIAN_FILES}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${VELDRAW_DEBIAN_FILES}/${name}.gz -P
            ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake
    COMMENT "Compressing ${name} for the Debian package"
    VERBATIM)
endforeach()
add_custom_target(veldraw_debian_files ALL DEPENDS ${VELDRAW_COMPRESSED_PAGES}
                                                   ${VELDRAW_DEBIAN_FILES}/changelog.Debian.gz)

# Three components: what every install holds (the default one), the plain manual
# pages of `cmake --install`, and the compressed pages and the changelog that only
# the Debian package holds (`--component Debian` installs them by hand).
install(TARGETS veldraw veldraw-snapshot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/share/veldraw.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${VELDRAW_ICON_THEME} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")
install(FILES ${PROJECT_SOURCE_DIR}/app/share/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
list(TRANSFORM VELDRAW_MANUAL_PAGES PREPEND ${PROJECT_SOURCE_DIR}/app/share/)
install(FILES ${VELDRAW_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Manuals)
install(FILES ${VELDRAW_COMPRESSED_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Debian EXCLUDE_FROM_ALL)
install(FILES ${VELDRAW_DEBIAN_FILES}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Debian
        EXCLUDE_FROM_ALL)
