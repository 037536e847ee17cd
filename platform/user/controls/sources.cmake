# The system controls, the message box, the drawing helpers and the image loaders of
# the user library, added to w32_user by the user library's CMakeLists.txt.

set(_user_dir ${CMAKE_CURRENT_LIST_DIR}/..)
target_sources(w32_user PRIVATE
  ${_user_dir}/draw.cpp
  ${_user_dir}/draw_text.cpp
  ${_user_dir}/image_icon.cpp
  ${_user_dir}/image_load.cpp
  ${_user_dir}/image_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/static.cpp
  ${CMAKE_CURRENT_LIST_DIR}/button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/std_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_buffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/richedit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/combobox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scrollbar.cpp
)
unset(_user_dir)
