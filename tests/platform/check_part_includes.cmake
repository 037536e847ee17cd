cmake_minimum_required(VERSION 3.25)
# Compiles one-line probes, each with the flags of one part of the stand-in as the
# build compiles that part's sources (COMMANDS, the build's compile_commands.json),
# and checks which includes succeed. OUT is a scratch folder.
#
# Each case: part | header | yes (must compile) or no (must fail to find the header).
set(cases
  "formats|formats/bmp.h|yes"
  "formats|kernel/clock.h|no"
  "kernel|kernel/clock.h|yes"
  "kernel|kernel/resource_table.h|yes"
  "kernel|mm/timer.h|no"
  "kernel|host/host.h|no"
  "kernel|user/window_system.h|no"
  "mm|mm/timer.h|yes"
  "mm|kernel/exit_hooks.h|yes"
  "mm|kernel/resource_table.h|no"
  "mm|gdi/dc.h|no"
  "host|host/host.h|yes"
  "host|kernel/clock.h|no"
  "host|host/sdl/sdl_host.h|no"
  "host_sdl|host/sdl/sdl_host.h|yes"
  "host_sdl|kernel/codepage.h|yes"
  "host_sdl|w32x/headless.h|no"
  "host_sdl|user/window_system.h|no"
  "host_headless|kernel/clock.h|yes"
  "host_headless|host/sdl/sdl_host.h|no"
  "gdi|gdi/dc.h|yes"
  "gdi|host/host.h|yes"
  "gdi|formats/bmp.h|yes"
  "gdi|kernel/clock.h|yes"
  "gdi|user/window_system.h|no"
  "gdi|mm/timer.h|no"
  "gdi|w32x/testing.h|no"
  "user|user/window_system.h|yes"
  "user|user/controls/controls.h|yes"
  "user|gdi/surface_dc.h|yes"
  "user|gdi/dc.h|no"
  "user|gdi/font_engine.h|no"
  "user|kernel/global_memory_hook.h|no"
  "user|comctl/comctl.h|no"
  "user|host/sdl/sdl_host.h|no"
  "user|w32x/testing.h|no"
  "user|w32x/memory_faults.h|no"
  "comctl|comctl/comctl.h|yes"
  "comctl|user/window_system.h|no"
  "comctl|gdi/dc.h|no"
)

file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
# The first compile command of each part's library.
foreach(i RANGE ${last})
  string(JSON command GET "${json}" ${i} command)
  if(command MATCHES " -o CMakeFiles/w32_([a-z_]+)\\.dir/")
    set(part ${CMAKE_MATCH_1})
    if(NOT DEFINED command_${part})
      set(command_${part} "${command}")
      string(JSON directory_${part} GET "${json}" ${i} directory)
    endif()
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(failures "")
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 part)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  if(NOT DEFINED command_${part})
    message(FATAL_ERROR "no compile command of w32_${part} in ${COMMANDS}")
  endif()
  math(EXPR n "${n} + 1")
  set(probe ${OUT}/probe_${n}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  # The part's command, compiling the probe instead of its source, to no output.
  separate_arguments(arguments UNIX_COMMAND "${command_${part}}")
  set(probe_command "")
  set(skip FALSE)
  foreach(argument ${arguments})
    if(skip)
      set(skip FALSE)
    elseif(argument STREQUAL "-o" OR argument STREQUAL "-c")
      set(skip TRUE)
    else()
      list(APPEND probe_command ${argument})
    endif()
  endforeach()
  execute_process(COMMAND ${probe_command} -fsyntax-only ${probe}
    WORKING_DIRECTORY ${directory_${part}}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expected STREQUAL "yes" AND NOT status EQUAL 0)
    list(APPEND failures "w32_${part} cannot include ${header}: ${errors}")
  elseif(expected STREQUAL "no")
    if(status EQUAL 0)
      list(APPEND failures "w32_${part} can include ${header}")
    elseif(NOT errors MATCHES "${header}: No such file|'${header}' file not found")
      list(APPEND failures "w32_${part} including ${header} failed otherwise: ${errors}")
    endif()
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${n} include probes as expected")
