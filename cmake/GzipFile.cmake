# cmake -DINPUT=<file> -DOUTPUT=<file.gz> -P GzipFile.cmake: compresses as Debian's
# policy asks for manual pages and changelogs, at the best ratio and without the
# file's name and time, so that the same file always gives the same bytes.
find_program(GZIP gzip REQUIRED)
cmake_path(GET OUTPUT PARENT_PATH folder)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${GZIP} -9nc ${INPUT} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "gzip ${INPUT}: ${result}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
