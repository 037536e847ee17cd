# The menus of the user library: menu objects, the menu bar and the popups.
target_sources(w32_user PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_bar_impl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_popup_draw.cpp
)
