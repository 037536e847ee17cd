# Runs veldraw-snapshot twice with the same arguments and compares the two files; then
# checks that bad arguments are refused with exit code 2.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(run first second)
  execute_process(COMMAND ${TOOL} --ticks 50 --clicks 1 --tick-count 2500 ${OUT}/${run}.png
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "veldraw-snapshot (${run} run) ended with ${status}: ${errors}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/first.png ${OUT}/second.png RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two runs with the same arguments gave different pictures: ${OUT}/first.png, ${OUT}/second.png")
endif()

foreach(bad "--ticks;x;${OUT}/bad.png" "--ticks;-1;${OUT}/bad.png" "--tick-count;4294967296;${OUT}/bad.png"
            "--clicks" "--frames;2;${OUT}/bad.png" "${OUT}/a.png;${OUT}/b.png" "")
  execute_process(COMMAND ${TOOL} ${bad} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 2)
    message(FATAL_ERROR "veldraw-snapshot ${bad} ended with ${status}, not 2")
  endif()
endforeach()
if(EXISTS ${OUT}/bad.png OR EXISTS ${OUT}/a.png)
  message(FATAL_ERROR "a refused run wrote a picture")
endif()
