// Window shapes: a window draws and takes the mouse only inside its shape, and its
// parent paints what the shape leaves out.
#include "user/window_system.h"
#include "user_fixture.h"

namespace usertest {
namespace {

constexpr COLORREF kFace = RGB(212, 208, 200);
constexpr COLORREF kRed = RGB(255, 0, 0);

class ShapeTest : public UserTest {
 protected:
  static void Shape(HWND h, const RECT* keep) {
    user::Window* w = user::FromHandle(h);
    ASSERT_NE(w, nullptr);
    user::SetWindowShape(w, keep ? std::make_unique<user::Region>(*keep) : nullptr, true);
  }
};

TEST_F(ShapeTest, TheShapeClipsPaintingAndHitTesting) {
  for (DWORD clip : {DWORD{0}, DWORD{WS_CLIPCHILDREN}}) {
    HWND top = MakeTop(WS_POPUP | clip, 100, 100, 200, 150);
    HWND child = MakeFill(top, 1, RECT{10, 10, 50, 50}, kRed);
    const RECT leftHalf{0, 0, 20, 40};
    Shape(child, &leftHalf);
    ShowWindow(top, SW_SHOWNORMAL);
    w32x::PumpUntilIdle();
    EXPECT_EQ(w32x::ClientPixel(top, 15, 20), kRed) << clip;
    EXPECT_EQ(w32x::ClientPixel(top, 40, 20), kFace) << clip << ": the parent paints where the shape cuts";

    ClearLog();
    w32x::Click(top, 15, 20);
    w32x::Click(top, 40, 20);
    w32x::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(child, {WM_LBUTTONDOWN}).size(), 1u) << clip;
    EXPECT_EQ(MessagesOf(top, {WM_LBUTTONDOWN}).size(), 1u) << clip << ": outside the shape the parent is hit";
    POINT inside{115, 120}, outside{140, 120};
    EXPECT_EQ(WindowFromPoint(inside), child);
    EXPECT_EQ(WindowFromPoint(outside), top);

    // Without a shape the whole rectangle is the child's again.
    Shape(child, nullptr);
    w32x::PumpUntilIdle();
    EXPECT_EQ(w32x::ClientPixel(top, 40, 20), kRed) << clip;
    EXPECT_EQ(WindowFromPoint(outside), child);
    DestroyWindow(top);
  }
}

}  // namespace
}  // namespace usertest
