# The parts of the Win32 stand-in (platform/), each a static library of its own.
#
#   w32_part(<name> DIR <dir> [SUBDIRS <folder>...] [DEPENDS <part>...]
#            [EXPORTS <header>...] [TEST_HEADERS <header>...])
#
# makes the library w32_<name> for the sources that the part's folder adds to it with
# target_sources. A part's sources include its headers as "<dir>/x.h": the headers of
# platform/<dir> and of the sub-folders named in SUBDIRS (user's controls/; other
# sub-folders, such as host/sdl in host, are parts of their own). Each part sees,
# besides the public platform/include:
#   - its own headers (private: no other target is given them);
#   - the EXPORTS of the parts it DEPENDS on, its internal interface to the parts
#     above it, and nothing else of theirs.
# TEST_HEADERS and the EXPORTS form the part's test interface, the INTERFACE
# library w32_<name>_testing that the tests of the part link to reach its internals.
# Headers are named relative to platform/<dir>; a new header of a part is private
# until its EXPORTS or TEST_HEADERS name it.
#
# The include roots are folders of links in the build tree, one per role, so that a
# folder holds exactly the headers of that role: a part whose DEPENDS do not name a
# higher part cannot include that part's headers, and its build fails if it tries.
# The dependencies link PRIVATE: a part's users get its symbols, not the includes of
# the parts under it.
set(W32_PLATFORM_DIR ${CMAKE_SOURCE_DIR}/platform)
set(W32_HEADER_ROOT ${CMAKE_BINARY_DIR}/platform_headers)

# Links <root>/<dir>/<header> to platform/<dir>/<header> for each header.
function(_w32_link_headers root dir)
  foreach(header ${ARGN})
    set(source ${W32_PLATFORM_DIR}/${dir}/${header})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "w32_part: ${dir}/${header} does not exist")
    endif()
    set(link ${root}/${dir}/${header})
    cmake_path(GET link PARENT_PATH parent)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endforeach()
endfunction()

function(w32_part name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIR" "SUBDIRS;DEPENDS;EXPORTS;TEST_HEADERS")
  if(NOT arg_DIR OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "w32_part(${name}): DIR is required; unexpected: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(target w32_${name})
  set(roots ${W32_HEADER_ROOT}/${name})
  file(REMOVE_RECURSE ${roots})

  # Every header of the part's folder and of the sub-folders it names.
  set(own "")
  foreach(folder "." ${arg_SUBDIRS})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${W32_PLATFORM_DIR}/${arg_DIR}
         ${W32_PLATFORM_DIR}/${arg_DIR}/${folder}/*.h)
    list(APPEND own ${headers})
  endforeach()
  _w32_link_headers(${roots}/private ${arg_DIR} ${own})
  _w32_link_headers(${roots}/export ${arg_DIR} ${arg_EXPORTS})
  _w32_link_headers(${roots}/testing ${arg_DIR} ${arg_TEST_HEADERS})

  add_library(${target} STATIC)
  target_include_directories(${target}
    PUBLIC ${W32_PLATFORM_DIR}/include
    PRIVATE ${roots}/private
    INTERFACE ${roots}/export)
  target_link_libraries(${target} PUBLIC Threads::Threads)
  foreach(dependency ${arg_DEPENDS})
    target_link_libraries(${target} PRIVATE w32_${dependency})
  endforeach()

  add_library(${target}_testing INTERFACE)
  target_include_directories(${target}_testing INTERFACE ${roots}/testing)
  target_link_libraries(${target}_testing INTERFACE ${target})
  # For the checks of the layers (tests/platform) and the fuzz build's instrumentation.
  set_property(GLOBAL APPEND PROPERTY W32_PARTS ${name})
endfunction()
