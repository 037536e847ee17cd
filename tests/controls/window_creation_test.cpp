// Window creation from records: ids, table entries, the form defaults, the control
// kinds with their pictures, the style, geometry and caption properties and the
// geometry reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/resource_table.h"
#include "support/window_fixture.h"

namespace {

// The buffer starts as zeros, so a failed call gives an empty string. A class name longer than 63
// characters would be cut.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[128] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// These are screen coordinates of the whole window, frame included. The rectangle stays all zero
// when the call fails, so a missing window reads as 0, 0, 0, 0.
RECT RectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// The styles and positions that reach a form, as its OnMessage sees them.
std::vector<DWORD> StylesReceived;
std::vector<WINDOWPOS> PositionsReceived;
// WM_STYLECHANGED also reports extended style changes, so the GWL_STYLE check keeps those out of
// the list. Each later comparison is of the whole list, order included.
int32_t RecordStyleAndPosition() {
  if (EventContext.Message == WM_STYLECHANGED && EventContext.WParam == static_cast<WPARAM>(GWL_STYLE)) {
    StylesReceived.push_back(reinterpret_cast<const STYLESTRUCT*>(EventContext.LParam)->styleNew);
  }
  if (EventContext.Message == WM_WINDOWPOSCHANGING) {
    // The structure is copied because the pointer in LParam is good only while the message is
    // being handled.
    PositionsReceived.push_back(*reinterpret_cast<const WINDOWPOS*>(EventContext.LParam));
  }
  return 0;
}

ControlRecord Form;
ControlRecord Logo;
ControlRecord Button;
ControlRecord Canvas1;
ControlRecord Canvas2;
ControlRecord Canvas3;

using CreationTest = WindowFixture;

// No fixture runs here. The last two expectations therefore need the process-wide counters as they
// stand before any window is made: LastControlId begins at -1 so that the first id taken is 0.
TEST(ControlRecord, DeclaredRecordsOpenAsA480By320WindowAt80_80) {
  const ControlRecord r;
  EXPECT_EQ(r.ExStyle, 0u);
  EXPECT_EQ(r.ClassName, nullptr);
  EXPECT_EQ(r.Caption, nullptr);
  EXPECT_EQ(r.Style, 0x00CF0000u);
  EXPECT_EQ(r.X, 80);
  EXPECT_EQ(r.Y, 80);
  EXPECT_EQ(r.Width, 480);
  EXPECT_EQ(r.Height, 320);
  EXPECT_EQ(r.ControlId, 0);
  EXPECT_EQ(r.Handle, nullptr);
  EXPECT_EQ(r.TextColor, 0u);
  EXPECT_EQ(r.OnClick, nullptr);
  EXPECT_EQ(r.OnMessage, nullptr);
  EXPECT_EQ(LastControlId, -1);
  EXPECT_EQ(MainWindow, nullptr);
}

TEST_F(CreationTest, IdsFollowCreationOrderAndSecondApplicationsTakeNone) {
  CurrentObject = &Form;
  CreateForm();
  CurrentObject = &Logo;
  CreateLabel();
  CurrentObject = &Button;
  CreateButton();
  for (ControlRecord* canvas : {&Canvas1, &Canvas2, &Canvas3}) {
    CurrentObject = canvas;
    CreateCanvas();
  }
  const ControlRecord* records[] = {&Form, &Logo, &Button, &Canvas1, &Canvas2, &Canvas3};
  // An id is also the index of its record in the table: the form gets 0, Logo 1, Button 2 and the
  // canvases 3 to 5. Looking up by window handle has to lead to the same record.
  for (int id = 0; id < 6; ++id) {
    EXPECT_EQ(records[id]->ControlId, id);
    EXPECT_EQ(ControlAt(id), records[id]);
    EXPECT_EQ(FindRecordByHandle(records[id]->Handle), records[id]);
  }
  EXPECT_EQ(LastControlId, 5);

  const HWND logoWindow = Logo.Handle;
  Logo.BitmapName = MAKEINTRESOURCEA(1);
  CurrentObject = &Logo;
  CreateLabel();
  CurrentObject = &Button;
  CreateButton();
  // The second application works on the window that exists. Neither the handle nor the id counter
  // moves, although a picture has been asked for.
  EXPECT_EQ(Logo.Handle, logoWindow);
  EXPECT_EQ(LastControlId, 5);

  // A canvas has no second stage: another window, under the same id.
  const HWND canvasWindow = Canvas3.Handle;
  CurrentObject = &Canvas3;
  CreateCanvas();
  EXPECT_NE(Canvas3.Handle, canvasWindow);
  EXPECT_EQ(Canvas3.ControlId, 5);
  EXPECT_EQ(LastControlId, 5);
  // Entry 6 would be the next one filled, so finding it empty shows that none of the repeated
  // calls registered a record again.
  EXPECT_EQ(ControlTable[6].Kind, TableEntryKind::Empty);
}

TEST_F(CreationTest, TheFirstFormIsAnUnownedWindowOfTheProgramsClass) {
  CurrentObject = &Form;
  CreateForm();
  EXPECT_EQ(ClassOf(Form.Handle), "Velnorix5743");
  EXPECT_EQ(Form.ClassName, AppClassName);
  EXPECT_EQ(TextOf(Form.Handle), "veldraw");
  EXPECT_EQ(Form.Style, 0x00CF0000u);
  EXPECT_EQ(Form.ExStyle, 0x00010000u);
  EXPECT_EQ(GetWindow(Form.Handle, GW_OWNER), nullptr);
  EXPECT_EQ(GetMenu(Form.Handle), nullptr);
  const RECT r = RectOf(Form.Handle);
  EXPECT_EQ(r.left, 80);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right - r.left, 480);
  EXPECT_EQ(r.bottom - r.top, 320);
  EXPECT_EQ(MainWindow, Form.Handle);
  EXPECT_EQ(LastForm, Form.Handle);
}

