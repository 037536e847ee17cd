# `cpack -G DEB` in the build folder: a Debian package of what Install.cmake installs,
# under /usr. Its library dependencies come from dpkg-shlibdeps; the fonts the
# program draws its text in are recommended (without them it falls back to a face
# of its own), and so is libdecor's plugin that draws window titles and frames on
# Wayland compositors that leave them to the client.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veldraw)
set(CPACK_PACKAGE_VERSION 1.7.0)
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
include(CPack)
