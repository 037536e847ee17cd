// Small fixtures for the GDI tests: memory DCs on DIB sections of any format
// (support/canvas.h), scoped objects, and both drawing paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "support/canvas.h"
#include "support/pixel_compare.h"
#include "w32x/gdi_debug.h"
#include "win32.h"

namespace gditest {

using testsupport::Canvas;
using testsupport::DibInfo;
using testsupport::MakeDibInfo;
using testsupport::Point;
using testsupport::PointSet;

// Selects an object for one scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, old_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A pen or brush deleted at the end of the scope.
template <class H>
class Owned {
 public:
  explicit Owned(H handle) : handle_(handle) {}
  ~Owned() { DeleteObject(handle_); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  operator H() const { return handle_; }

 private:
  H handle_;
};

// Runs a test body with fast paths on and with them off.
class BothPaths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { w32x::SetGdiFastPaths(GetParam()); }
  void TearDown() override { w32x::SetGdiFastPaths(true); }
};

inline std::string PathName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Fast" : "General"; }

}  // namespace gditest
