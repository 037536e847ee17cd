# The user library's loaders of resources from templates and tables: menus, strings
# and accelerators.
target_sources(w32_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accelerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_strings.cpp
)
