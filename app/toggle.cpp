// The button's click: hide canvas 1 if it is shown, show it if it is hidden, and name
// what the next click will do in the caption. The flag alone decides; the window is
// not asked whether it is visible.
#include <cmath>

#include "app/program.h"

void ToggleCanvas() {
  // The distance from 1: 1 becomes 0 and 0 becomes 1. Computed as a real, so that no
  // flag value can overflow.
  CanvasVisible = RoundToInt32(std::fabs(static_cast<long double>(CanvasVisible) - 1));

  CurrentObject = &Canvas1;
  SetVisible(CanvasVisible);

  CurrentObject = &ToggleButton;
  SetCaption(CanvasVisible != 0 ? HideCanvasCaption : ShowCanvasCaption);
}
