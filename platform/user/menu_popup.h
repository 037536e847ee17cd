// What the popup menus' loop (menu_popup.cpp) and their painting (menu_popup_draw.cpp)
// share: the measures of a popup and the state of one open popup.
#pragma once

#include <vector>

#include "user/menu_model.h"

namespace user::menus {

constexpr int kFrame = 3;  // the raised edge and one pixel of the menu colour
constexpr int kCheckColumn = 16;
constexpr int kArrowColumn = 16;
constexpr int kAcceleratorGap = 12;
constexpr int kItemPadding = 4;
constexpr int kSeparatorHeight = 9;

// One open popup: its menu, window and highlighted item, and where its items lie.
struct PopupView {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int hot = -1;
  int opened_from = 0;      // the item's position in the menu above (or the bar)
  std::vector<RECT> items;  // client coordinates
  int accelerator_x = 0;
  SIZE size{};
};

// Paints a popup's frame and items (WM_PAINT of the popup class).
void PaintPopup(HWND window, const PopupView& view);

}  // namespace user::menus
