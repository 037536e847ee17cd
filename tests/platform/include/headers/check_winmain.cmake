cmake_minimum_required(VERSION 3.25)
# Runs the WinMain probe with arguments and checks what WinMain was given and that
# its result became the exit code.
execute_process(COMMAND ${PROBE} first "second arg" third
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 7)
  message(FATAL_ERROR "exit code ${code}, expected 7 (WinMain's result); stderr: ${err}")
endif()
set(expected "instance ok\nprevious null\nshow 10\nline [first \"second arg\" third]\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "WinMain saw:\n${out}expected:\n${expected}")
endif()
