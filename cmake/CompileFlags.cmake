# Compile flags for the project's own code: warnings and their promotion to errors, and
# the level of run-time checks. Included once from the top-level CMakeLists.txt before
# any target, so every target of the tree gets them; third-party headers (SDL2,
# FreeType, GoogleTest) come in through -isystem and are not warned about.

option(VELDRAW_WERROR "Treat compiler warnings in the project's own code as errors" ON)
option(VELDRAW_ALL_CHECKS "Evaluate the debugging checks (VELDRAW_DCHECK) too; the sanitizer stages set it" OFF)

# A set that GCC 12 and Clang 14 both know, for C and C++ alike, then the C++-only and
# the compiler-only ones.
add_compile_options(
  -Wall -Wextra -Wshadow -Wcast-qual -Wformat=2 -Wundef -Wvla -Wimplicit-fallthrough
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>
  $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wduplicated-cond>
  $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wlogical-op>)
if(VELDRAW_WERROR)
  add_compile_options(-Werror)
endif()

if(VELDRAW_ALL_CHECKS)
  add_compile_definitions(VELDRAW_ALL_CHECKS)
endif()
