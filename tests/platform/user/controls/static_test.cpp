// The STATIC class on a form: owner drawing, clicks, pictures, text and colours.
#include <gtest/gtest.h>

#include "platform/user/controls/form_fixture.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

using controls_test::Command;
using controls_test::FormTest;
using controls_test::kFace;
using controls_test::kFormColour;

using StaticTest = FormTest;

// The checks read the last WM_DRAWITEM the form recorded, so they hold however many times the form
// was painted. The message carries the control's id in wparam and again in CtlID, which is why
// both must be 3.
TEST_F(StaticTest, OwnerDrawnStaticIsPaintedByTheParentOnItsOwnDc) {
  const HWND canvas = Child("STATIC", "", SS_OWNERDRAW | SS_NOTIFY, 20, 30, 100, 60, 3);
  const HFONT font = CreateFontA(0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "FixedSys");
  // The font has to reach the control before Show, because the item DC's font is checked on the
  // paint that Show brings about.
  SendMessageA(canvas, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  Show();

  const auto items = Messages(WM_DRAWITEM);
  ASSERT_FALSE(items.empty());
  const controls_test::Received& r = items.back();
  EXPECT_EQ(r.wparam, 3u);
  EXPECT_EQ(r.item.CtlType, static_cast<UINT>(ODT_STATIC));
  EXPECT_EQ(r.item.CtlID, 3u);
  EXPECT_EQ(r.item.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(r.item.hwndItem, canvas);
  // rcItem is in the canvas's own client coordinates, so it starts at 0,0 and ends at its 100 by
  // 60 size; the 20,30 position in the form must not show up here.
  EXPECT_EQ(r.item.rcItem.left, 0);
  EXPECT_EQ(r.item.rcItem.top, 0);
  EXPECT_EQ(r.item.rcItem.right, 100);
  EXPECT_EQ(r.item.rcItem.bottom, 60);
  EXPECT_EQ(r.item_font, font) << "the control's WM_SETFONT font is selected in the item DC";
  EXPECT_EQ(r.item_pixel, kFormColour) << "nothing was erased before the parent drew";

  // On the screen: the owner's square, and the form's background everywhere else.
  EXPECT_EQ(w32x::ClientPixel(canvas, 7, 7), RGB(0, 0, 0));
  EXPECT_EQ(w32x::ClientPixel(canvas, 50, 30), kFormColour);
  EXPECT_EQ(w32x::ClientPixel(canvas, 99, 59), kFormColour);
  // The window goes before the font: WM_SETFONT does not hand over ownership, so the test deletes
  // the font, and no live control should still refer to it then.
  DestroyWindow(canvas);
  DeleteObject(font);
}

TEST_F(StaticTest, OwnerDrawnStaticWithoutAFontGivesTheSystemFont) {
  const HWND canvas = Child("STATIC", "", SS_OWNERDRAW, 0, 0, 50, 50, 4);
  Show();
  const auto items = Messages(WM_DRAWITEM);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().item_font, GetStockObject(SYSTEM_FONT));
  // The item DC did have SYSTEM_FONT selected, yet WM_GETFONT answers null, since no WM_SETFONT
  // was ever sent to this control.
  EXPECT_EQ(SendMessageA(canvas, WM_GETFONT, 0, 0), 0) << "WM_GETFONT: null for the system font";
}

TEST_F(StaticTest, NotifyStaticReportsClicksAndDoubleClicks) {
  const HWND label = Child("STATIC", "label", SS_NOTIFY, 10, 10, 80, 20, 1);
  Show();
  ASSERT_TRUE(w32x::Click(label, 5, 5));
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{1, STN_CLICKED, label}}));
  // Emptying the log lets the next comparison see only what the second click sends; otherwise
  // STN_CLICKED from the first would still be in the list.
  Log().clear();
  ASSERT_TRUE(w32x::Click(label, 5, 5));
  Pump();
  // The second click of a double click arrives as WM_LBUTTONDBLCLK (the class has
  // CS_DBLCLKS).
  EXPECT_EQ(Commands(), (std::vector<Command>{{1, STN_DBLCLK, label}}));
}