// Every new window is sent DefaultFont without a redraw; a control keeps it.
std::vector<std::pair<WPARAM, LPARAM>> FontsReceived;
int32_t RecordFont() {
  if (EventContext.Message == WM_SETFONT) FontsReceived.push_back({EventContext.WParam, EventContext.LParam});
  return 0;
}

TEST_F(CreationTest, EveryNewWindowReceivesTheDefaultFontWithoutARedraw) {
  // The hook is set before CreateForm because WM_SETFONT arrives during creation; set afterwards,
  // it would miss the message.
  Form.OnMessage = RecordFont;
  CurrentObject = &Form;
  CreateForm();
  ASSERT_NE(DefaultFont, nullptr);
  EXPECT_EQ(Form.Font, DefaultFont);
  // Comparing the whole list also proves that the font is sent exactly once. The FALSE is the
  // message's redraw flag.
  EXPECT_EQ(FontsReceived, (std::vector<std::pair<WPARAM, LPARAM>>{{reinterpret_cast<WPARAM>(DefaultFont), FALSE}}));
  CurrentObject = &Logo;
  CreateLabel();
  EXPECT_EQ(Logo.Font, DefaultFont);
  // The label is asked for its font through the window, which shows that the control itself took
  // the font and not just the record.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(Logo.Handle, WM_GETFONT, 0, 0)), DefaultFont);
}

// MainWindow stays with the first form while LastForm moves to the newest. A control with no
// Parent goes into LastForm, as label does; one with a Parent set beforehand, as placed has, keeps
// it.
TEST_F(CreationTest, LaterFormsAreOwnedByTheMainWindowAndTakeLaterControls) {
  static ControlRecord second;
  static ControlRecord label;
  static ControlRecord placed;
  CurrentObject = &Form;
  CreateForm();
  CurrentObject = &second;
  CreateForm();
  EXPECT_EQ(second.ExStyle, 0x00010004u);
  EXPECT_EQ(second.Parent, Form.Handle);
  EXPECT_EQ(GetWindow(second.Handle, GW_OWNER), Form.Handle);
  EXPECT_EQ(MainWindow, Form.Handle);
  EXPECT_EQ(LastForm, second.Handle);
  CurrentObject = &label;
  CreateLabel();
  EXPECT_EQ(GetParent(label.Handle), second.Handle);
  placed.Parent = Form.Handle;
  CurrentObject = &placed;
  CreateLabel();
  EXPECT_EQ(GetParent(placed.Handle), Form.Handle);
  // The child window's own id is the record's id, so here it is 3 after the two forms and the
  // first label took 0, 1 and 2.
  EXPECT_EQ(GetDlgCtrlID(placed.Handle), placed.ControlId);
}

