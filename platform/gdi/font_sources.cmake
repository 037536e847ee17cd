# The font engine's sources, included by this folder's CMakeLists.txt into w32_gdi.
target_sources(w32_gdi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/font_builtin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_catalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_enum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_freetype.cpp)
