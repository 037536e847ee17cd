# veldraw_add_win32_program(<name> SOURCES <source>... [INCLUDE_DIRS <dir>...]
#                           [CODE <library>])
#
# Builds a program written against the platform's C API in one line: C or C++
# sources, whose process starts at WinMain (w32_winmain), and resource scripts (.rc),
# which the resource compiler (tools/rescomp) turns into a C++ source of byte arrays
# that registers the program's resources at start-up. That source goes into the
# program's own sources, so that the linker keeps its table.
#
# INCLUDE_DIRS are searched by the sources' #include and by the scripts' #include
# (after the script's own folder), so that both see the same header of ids; the
# scripts also find <windows.h> and the platform's other headers. Relative paths are
# taken from the calling directory. A change to a script, to a header it includes or
# to a file it names rebuilds the program. The project must enable C++ for the
# generated sources.
#
# CODE names an object library that then holds the program's code, its sources and
# compiled scripts without the entry routine: the program is built from it, and a test
# links it to call WinMain itself on the headless host.
function(veldraw_add_win32_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CODE" "SOURCES;INCLUDE_DIRS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "veldraw_add_win32_program(${name}): unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "veldraw_add_win32_program(${name}): SOURCES is required")
  endif()

  set(include_dirs "")
  foreach(dir ${arg_INCLUDE_DIRS})
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND include_dirs ${dir})
  endforeach()
  set(rescomp_includes "")
  foreach(dir ${include_dirs} ${PROJECT_SOURCE_DIR}/platform/include)
    list(APPEND rescomp_includes -I ${dir})
  endforeach()

  set(sources "")
  set(scripts "")
  foreach(source ${arg_SOURCES})
    if(source MATCHES "\\.[rR][cC]$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
      list(APPEND scripts ${source})
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()

  if(arg_CODE)
    set(code ${arg_CODE})
    add_library(${code} OBJECT ${sources})
    target_link_libraries(${code} PUBLIC w32)
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${code} w32_winmain)
  else()
    set(code ${name})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE w32_winmain w32)
  endif()
  if(include_dirs)
    target_include_directories(${code} PRIVATE ${include_dirs})
  endif()

  foreach(script ${scripts})
    cmake_path(GET script STEM stem)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}_${stem}_rc.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND rescomp -o ${output} ${rescomp_includes} --depfile ${output}.d ${script}
      DEPENDS rescomp ${script}
      DEPFILE ${output}.d
      COMMENT "Compiling the resource script ${stem}.rc of ${name}"
      VERBATIM)
    target_sources(${code} PRIVATE ${output})
    # The generated source registers its table with the kernel's resource module.
    set_source_files_properties(${output} PROPERTIES
      INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:w32_kernel_resources,INTERFACE_INCLUDE_DIRECTORIES>")
  endforeach()
endfunction()