TEST_F(CreationTest, APlainFormKeepsItsCaptionAndHasStyleZero) {
  Form.Caption = "plain";
  CurrentObject = &Form;
  CreatePlainForm();
  EXPECT_EQ(Form.Style, 0u);
  EXPECT_EQ(TextOf(Form.Handle), "plain");
  EXPECT_EQ(MainWindow, Form.Handle);
}

// A record's ControlId is 0 before registration, and 0 is also the id of the first record made.
// The two states can't be told apart, so only ids other than 0 protect a record from being entered
// twice.
TEST_F(CreationTest, ARecordWithAnIdIsNotEnteredAgainAndIdZeroIs) {
  CurrentObject = &Form;
  CreateForm();
  CurrentObject = &Logo;
  CreateLabel();
  CurrentObject = &Logo;
  CreateChildOfClass(StandardClassNames.Static, 0x50000100);  // id 1 kept
  EXPECT_EQ(LastControlId, 1);
  CurrentObject = &Form;
  CreateForm();  // id 0 looks unregistered: a new id and a second entry
  EXPECT_EQ(Form.ControlId, 2);
  EXPECT_EQ(ControlAt(0), &Form);
  EXPECT_EQ(ControlAt(2), &Form);
}

// A child window can't be made without a parent, and there is no form yet to supply one.
// Registration and the font field don't depend on the window, so they are filled in all the same.
TEST_F(CreationTest, AControlBeforeAnyFormFailsToBeCreatedButStaysRegistered) {
  CurrentObject = &Logo;
  CreateLabel();
  EXPECT_EQ(Logo.Handle, nullptr);
  EXPECT_EQ(Logo.Parent, nullptr);
  EXPECT_EQ(ControlAt(0), &Logo);
  EXPECT_EQ(Logo.Font, DefaultFont);
  // Logo sits in the table with a null handle at this point, so the lookup has to refuse null
  // rather than match that entry.
  EXPECT_EQ(FindRecordByHandle(nullptr), nullptr);
}

TEST_F(CreationTest, FixedFrameAndMaximizeBoxReachTheWindowAsTwoStyles) {
  Form.OnMessage = RecordStyleAndPosition;
  CurrentObject = &Form;
  CreateForm();
  SetSizeable(0);
  // From 0x00CF0000, turning sizing off clears 0x00040000 and sets 0x01000000, which gives
  // 0x01CB0000. Turning it on again reverses both changes.
  EXPECT_EQ(Form.Style, 0x01CB0000u);
  // The first argument is a bit number, not a mask: bit 16 is 0x00010000, which takes 0x01CB0000
  // to 0x01CA0000.
  SetStyleBit(16, 0);
  EXPECT_EQ(Form.Style, 0x01CA0000u);
  EXPECT_EQ(StylesReceived, (std::vector<DWORD>{0x01CB0000, 0x01CA0000}));
  // The two masked styles can be present on the window without being in the record: one comes with
  // showing it, the other is added by Windows to top-level windows.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(Form.Handle, GWL_STYLE)) & ~DWORD{WS_VISIBLE | WS_CLIPSIBLINGS},
            0x01CA0000u);
  SetSizeable(1);
  EXPECT_EQ(Form.Style, 0x00CE0000u);
  // Any value other than 0 turns the bit on, so 7 does the same as 1.
  SetStyleBit(16, 7);
  EXPECT_EQ(Form.Style, 0x00CF0000u);
  // A style has bits 0 to 31. Numbers on either side of that range change nothing.
  SetStyleBit(32, 1);
  SetStyleBit(-1, 1);
  EXPECT_EQ(Form.Style, 0x00CF0000u);
}

TEST_F(CreationTest, EachGeometryWriteAppliesAllFourFields) {
  Form.OnMessage = RecordStyleAndPosition;
  CurrentObject = &Form;
  CreateForm();
  // Creating the form can send position messages too, so the list is emptied to leave just the two
  // writes that follow.
  PositionsReceived.clear();
  Form.Width = 508;
  ApplyPosition();
  Form.Height = 254;
  ApplyPosition();
  ASSERT_EQ(PositionsReceived.size(), 2u);
  // The second row still carries the width of 508 from the first write, because each call sends X,
  // Y, Width and Height together from the record.
  const int expected[2][4] = {{80, 80, 508, 320}, {80, 80, 508, 254}};
  for (int i = 0; i < 2; ++i) {
    const WINDOWPOS& p = PositionsReceived[i];
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.cx, p.cy}), (std::vector<int>(expected[i], expected[i] + 4)));
    EXPECT_TRUE(p.flags & SWP_NOZORDER);
  }
}