TEST_F(StaticTest, WithoutNotifyClicksGoToTheWindowBelow) {
  // The static is created first, so it lies above the button.
  const HWND label = Child("STATIC", "over", SS_LEFT, 10, 10, 80, 30, 1);
  // Both controls cover the same rectangle, so a click at 40,15 hits either one and only the
  // static's hit testing decides who gets it.
  const HWND button = Child("BUTTON", "under", BS_PUSHBUTTON, 10, 10, 80, 30, 2);
  Show();
  ASSERT_TRUE(w32x::Click(label, 40, 15));
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{2, BN_CLICKED, button}}));

  // With SS_NOTIFY the same static takes the click itself.
  Log().clear();
  // The style is changed on a live window, so this also needs the control to go by its present
  // style when it is hit, not by the style it was created with.
  SetWindowLongA(label, GWL_STYLE, GetWindowLongA(label, GWL_STYLE) | SS_NOTIFY);
  ASSERT_TRUE(w32x::Click(label, 40, 15));
  Pump();
  EXPECT_EQ(Commands(), (std::vector<Command>{{1, STN_CLICKED, label}}));
}

// Makes a 32-bit bitmap filled with one colour, apart from the top-left pixel. Pixels are
// 0x00RRGGBB while RGB() puts red in the low byte, so 0x00FF0000 here reads back as RGB(255, 0,
// 0). Both w and h must be at least 1, as bits[0] is written. The caller deletes the bitmap.
HBITMAP SolidBitmap(int w, int h, uint32_t xrgb, uint32_t corner) {
  std::vector<uint32_t> bits(static_cast<size_t>(w) * h, xrgb);
  bits[0] = corner;
  return CreateBitmap(w, h, 1, 32, bits.data());
}

