# `cpack -G DEB` in the build folder: a Debian package of what Install.cmake installs,
# under /usr, with the manual pages compressed and the changelog that Debian's policy
# asks for. Its library dependencies come from dpkg-shlibdeps; the fonts the
# program draws its text in are recommended (without them it falls back to a face
# of its own), and so is libdecor's plugin that draws window titles and frames on
# Wayland compositors that leave them to the client.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldraw)
set(CPACK_PACKAGE_VERSION 1.7.0)
# The Debian revision: a package of an upstream release, whose changelog is
# changelog.Debian.gz. It and the version must be those of app/share/debian/changelog's
# first entry.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "The veldraw developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw test: a test scene, a wandering ball and a sliding banner")
# The summary becomes the description's first line; CPack indents the rest and
# writes an empty line as the policy's " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "veldraw opens one window with three canvases and a button: a fixed test scene
that the button hides and shows, a ball that takes a random step ten times a
second, and a banner that slides by one pixel ten times a second. It shows its
windows on X11 or on a Wayland compositor through SDL2.

veldraw-snapshot runs the same program in memory under a virtual clock and
writes a PNG picture of its window.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The veldraw developers <veldraw@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, xfonts-base, libdecor-0-plugin-1-cairo")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What every install holds and the Debian component (Install.cmake), without the plain
# manual pages.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};veldraw;Unspecified;/;${PROJECT_BINARY_DIR};veldraw;Debian;/")
include(CPack)