TEST_F(CreationTest, FixedFrameClientAreaOfTheDrawTestWindow) {
  CurrentObject = &Form;
  CreateForm();
  SetSizeable(0);
  SetStyleBit(16, 0);
  Form.Width = 508;
  ApplyPosition();
  Form.Height = 254;
  ApplyPosition();
  ReadObject = &Form;
  // The fixed frame takes 3 pixels on each side and the caption 19: 508 - 6 = 502 across, and 254
  // - 6 - 19 = 229 down.
  EXPECT_EQ(GetClientWidth(), 502);
  EXPECT_EQ(GetClientHeight(), 229);
  // The reads leave the client rectangle in the shared GeometryRect. Its left and top are 0, so
  // right and bottom are the width and height.
  EXPECT_EQ(GeometryRect.right, 502);
  EXPECT_EQ(GeometryRect.bottom, 229);
}

TEST_F(CreationTest, WritesToARecordWithoutAWindowAreUsedAtCreation) {
  CurrentObject = &Form;
  Form.X = 10;
  ApplyPosition();
  SetCaption("stored");
  SetSizeable(0);
  ReadObject = &Form;
  GeometryRect = {1, 2, 3, 4};
  // The result is the right field as it stands, not right minus left, which would be 2 here.
  EXPECT_EQ(GetClientWidth(), 3);  // no window: the rectangle keeps what it held
  // A plain form is used because it takes its caption from the record, so the stored text can be
  // seen on the window.
  CreatePlainForm();
  EXPECT_EQ(RectOf(Form.Handle).left, 10);
  EXPECT_EQ(TextOf(Form.Handle), "stored");
}

// The screen is 1024 by 768. A size of 480 by 320 gives X = (1024 - 480) / 2 = 272 and Y = (768 -
// 320) / 2 = 224; 481 leaves 543, and half of that is cut to 271. A side larger than the screen is
// first reduced to it, so 2000 becomes 1024 with X = 0. A later ApplyPosition is what would move
// the window.
TEST_F(CreationTest, CenterOnScreenCentresTheRecordOnly) {
  const struct {
    int32_t width, height;
    int32_t x, y, widthAfter, heightAfter;
  } cases[] = {
      {480, 320, 272, 224, 480, 320}, {481, 321, 271, 223, 481, 321},  // an odd remainder rounds down
      {2000, 320, 0, 224, 1024, 320}, {480, 900, 272, 0, 480, 768},   {1024, 768, 0, 0, 1024, 768},
  };
  CurrentObject = &Form;
  CreateForm();
  for (const auto& c : cases) {
    Form.Width = c.width;
    Form.Height = c.height;
    CenterOnScreen();
    EXPECT_EQ(Form.X, c.x) << c.width;
    EXPECT_EQ(Form.Y, c.y) << c.height;
    EXPECT_EQ(Form.Width, c.widthAfter);
    EXPECT_EQ(Form.Height, c.heightAfter);
    EXPECT_EQ(RectOf(Form.Handle).left, 80);  // the window does not move
  }
}

TEST_F(CreationTest, VisibilityAndCaptionReachTheWindow) {
  MakeForm(Form);
  CurrentObject = &Button;
  CreateButton();
  SetVisible(0);
  EXPECT_FALSE(IsWindowVisible(Button.Handle));
  // Any value other than 0 shows the window.
  SetVisible(5);
  EXPECT_TRUE(IsWindowVisible(Button.Handle));
  EXPECT_EQ(Button.Style, 0x50010000u);
  static const char caption[] = "hide CANVAS";
  SetCaption(caption);
  EXPECT_EQ(TextOf(Button.Handle), "hide CANVAS");
  // This compares addresses, not text: the record keeps the caller's pointer, so the characters
  // must live as long as the record uses them.
  EXPECT_EQ(Button.Caption, caption);
}

