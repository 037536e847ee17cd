// A rectangle as "(left,top,right,bottom)", for comparing rectangles in test
// expectations with a readable failure.
#pragma once

#include <string>

#include "win32.h"

namespace testsupport {

inline std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

}  // namespace testsupport
