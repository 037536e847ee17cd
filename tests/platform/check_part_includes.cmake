cmake_minimum_required(VERSION 3.25)
# Compiles one-line probes, each with the flags of one library (a part of the stand-in,
# or the run-time layer and the program above it) as the build compiles that library's
# sources (COMMANDS, the build's compile_commands.json), and checks which includes
# succeed. OUT is a scratch folder.
#
# Each case: target | header | yes (must compile) or no (must fail to find the header).
set(cases
  "w32_formats|formats/bmp.h|yes"
  "w32_formats|kernel/clock.h|no"
  "w32_kernel|kernel/clock.h|yes"
  "w32_kernel|kernel/resource_table.h|yes"
  "w32_kernel|mm/timer.h|no"
  "w32_kernel|host/host.h|no"
  "w32_kernel|user/window_system.h|no"
  "w32_mm|mm/timer.h|yes"
  "w32_mm|kernel/exit_hooks.h|yes"
  "w32_mm|kernel/resource_table.h|no"
  "w32_mm|gdi/dc.h|no"
  "w32_host|host/host.h|yes"
  "w32_host|kernel/clock.h|no"
  "w32_host|host/sdl/sdl_host.h|no"
  "w32_host_sdl|host/sdl/sdl_host.h|yes"
  "w32_host_sdl|kernel/codepage.h|yes"
  "w32_host_sdl|w32x/headless.h|no"
  "w32_host_sdl|user/window_system.h|no"
  "w32_host_headless|kernel/clock.h|yes"
  "w32_host_headless|host/sdl/sdl_host.h|no"
  "w32_gdi|gdi/dc.h|yes"
  "w32_gdi|host/host.h|yes"
  "w32_gdi|formats/bmp.h|yes"
  "w32_gdi|kernel/clock.h|yes"
  "w32_gdi|user/window_system.h|no"
  "w32_gdi|mm/timer.h|no"
  "w32_gdi|w32x/testing.h|no"
  "w32_user|user/window_system.h|yes"
  "w32_user|user/controls/controls.h|yes"
  "w32_user|gdi/surface_dc.h|yes"
  "w32_user|gdi/dc.h|no"
  "w32_user|gdi/font_engine.h|no"
  "w32_user|kernel/global_memory_hook.h|no"
  "w32_user|comctl/comctl.h|no"
  "w32_user|host/sdl/sdl_host.h|no"
  "w32_user|w32x/testing.h|no"
  "w32_user|w32x/memory_faults.h|no"
  "w32_comctl|comctl/comctl.h|yes"
  "w32_comctl|user/window_system.h|no"
  "w32_comctl|gdi/dc.h|no"
  "runtime|win32/user.h|yes"
  "runtime|core/runtime.h|yes"
  "runtime|gdi/surface_dc.h|no"
  "runtime|platform/user/window_system.h|no"
  "runtime|w32x/testing.h|no"
  "drawtest|app/program.h|yes"
  "drawtest|user/window_system.h|no"
  "drawtest|host/host.h|no"
  "drawtest|kernel/resource_table.h|no"
)

file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
# The first compile command of each library.
foreach(i RANGE ${last})
  string(JSON command GET "${json}" ${i} command)
  if(command MATCHES " -o CMakeFiles/([a-z0-9_]+)\\.dir/")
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
    message(FATAL_ERROR "no compile command of ${part} in ${COMMANDS}")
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
    list(APPEND failures "${part} cannot include ${header}: ${errors}")
  elseif(expected STREQUAL "no")
    if(status EQUAL 0)
      list(APPEND failures "${part} can include ${header}")
    elseif(NOT errors MATCHES "${header}: No such file|'${header}' file not found")
      list(APPEND failures "${part} including ${header} failed otherwise: ${errors}")
    endif()
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${n} include probes as expected")
