# veldraw_embed_resources(TARGET <target> RESOURCES <type> <name> <file> [<type> <name> <file> ...])
#
# Embeds resource files into an executable: the resource compiler (tools/rescomp)
# checks them and writes one C++ source of byte arrays and a table that registers
# itself with the resource module at start-up, and that source is added to the
# target. It goes into the target's own sources, not into a library, so the linker
# cannot drop the table as unreferenced. <type> is BITMAP or ICON; relative paths are
# taken from the calling directory. The target must link w32 and be defined in the
# calling directory; call this once per target.
function(veldraw_embed_resources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET" "RESOURCES")
  if(NOT arg_TARGET OR NOT TARGET ${arg_TARGET})
    message(FATAL_ERROR "veldraw_embed_resources: TARGET must name an existing target")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "veldraw_embed_resources: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  get_target_property(already ${arg_TARGET} VELDRAW_EMBEDDED_RESOURCES)
  if(already)
    message(FATAL_ERROR "veldraw_embed_resources: ${arg_TARGET} already has its resources")
  endif()
  list(LENGTH arg_RESOURCES count)
  math(EXPR remainder "${count} % 3")
  if(count EQUAL 0 OR NOT remainder EQUAL 0)
    message(FATAL_ERROR "veldraw_embed_resources: RESOURCES takes <type> <name> <file> triples")
  endif()

  set(arguments "")
  set(files "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR name_index "${i} + 1")
    math(EXPR file_index "${i} + 2")
    list(GET arg_RESOURCES ${i} type)
    list(GET arg_RESOURCES ${name_index} name)
    list(GET arg_RESOURCES ${file_index} file)
    string(TOUPPER "${type}" type)
    if(NOT type MATCHES "^(BITMAP|ICON)$")
      message(FATAL_ERROR "veldraw_embed_resources: resource type ${type} is not BITMAP or ICON")
    endif()
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    list(APPEND arguments ${type} ${name} ${file})
    list(APPEND files ${file})
  endforeach()

  set(output ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}_resources.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND rescomp -o ${output} ${arguments}
    DEPENDS rescomp ${files}
    COMMENT "Embedding the resources of ${arg_TARGET}"
    VERBATIM)
  target_sources(${arg_TARGET} PRIVATE ${output})
  # The generated source registers its table with the kernel's resource module.
  set_source_files_properties(${output} PROPERTIES
    INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:w32_kernel_resources,INTERFACE_INCLUDE_DIRECTORIES>")
  set_target_properties(${arg_TARGET} PROPERTIES VELDRAW_EMBEDDED_RESOURCES ON)
endfunction()