// Measures the whole window rectangle, borders included; the statics measured here have no border,
// so it equals their client size.
SIZE WindowSize(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// GetWindowRect answers in screen coordinates; converting the corner to the parent's client area
// gives the same coordinates that Child was called with.
POINT ParentPos(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT p{r.left, r.top};
  ScreenToClient(GetParent(hwnd), &p);
  return p;
}

TEST_F(StaticTest, SetImageResizesABitmapStaticToThePictureAndReturnsThePrevious) {
  // Made as a text label, then given the bitmap style, as the run-time does it.
  const HWND logo = Child("STATIC", "", SS_LEFT | SS_NOTIFY, 10, 20, 480, 320, 1);
  // Setting GWL_STYLE replaces the complete style, so WS_CHILD and WS_VISIBLE are given again;
  // without them the label would lose both bits.
  SetWindowLongA(logo, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_BITMAP));
  const HBITMAP first = SolidBitmap(80, 80, 0x00FF0000, 0x00FF0000);
  const HBITMAP second = SolidBitmap(30, 20, 0x0000FF00, 0x0000FF00);
  // The result is the picture held before, which is 0 for the first one. The control shrinks from
  // 480 by 320 to 80 by 80 while its corner stays at 10,20.
  EXPECT_EQ(SendMessageA(logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
  EXPECT_EQ(WindowSize(logo).cx, 80);
  EXPECT_EQ(WindowSize(logo).cy, 80);
  EXPECT_EQ(ParentPos(logo).x, 10);
  EXPECT_EQ(ParentPos(logo).y, 20);
  Show();
  EXPECT_EQ(w32x::ClientPixel(logo, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(w32x::ClientPixel(logo, 79, 79), RGB(255, 0, 0));

  // Getting the first handle back shows that the control does not delete a replaced bitmap; both
  // bitmaps stay the test's own until the end.
  EXPECT_EQ(SendMessageA(logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
            reinterpret_cast<LRESULT>(first));
  EXPECT_EQ(WindowSize(logo).cx, 30);
  EXPECT_EQ(WindowSize(logo).cy, 20);
  EXPECT_EQ(SendMessageA(logo, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
  // The new picture is on the screen only after the pending paint has run, so the messages are
  // pumped before the pixel is read.
  Pump();
  EXPECT_EQ(w32x::ClientPixel(logo, 15, 10), RGB(0, 255, 0));

  // A picture of the wrong type is refused and changes nothing.
  const HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  // A refusal also answers 0, just as a first picture does, so the result alone proves little; the
  // following STM_GETIMAGE and the unchanged width show that the second bitmap is still in place.
  EXPECT_EQ(SendMessageA(logo, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageA(logo, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
  EXPECT_EQ(WindowSize(logo).cx, 30);
  DestroyWindow(logo);
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(StaticTest, CentredImageKeepsTheControlSizeAndFillsAroundWithTheCornerColour) {
  const HWND picture = Child("STATIC", "", SS_BITMAP | SS_CENTERIMAGE, 10, 10, 100, 60, 1);
  // The corner pixel differs from the rest, so the fill round the picture can be told from the
  // picture's main colour.
  const HBITMAP bitmap = SolidBitmap(20, 10, 0x0000FF00, 0x00FF00FF);
  EXPECT_EQ(SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
  // Without SS_CENTERIMAGE the control would have shrunk to 20 by 10. Here it keeps its size, and
  // the picture's offset is (100 - 20) / 2 = 40 across and (60 - 10) / 2 = 25 down.
  EXPECT_EQ(WindowSize(picture).cx, 100);
  EXPECT_EQ(WindowSize(picture).cy, 60);
  Show();
  // The bitmap sits at (40, 25); its top-left pixel is magenta.
  EXPECT_EQ(w32x::ClientPixel(picture, 40, 25), RGB(255, 0, 255));
  // This is pixel 10,5 of the bitmap, in its green part; the next two points lie outside the
  // bitmap and must show the corner's magenta.
  EXPECT_EQ(w32x::ClientPixel(picture, 50, 30), RGB(0, 255, 0));
  EXPECT_EQ(w32x::ClientPixel(picture, 0, 0), RGB(255, 0, 255));
  EXPECT_EQ(w32x::ClientPixel(picture, 99, 59), RGB(255, 0, 255));
  DestroyWindow(picture);
  DeleteObject(bitmap);
}

TEST_F(StaticTest, IconStaticTakesTheIconsSizeAndDrawsIt) {
  const HWND picture = Child("STATIC", "", SS_ICON, 10, 10, 200, 100, 1);
  const HICON icon = LoadIconA(nullptr, IDI_HAND);
  // STM_SETICON takes the handle in wparam, unlike STM_SETIMAGE, which takes it in lparam. The
  // icon comes from LoadIconA and is shared, so the test does not destroy it.
  EXPECT_EQ(SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
  EXPECT_EQ(WindowSize(picture).cx, 32);
  EXPECT_EQ(SendMessageA(picture, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
  Show();
  EXPECT_EQ(w32x::ClientPixel(picture, 16, 4), RGB(255, 0, 0)) << "the red disc";
  EXPECT_EQ(w32x::ClientPixel(picture, 0, 0), kFace) << "the default WM_CTLCOLORSTATIC brush round the disc";
}

TEST_F(StaticTest, TextIsDrawnOnTheBrushAndInTheColoursTheParentAnswers) {
  const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // For WM_CTLCOLORSTATIC wparam is the DC the control will draw with, so colours set here apply
  // to its text, and the brush returned fills its background. Returning nullopt leaves other
  // messages to the form's usual handling.
  SetHook([&](HWND, UINT msg, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
    if (msg != WM_CTLCOLORSTATIC) return std::nullopt;
    SetTextColor(reinterpret_cast<HDC>(wparam), RGB(255, 0, 0));
    // With an opaque background mode the text would be drawn on boxes in the DC's background
    // colour instead of directly on the yellow brush.
    SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
    return reinterpret_cast<LRESULT>(yellow);
  });
  const HWND label = Child("STATIC", "Velnorix", SS_LEFT, 10, 10, 150, 40, 1);
  Show();
  const auto asked = Messages(WM_CTLCOLORSTATIC);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().lparam, reinterpret_cast<LPARAM>(label));
  // The bottom-right pixel of the 150 by 40 label is far from the text, so it shows that the brush
  // covers the whole client area.
  EXPECT_EQ(w32x::ClientPixel(label, 149, 39), RGB(255, 255, 0));
  const RECT ink = InkBox(label, RGB(255, 0, 0));
  EXPECT_GT(ink.right, ink.left) << "the text is drawn in the parent's colour";
  EXPECT_LT(ink.left, 3) << "SS_LEFT starts at the left edge";

  // WM_SETTEXT repaints: an empty text leaves only the brush.
  SetWindowTextA(label, "");
  Pump();
  const RECT none = InkBox(label, RGB(255, 0, 0));
  // A right edge of 0 stands for no pixel of that colour, so the old text is gone.
  EXPECT_EQ(none.right, 0);
  DestroyWindow(label);
  DeleteObject(yellow);
}

TEST_F(StaticTest, TextAlignmentFollowsTheStyle) {
  const HWND left = Child("STATIC", "ab", SS_LEFT, 0, 0, 120, 20, 1);
  const HWND centre = Child("STATIC", "ab", SS_CENTER, 0, 30, 120, 20, 2);
  const HWND right = Child("STATIC", "ab", SS_RIGHT, 0, 60, 120, 20, 3);
  const HWND middle = Child("STATIC", "ab", SS_LEFT | SS_CENTERIMAGE, 0, 90, 120, 60, 4);
  Show();
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  const RECT l = InkBox(left, ink), c = InkBox(centre, ink), r = InkBox(right, ink), m = InkBox(middle, ink);
  ASSERT_GT(l.right, 0);
  EXPECT_LT(l.left, 3);
  // The control is 120 wide, so centred ink lies round 60; the tolerance of 3 allows for the blank
  // space beside the glyphs. In the same way the 60-high control centres its line round 30.
  EXPECT_NEAR((c.left + c.right) / 2.0, 60, 3);
  EXPECT_GT(r.right, 116);
  EXPECT_NEAR((m.top + m.bottom) / 2.0, 30, 4) << "SS_CENTERIMAGE centres one line";
  EXPECT_LT(l.top, 6);
}

TEST_F(StaticTest, DisabledStaticGreysItsText) {
  const HWND label = Child("STATIC", "Velnorix", SS_LEFT, 10, 10, 150, 20, 1);
  Show();
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_GT(InkBox(label, ink).right, 0);
  EnableWindow(label, FALSE);
  Pump();
  // No pixel may keep the normal text colour: the text is redrawn in the grey system colour, not
  // drawn over.
  EXPECT_EQ(InkBox(label, ink).right, 0);
  EXPECT_GT(InkBox(label, GetSysColor(COLOR_GRAYTEXT)).right, 0);
  EnableWindow(label, TRUE);
  Pump();
  EXPECT_GT(InkBox(label, ink).right, 0);
}

TEST_F(StaticTest, FramesAndRectanglesUseTheSystemColours) {
  const HWND black = Child("STATIC", "", SS_BLACKRECT, 0, 0, 20, 20, 1);
  const HWND frame = Child("STATIC", "", SS_BLACKFRAME, 30, 0, 20, 20, 2);
  const HWND etched = Child("STATIC", "", SS_ETCHEDFRAME, 60, 0, 20, 20, 3);
  Show();
  EXPECT_EQ(w32x::ClientPixel(black, 10, 10), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(w32x::ClientPixel(frame, 0, 10), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(w32x::ClientPixel(frame, 10, 10), kFormColour) << "a frame leaves its inside alone";
  // The etched frame is two one-pixel lines, a shadow line on the edge and a highlight just inside
  // it, so 0,0 and 1,1 differ.
  EXPECT_EQ(w32x::ClientPixel(etched, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(w32x::ClientPixel(etched, 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(w32x::ClientPixel(etched, 10, 10), kFormColour);
}

}  // namespace
