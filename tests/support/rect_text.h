// A rectangle as "(left,top,right,bottom)", for comparing rectangles in test
// expectations with a readable failure.
#pragma once

#include <string>

#include "win32.h"

namespace testsupport {

inline std::string RectText(const RECT& r) {
  std::string out = "(";
  out += std::to_string(r.left);
  out += ',';
  out += std::to_string(r.top);
  out += ',';
  out += std::to_string(r.right);
  out += ',';
  out += std::to_string(r.bottom);
  out += ')';
  return out;
}

}  // namespace testsupport