// A 4 x 4 bitmap resource named "PICTURE", 24 bits per pixel.
struct PictureResource {
  BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Four pixels of 3 bytes make 12 bytes, already a multiple of 4, so the rows need no padding.
  // They must follow the header directly, as a bitmap resource has no file header.
  uint8_t rows[4][12] = {};
};
const PictureResource kPicture;
const kernel::ResourceEntry kResources[] = {
    {nullptr, 2, "PICTURE", 0, reinterpret_cast<const uint8_t*>(&kPicture), sizeof kPicture},
};

class PictureTest : public WindowFixture {
 protected:
  // The pictures are registered before any test asks for one, and the form is made because labels
  // and buttons need a parent.
  void SetUp() override {
    WindowFixture::SetUp();
    kernel::RegisterResources(kResources, std::size(kResources));
    MakeForm(Form);
  }
  // The table is process-wide, so it is withdrawn here to keep later tests from finding these
  // pictures.
  void TearDown() override { kernel::UnregisterResources(kResources); }

  static DWORD WindowStyle(HWND window) { return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)); }
  // Serves labels and buttons alike, since both take the image type in WPARAM and answer with the
  // handle of the current image, or 0 if there is none.
  static LRESULT Image(HWND window, UINT message, WPARAM type) { return SendMessageA(window, message, type, 0); }
};

TEST_F(PictureTest, ALabelGetsItsBitmapOnTheSecondApplication) {
  CurrentObject = &Logo;
  CreateLabel();
  EXPECT_EQ(Logo.Style, 0x50000100u);
  Logo.Y = 10;
  ApplyMove();
  Logo.X = 10;
  ApplyMove();
  // The resource is named in capitals; finding it by this spelling shows that the lookup ignores
  // case.
  Logo.BitmapName = "picture";
  CreateLabel();
  // The first application leaves a text label, 0x50000100. The second turns it into a picture
  // label by adding 0x0E, on the same window.
  EXPECT_EQ(Logo.Style, 0x5000010Eu);
  EXPECT_EQ(WindowStyle(Logo.Handle), 0x5000010Eu);
  EXPECT_NE(Image(Logo.Handle, STM_GETIMAGE, IMAGE_BITMAP), 0);
  // The control takes the picture's size; the record keeps its own.
  const RECT r = RectOf(Logo.Handle);
  EXPECT_EQ(r.right - r.left, 4);
  EXPECT_EQ(Logo.Width, 480);
  EXPECT_EQ(Logo.Height, 320);
}

TEST_F(PictureTest, LabelPicturesReplaceTheWholeStyle) {
  const struct {
    const char* what;
    LPCSTR icon;
    LPCSTR bitmap;
    uint32_t style;
    bool shown;
  } cases[] = {
      {"icon", IDI_APPLICATION, nullptr, 0x50000103, true},
      {"bitmap", nullptr, "PICTURE", 0x5000010E, true},
      {"both", IDI_APPLICATION, "PICTURE", 0x5000010E, true},
      {"system bitmap 1", nullptr, MAKEINTRESOURCEA(1), 0x5000010E, false},
  };
  for (const auto& c : cases) {
    ControlRecord label;
    CurrentObject = &label;
    CreateLabel();
    // With this bit the style is 0x50001100. The icon case then ends at 0x50000103, so the picture
    // style is assigned and not merged.
    label.Style |= SS_SUNKEN;  // changed by application code: lost with the picture
    ApplyStyle(label, label.Style);
    label.IconName = c.icon;
    label.BitmapName = c.bitmap;
    CreateLabel();
    EXPECT_EQ(label.Style, c.style) << c.what;
    EXPECT_EQ(WindowStyle(label.Handle), c.style) << c.what;
    // When both names are given the bitmap wins, so it is the bitmap that is asked for.
    const WPARAM type = c.bitmap ? IMAGE_BITMAP : IMAGE_ICON;
    // The last case has a style for a bitmap but no image: the style is changed even when the
    // picture can't be loaded.
    EXPECT_EQ(Image(label.Handle, STM_GETIMAGE, type) != 0, c.shown) << c.what;
  }
}

