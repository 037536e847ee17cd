// The recording of the calls a DC receives, in the documented format.
#include "gdi_test_util.h"

namespace gditest {
namespace {

using Lines = std::vector<std::string>;

// Compares the text lines the w32x recorder keeps for GDI calls with literal strings, one line per
// call in call order. The fixture starts a recording on its canvas's DC before each test and stops
// it afterwards, so a test just makes calls and then takes the lines. Taking hands over what has
// gathered and leaves the recording running, so one test can check two batches. The RecordingScope
// tests do without the fixture and start and stop recordings themselves, because which DCs are
// covered is what they check.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override { w32x::StartDcRecording(canvas_.dc()); }
  void TearDown() override { w32x::StopDcRecording(canvas_.dc()); }
  HDC dc() const { return canvas_.dc(); }
  Lines Take() { return w32x::TakeDcRecording(canvas_.dc()); }

  Canvas canvas_{220, 240};
};

TEST_F(Recording, OutlinedAndFilledBoxesAsTheDrawingStatementsMakeThem) {
  // CreatePen takes no DC, yet it leaves a line: creating and deleting objects is recorded along
  // with the calls on the DC.
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
  HGDIOBJ oldPen = SelectObject(dc(), pen);
  HGDIOBJ oldBrush = SelectObject(dc(), GetStockObject(NULL_BRUSH));
  Rectangle(dc(), 10, 10, 90, 90);
  // The old objects go back before DeleteObject, because a pen still selected into a DC must not
  // be deleted. The arrow in a SelectObject line names the object that was replaced.
  SelectObject(dc(), oldBrush);
  SelectObject(dc(), oldPen);
  DeleteObject(pen);
  EXPECT_EQ(Take(), (Lines{
                        "CreatePen(PS_SOLID,0,0x00FFFFFF) -> pen solid 0 0x00FFFFFF",
                        "SelectObject(pen solid 0 0x00FFFFFF) -> stock BLACK_PEN",
                        "SelectObject(stock NULL_BRUSH) -> stock WHITE_BRUSH",
                        "Rectangle(10,10,90,90)",
                        "SelectObject(stock WHITE_BRUSH) -> stock NULL_BRUSH",
                        "SelectObject(stock BLACK_PEN) -> pen solid 0 0x00FFFFFF",
                        "DeleteObject(pen solid 0 0x00FFFFFF) -> TRUE",
                    }));

  // A COLORREF holds blue in the high byte and red in the low one, so 64, 160, 255 (0x40, 0xA0,
  // 0xFF) is written 0x00FFA040.
  HBRUSH brush = CreateSolidBrush(RGB(64, 160, 255));
  oldBrush = SelectObject(dc(), brush);
  oldPen = SelectObject(dc(), GetStockObject(NULL_PEN));
  Rectangle(dc(), 101, 171, 200, 220);
  SelectObject(dc(), oldPen);
  SelectObject(dc(), oldBrush);
  DeleteObject(brush);
  EXPECT_EQ(Take(), (Lines{
                        "CreateSolidBrush(0x00FFA040) -> brush solid 0x00FFA040",
                        "SelectObject(brush solid 0x00FFA040) -> stock WHITE_BRUSH",
                        "SelectObject(stock NULL_PEN) -> stock BLACK_PEN",
                        "Rectangle(101,171,200,220)",
                        "SelectObject(stock BLACK_PEN) -> stock NULL_PEN",
                        "SelectObject(stock WHITE_BRUSH) -> brush solid 0x00FFA040",
                        "DeleteObject(brush solid 0x00FFA040) -> TRUE",
                    }));
}

TEST_F(Recording, DeviceQueriesPalettesAndDisplayDcs) {
  // LOGPALETTE ends in an array of one entry, so a palette of one colour needs no extra memory
  // behind the struct.
  LOGPALETTE log{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE pal = CreatePalette(&log);
  HPALETTE old = SelectPalette(dc(), pal, FALSE);
  RealizePalette(dc());
  GetNearestColor(dc(), RGB(1, 2, 3));
  GetDeviceCaps(dc(), LOGPIXELSX);
  POINT org;
  GetDCOrgEx(dc(), &org);
  SelectPalette(dc(), old, TRUE);
  DeleteObject(pal);
  HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  // The expected lines end with CreateDCA: this DeleteDC is a call on another DC than the recorded
  // one, so it leaves no line.
  DeleteDC(display);
  EXPECT_EQ(Take(), (Lines{
                        "CreatePalette(1) -> palette 1",
                        "SelectPalette(palette 1,FALSE) -> stock DEFAULT_PALETTE",
                        "RealizePalette() -> 0",
                        "GetNearestColor(0x00030201) -> 0x00030201",
                        "GetDeviceCaps(88) -> 96",
                        "GetDCOrgEx() -> (0,0)",
                        "SelectPalette(stock DEFAULT_PALETTE,TRUE) -> palette 1",
                        "DeleteObject(palette 1) -> TRUE",
                        "CreateDCA(\"DISPLAY\",NULL) -> dc",
                    }));
}

TEST_F(Recording, CoordinateSpaces) {
  SetMapMode(dc(), MM_ANISOTROPIC);
  SetWindowExtEx(dc(), 10, 20, nullptr);
  SIZE size;
  // A horizontal extent of 0 is refused, so the line ends in FALSE and size must not be read
  // afterwards. Successful calls of this kind are written without a result.
  SetViewportExtEx(dc(), 0, 5, &size);
  SetWindowOrgEx(dc(), 1, 2, nullptr);
  POINT p{3, 4};
  LPtoDP(dc(), &p, 1);
  // World transforms are accepted in the advanced graphics mode, so this call has to come before
  // the two below.
  SetGraphicsMode(dc(), GM_ADVANCED);
  XFORM x{1, 0, 0, 1, 5, 0};
  SetWorldTransform(dc(), &x);
  ModifyWorldTransform(dc(), nullptr, MWT_IDENTITY);
  // 42 is no mapping mode: the number stands in place of a name, and the failure shows as a result
  // of 0.
  SetMapMode(dc(), 42);
  EXPECT_EQ(Take(), (Lines{
                        "SetMapMode(MM_ANISOTROPIC)",
                        "SetWindowExtEx(10,20,NULL)",
                        "SetViewportExtEx(0,5,ptr) -> FALSE",
                        "SetWindowOrgEx(1,2,NULL)",
                        "LPtoDP(ptr,1)",
                        "SetGraphicsMode(GM_ADVANCED)",
                        "SetWorldTransform((1,0,0,1,5,0))",
                        "ModifyWorldTransform(NULL,1)",
                        "SetMapMode(42) -> 0",
                    }));
}

TEST_F(Recording, LinesPixelsTextAndBlits) {
  MoveToEx(dc(), 10, 100, nullptr);
  LineTo(dc(), 100, 150);
  SetPixelV(dc(), 110, 32, RGB(255, 255, 255));
  SetBkColor(dc(), RGB(255, 255, 221));
  SetTextColor(dc(), RGB(255, 0, 0));
  TextOutA(dc(), 110, 118, "Vel! Norix", 10);
  Ellipse(dc(), 51, 171, 100, 220);
  HDC memory = CreateCompatibleDC(nullptr);
  // The source DC is a different one and appears merely as the argument memdc; the line belongs to
  // the destination.
  BitBlt(dc(), 0, 0, 80, 80, memory, 5, 0, SRCCOPY);
  GetPixel(dc(), 2, 2);
  DeleteDC(memory);
  EXPECT_EQ(Take(), (Lines{
                        "MoveToEx(10,100,NULL)",
                        "LineTo(100,150)",
                        "SetPixelV(110,32,0x00FFFFFF)",
                        "SetBkColor(0x00DDFFFF)",
                        "SetTextColor(0x000000FF)",
                        "TextOutA(110,118,\"Vel! Norix\",10)",
                        "Ellipse(51,171,100,220)",
                        "CreateCompatibleDC(NULL) -> memdc",
                        "BitBlt(0,0,80,80,memdc,5,0,SRCCOPY)",
                        "GetPixel(2,2) -> 0x00000000",
                    }));
}

TEST_F(Recording, FailuresAndOddTextAreShown) {
  SelectObject(dc(), nullptr);
  SetPixelV(dc(), -1, -1, 0);
  // The length 8 counts characters, not source text: a, quote, b, backslash, c, newline and the
  // two bytes 0x01 and 0xE9. The record escapes them so that the line stays printable.
  TextOutA(dc(), 0, 0, "a\"b\\c\n\x01\xE9", 8);
  PatBlt(dc(), 0, 0, 1, 1, 0x005A0000);
  // SRCCOPY needs a source bitmap, which PatBlt has not got, so the call fails. The code in the
  // call before has no name in the record and appears in hex.
  PatBlt(dc(), 0, 0, 1, 1, SRCCOPY);
  EXPECT_EQ(Take(), (Lines{
                        "SelectObject(NULL) -> NULL",
                        "SetPixelV(-1,-1,0x00000000) -> FALSE",
                        "TextOutA(0,0,\"a\\\"b\\\\c\\n\\x01\\xE9\",8)",
                        "PatBlt(0,0,1,1,0x005A0000)",
                        "PatBlt(0,0,1,1,SRCCOPY) -> FALSE",
                    }));
}

TEST(RecordingScope, OtherDcsAreNotRecordedUnlessAllAre) {
  Canvas a(4, 4), b(4, 4);
  w32x::StartDcRecording(a.dc());
  Rectangle(b.dc(), 0, 0, 1, 1);
  Rectangle(a.dc(), 0, 0, 2, 2);
  EXPECT_EQ(w32x::StopDcRecording(a.dc()), (Lines{"Rectangle(0,0,2,2)"}));
  // Drawing after the stop is not kept, so stopping a second time gives an empty list instead of
  // the earlier lines.
  Rectangle(a.dc(), 0, 0, 3, 3);
  EXPECT_TRUE(w32x::StopDcRecording(a.dc()).empty());

  // A null DC records every DC into one list, in the order of the calls: b's rectangle comes
  // before a's.
  w32x::StartDcRecording(nullptr);
  Rectangle(b.dc(), 0, 0, 1, 1);
  Rectangle(a.dc(), 0, 0, 2, 2);
  EXPECT_EQ(w32x::StopDcRecording(nullptr), (Lines{"Rectangle(0,0,1,1)", "Rectangle(0,0,2,2)"}));
}

TEST(RecordingScope, ADeletedDcKeepsItsRecording) {
  HDC dc = CreateCompatibleDC(nullptr);
  w32x::StartDcRecording(dc);
  SaveDC(dc);
  // The deletion is itself the last recorded line. Afterwards dc is a dead handle, used just to
  // look up its recording.
  DeleteDC(dc);
  EXPECT_EQ(w32x::StopDcRecording(dc), (Lines{"SaveDC() -> 1", "DeleteDC(memdc) -> TRUE"}));
}

}  // namespace
}  // namespace gditest
