// Window shapes: the region a window keeps of its rectangle. Outside it the window
// neither draws (its DCs, its children's) nor takes the mouse.
#include "user/window_system.h"

namespace user {

bool InShape(const Window* w, POINT screen) {
  if (!w->shape) return true;
  const POINT o = WindowOrigin(w);
  const POINT p{screen.x - o.x, screen.y - o.y};
  for (const RECT& r : w->shape->Rects()) {
    if (RectContains(r, p)) return true;
  }
  return false;
}

void SetWindowShape(Window* w, std::unique_ptr<Region> shape, bool redraw) {
  w->shape = std::move(shape);
  RefreshDcs();
  if (!redraw || w->desktop || !VisibleInTree(w)) return;
  // What the old shape hid of the parent and the siblings, or may now hide, is painted
  // again, and the window whole.
  if (!IsTop(w)) InvalidateUncovered(w->parent, w->window, w);
  InvalidateFrame(w);
}

}  // namespace user