// An icon adds 0x40 and a bitmap 0x80 to 0x50010000. With both names set only 0x80 is added, so
// the two bits are never on together in these cases.
TEST_F(PictureTest, ButtonPicturesChangeOnlyTheTwoPictureBits) {
  const struct {
    const char* what;
    LPCSTR icon;
    LPCSTR bitmap;
    uint32_t style;
    WPARAM type;
  } cases[] = {
      {"icon", IDI_APPLICATION, nullptr, 0x50010040, IMAGE_ICON},
      {"bitmap", nullptr, "PICTURE", 0x50010080, IMAGE_BITMAP},
      {"both", IDI_APPLICATION, "PICTURE", 0x50010080, IMAGE_BITMAP},
  };
  // The control table keeps every record for the rest of the process, as the
  // program's own static records are kept.
  static ControlRecord buttons[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    ControlRecord& button = buttons[i];
    CurrentObject = &button;
    CreateButton();
    EXPECT_EQ(button.Style, 0x50010000u);
    button.IconName = c.icon;
    button.BitmapName = c.bitmap;
    CreateButton();
    EXPECT_EQ(button.Style, c.style) << c.what;
    EXPECT_EQ(WindowStyle(button.Handle), c.style) << c.what;
    EXPECT_NE(Image(button.Handle, BM_GETIMAGE, c.type), 0) << c.what;
  }
  // Bits that application code set stay.
  static ControlRecord kept;
  CurrentObject = &kept;
  CreateButton();
  // BS_NOTIFY is 0x4000, giving 0x50014000 before the icon and 0x50014040 after it. The bit is set
  // in the record alone, so the second application has to start from the record's style.
  kept.Style |= BS_NOTIFY;
  kept.IconName = IDI_APPLICATION;
  CreateButton();
  EXPECT_EQ(kept.Style, 0x50014040u);
}

// A 2 x 2 icon of 32 bits per pixel: the image (header of doubled height, colour rows,
// AND mask rows) and a group that names it as RT_ICON 1.
struct IconImageResource {
  // The height of 4 counts 2 colour rows and 2 mask rows, while the width is the real one.
  BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), 2, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  uint32_t colours[2][2] = {{0x00FF0000, 0x00FF0000}, {0x00FF0000, 0x00FF0000}};
  // Two mask pixels need only 2 bits, but each row is padded to 4 bytes. Zero bits leave the
  // pixels opaque.
  uint8_t mask[2][4] = {};
};
const IconImageResource kIconImage;
// A 6-byte header and one 14-byte entry, written byte by byte with the low byte first. The image
// is 40 + 16 + 8 = 64 bytes, so its size fits in the first of the four size bytes.
const uint8_t kIconGroup[] = {0,
                              0,
                              1,
                              0,
                              1,
                              0,  // reserved, type 1, one entry
                              2,
                              2,
                              0,
                              0,
                              1,
                              0,
                              32,
                              0,  // 2 x 2, planes 1, 32 bits
                              sizeof(IconImageResource),
                              0,
                              0,
                              0,
                              1,
                              0};  // bytes, RT_ICON id 1

// Pictures of the program at ids on both sides of the bounds, none of which the system
// has.
const kernel::ResourceEntry kIdResources[] = {
    {nullptr, 3, nullptr, 1, reinterpret_cast<const uint8_t*>(&kIconImage), sizeof kIconImage},
    {nullptr, 14, nullptr, 32599, kIconGroup, sizeof kIconGroup},
    {nullptr, 14, nullptr, 32600, kIconGroup, sizeof kIconGroup},
    {nullptr, 2, nullptr, 0x7FFF, reinterpret_cast<const uint8_t*>(&kPicture), sizeof kPicture},
    {nullptr, 2, nullptr, 0x8000, reinterpret_cast<const uint8_t*>(&kPicture), sizeof kPicture},
    {nullptr, 2, "PICTURE", 0, reinterpret_cast<const uint8_t*>(&kPicture), sizeof kPicture},
};

// The program has a picture at each tested id, so a null result means that the system was asked
// and had none. Icons change sides between 32599 and 32600, bitmaps between 0x7FFF and 0x8000; a
// picture given by text name comes from the program.
TEST(LoadImages, SplitSystemPicturesFromTheProgramsAtTheirBounds) {
  // There is no fixture to prepare anything, so the test sets the module handle itself, and it
  // registers and withdraws its own table.
  AppInstance = GetModuleHandleA(nullptr);
  kernel::RegisterResources(kIdResources, std::size(kIdResources));
  EXPECT_NE(LoadIconImage(IDI_APPLICATION), nullptr);          // the system's
  EXPECT_EQ(LoadIconImage(MAKEINTRESOURCEA(32599)), nullptr);  // asked of the system
  EXPECT_NE(LoadIconImage(MAKEINTRESOURCEA(32600)), nullptr);  // the program's
  EXPECT_EQ(LoadBitmapImage(MAKEINTRESOURCEA(0x7FFF)), nullptr);
  EXPECT_NE(LoadBitmapImage(MAKEINTRESOURCEA(0x8000)), nullptr);
  EXPECT_NE(LoadBitmapImage("picture"), nullptr);
  EXPECT_EQ(LoadBitmapImage("nosuchpicture"), nullptr);
  kernel::UnregisterResources(kIdResources);
}

// ---------------------------------------------------------------------------
// Geometry reads.

class GeometryTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    MakeForm(Form);
    CurrentObject = &Canvas1;
    CreateCanvas();
    Canvas1.X = 210;
    Canvas1.Y = 10;
    Canvas1.Width = 190;
    Canvas1.Height = 211;
    // This acts on CurrentObject, which is still Canvas1, and gives the window the place that the
    // tests read back.
    ApplyPosition();
  }
};

TEST_F(GeometryTest, AFormReadsItsScreenPositionAndOuterSize) {
  // The fields are cleared so that the expected numbers can only come from the window.
  Form.X = Form.Y = Form.Width = Form.Height = 0;
  ReadObject = &Form;
  ReadGeometry();
  EXPECT_EQ((std::vector<int>{Form.X, Form.Y, Form.Width, Form.Height}), (std::vector<int>{80, 80, 480, 320}));
  // A form's position is already in screen coordinates, so its origin is zero and nothing is
  // subtracted.
  EXPECT_EQ(ParentClientOrigin.x, 0);
  EXPECT_EQ(ParentClientOrigin.y, 0);
}

TEST_F(GeometryTest, AChildReadsItsPositionInTheFormsClientArea) {
  Canvas1.X = Canvas1.Y = Canvas1.Width = Canvas1.Height = 0;
  ReadObject = &Canvas1;
  ReadGeometry();
  EXPECT_EQ((std::vector<int>{Canvas1.X, Canvas1.Y, Canvas1.Width, Canvas1.Height}),
            (std::vector<int>{210, 10, 190, 211}));
  // The origin is the form's corner at 80, 80 plus a 4-pixel frame and a 19-pixel caption, so 84,
  // 103. The canvas stands at 294, 113 on the screen, and subtracting the origin gives 210, 10.
  EXPECT_EQ(ParentClientOrigin.x, 80 + 4);
  EXPECT_EQ(ParentClientOrigin.y, 80 + 4 + 19);
}

TEST_F(GeometryTest, AMenuBarOfTheParentIsPartOfTheOrigin) {
  const HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 1, "File");
  SetMenu(Form.Handle, bar);
  Form.Menu = bar;
  CurrentObject = &Canvas1;
  ApplyPosition();
  ReadObject = &Canvas1;
  ReadGeometry();
  EXPECT_EQ(Canvas1.X, 210);
  EXPECT_EQ(Canvas1.Y, 10);
  // The menu bar adds another 19 pixels, so the origin is at 122. Without that part the canvas
  // would read as Y = 29 instead of 10.
  EXPECT_EQ(ParentClientOrigin.y, 80 + 4 + 19 + 19);
}

TEST_F(GeometryTest, AChildOfAnInvalidParentReadsItsScreenPosition) {
  const RECT screen = RectOf(Canvas1.Handle);
  // No window has this handle, so there is no client origin to subtract and the screen position is
  // kept as read.
  Canvas1.Parent = reinterpret_cast<HWND>(0x7777);
  ReadObject = &Canvas1;
  ReadGeometry();
  EXPECT_EQ(Canvas1.X, screen.left);
  EXPECT_EQ(Canvas1.Y, screen.top);
}

TEST_F(GeometryTest, WithoutAWindowTheFieldsKeepTheirValues) {
  // The record's declared defaults, 80, 80, 480 and 320, are also the expected result, since no
  // window supplies other values.
  ControlRecord unmade;
  unmade.Style = 0x5000010D;
  unmade.Parent = Form.Handle;
  ReadObject = &unmade;
  ReadGeometry();
  EXPECT_EQ((std::vector<int>{unmade.X, unmade.Y, unmade.Width, unmade.Height}), (std::vector<int>{80, 80, 480, 320}));
  EXPECT_EQ(ParentClientOrigin.x, 84);  // the origin was still worked out
}

}  // namespace
