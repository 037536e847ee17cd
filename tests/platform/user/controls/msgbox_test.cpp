// MessageBoxA on the headless host: its window, the ways to dismiss it, its modal
// loop and what it does to the other windows of the thread.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <thread>

#include "platform/user/controls/form_fixture.h"
#include "w32x/headless.h"
#include "w32x/testing.h"
#include "win32.h"

namespace {

using controls_test::Command;
using controls_test::FormTest;

using MessageBoxTest = FormTest;

// Puts MessageBoxA through its paces from the inside: the call blocks in its own modal loop, so
// the checks are queued beforehand as script steps that run while the box is up. RunBox queues the
// steps and enters the box; a step finds the window through Box(), inspects it and in the end
// dismisses it, often through Act(), which lets MessageBoxA return the id to compare. What a step
// learns travels out through captured locals. Three parameterised suites take tables of
// dismissals, button sets and icons down this same path, while single tests cover the owner,
// WM_QUIT, refused arguments and a foreign thread.
constexpr char kBoxClass[] = "#32770";

// Looks the window up afresh on each call and gives null when no box is up, so the same helper
// proves both that a box is showing and that it has gone.
HWND Box() { return w32x::FindTopLevelWindow(kBoxClass); }

// Runs MessageBoxA with a script whose steps run from inside its modal loop.
int RunBox(std::vector<w32x::ScriptStep> steps, HWND owner, const char* text, const char* caption, UINT type) {
  // The script has to be in place first, because MessageBoxA does not come back until one of the
  // steps has ended the box.
  w32x::RunScript(std::move(steps));
  return MessageBoxA(owner, text, caption, type);
}

TEST_F(MessageBoxTest, ShowsATopmostCaptionedWindowWithTheTextAndReturnsIdok) {
  // Set near the end of the step. A failed ASSERT_ returns from the lambda alone, so this flag is
  // what shows the test body that the step ran through its checks.
  bool checked = false;
  const int result = RunBox({[&] {
                              const HWND box = Box();
                              ASSERT_NE(box, nullptr);
                              char title[32] = {};
                              GetWindowTextA(box, title, sizeof title);
                              EXPECT_STREQ(title, "veldraw");
                              EXPECT_NE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
                              EXPECT_TRUE(IsWindowVisible(box));
                              // The host shows it on top of everything, as a topmost surface.
                              w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
                              // The list starts with the topmost surface, so its front has to be
                              // the box itself; an empty list would make front() undefined, hence
                              // the ASSERT before it.
                              const std::vector<host::SurfaceId> surfaces = host.SurfacesTopFirst();
                              ASSERT_FALSE(surfaces.empty());
                              const w32x::HeadlessSurface* top = host.FindSurface(surfaces.front());
                              ASSERT_NE(top, nullptr);
                              EXPECT_EQ(top->title, "veldraw");
                              EXPECT_NE(top->flags & host::kSurfaceTopmost, 0u);

                              // Centred on the screen.
                              RECT r;
                              GetWindowRect(box, &r);
                              // Dividing by 2.0 keeps the half pixel of an odd width. A box from
                              // 350 to 451 on an 800-pixel screen has its centre at 400.5 against
                              // 400, which the tolerance of 1 accepts.
                              EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1);
                              EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1);

                              // The text above the OK button, as wide as DEFAULT_GUI_FONT makes it.
                              const HWND ok = GetDlgItem(box, IDOK);
                              ASSERT_NE(ok, nullptr);
                              // The OK button is painted after the box: the default button's black frame and
                              // its raised edge, focused.
                              EXPECT_EQ(GetFocus(), ok);
                              // The three pixels go inwards from the corner: the black frame at
                              // (0, 0), the white raised edge at (1, 1), and the plain face at
                              // (10, 10).
                              EXPECT_EQ(w32x::ClientPixel(ok, 0, 0), RGB(0, 0, 0));
                              EXPECT_EQ(w32x::ClientPixel(ok, 1, 1), RGB(255, 255, 255));
                              EXPECT_EQ(w32x::ClientPixel(ok, 10, 10), RGB(212, 208, 200));
                              RECT button;
                              GetWindowRect(ok, &button);
                              // The button's top in the box's client coordinates bounds the scan
                              // for text. Rows from there down are left out, as the black frame
                              // and label of the button would count as ink.
                              POINT below{button.left, button.top};
                              ScreenToClient(box, &below);
                              RECT client;
                              GetClientRect(box, &client);
                              // Starts inside out, with left at the far right and right at 0, so
                              // the first black pixel sets both. Right is kept exclusive by the x
                              // + 1: ink in columns 12 to 130 gives 131 - 12 = 119 pixels.
                              RECT ink{client.right, client.bottom, 0, 0};
                              for (int y = 0; y < below.y; ++y) {
                                for (int x = 0; x < client.right; ++x) {
                                  if (w32x::ClientPixel(box, x, y) != RGB(0, 0, 0)) continue;
                                  // The explicit LONG is needed because a RECT member is a LONG
                                  // and x is an int, from which std::min could not deduce one
                                  // type.
                                  ink.left = std::min<LONG>(ink.left, x);
                                  ink.right = std::max<LONG>(ink.right, x + 1);
                                }
                              }
                              const HDC dc = GetDC(box);
                              // Without this the text would be measured in the device context's
                              // default font, not in the one the box is expected to draw with.
                              SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
                              SIZE extent{};
                              // The length is passed by hand and must follow the text: "CANVAS is
                              // transparent" has 21 characters.
                              GetTextExtentPoint32A(dc, "CANVAS is transparent", 21, &extent);
                              ReleaseDC(box, dc);
                              // The extent counts the blank space at the sides of the first and
                              // last glyph, which leaves no ink, so the two widths agree only to
                              // within a few pixels.
                              EXPECT_NEAR(ink.right - ink.left, extent.cx, 3);
                              checked = true;
                              // The click comes last because it ends the box, after which the
                              // handles used above no longer name windows.
                              w32x::Click(ok, 10, 10);
                            }},
                            nullptr, "CANVAS is transparent", "veldraw", MB_OK | MB_SYSTEMMODAL);
  EXPECT_TRUE(checked);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Box(), nullptr) << "the box is gone once it returns";
}

// One row of the dismissal table: the box to show, what the user does to it in order, and the id
// MessageBoxA must return.
struct Dismissal {
  const char* name;
  UINT type;
  // There is a further form: values of -0x100 and below are letters made by Letter(). Act()
  // decodes all of them.
  std::vector<int> actions;  // > 0: click that button id; VK_ codes < 0 as -vk; 0: close box
  int expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Dismissal& d, std::ostream* out) { *out << d.name; }

// Carries out one encoded action on the box that is up. The sign and size of the number choose the
// form: 0 asks the window to close, a positive id is clicked, -1 to -0xFF presses a virtual key,
// and anything lower types a letter.
void Act(int action) {
  const HWND box = Box();
  ASSERT_NE(box, nullptr);
  if (action == 0) {
    w32x::RequestClose(box);
  } else if (action > 0) {
    const HWND button = GetDlgItem(box, action);
    ASSERT_NE(button, nullptr) << action;
    w32x::Click(button, 5, 5);
  } else if (-action < 0x100) {
    // Enter and Esc also produce a character, which goes along with the key; other keys, such as
    // Tab, pass 0 for none.
    w32x::PressKey(static_cast<UINT>(-action), -action == VK_RETURN ? '\r' : (-action == VK_ESCAPE ? 0x1B : 0));
  } else {
    // A letter: its key types the character.
    const char ch = static_cast<char>(-action - 0x100);
    // The virtual key of a letter is the code of its capital, so 'n' presses key 'N' (0x4E) while
    // typing 'n' (0x6E).
    w32x::PressKey(static_cast<UINT>(std::toupper(ch)), ch);
  }
}

class Dismissals : public MessageBoxTest, public ::testing::WithParamInterface<Dismissal> {};

// Each action becomes a script step of its own, so the box's loop can deal with one before the
// next is made. This matters for Tab followed by Enter, where the focus must have moved first.
TEST_P(Dismissals, EndTheBoxWithTheChosenButton) {
  const Dismissal& d = GetParam();
  std::vector<w32x::ScriptStep> steps;
  // The action is captured by value because the steps run later, inside RunBox, when the loop
  // variable no longer exists.
  for (int action : d.actions) steps.push_back([action] { Act(action); });
  EXPECT_EQ(RunBox(std::move(steps), nullptr, "text", "caption", d.type), d.expected);
}

// Negating keeps virtual keys apart from button ids, which share the same small numbers: VK_RETURN
// (13) becomes -13.
constexpr int Key(int vk) { return -vk; }
// The offset of 0x100 keeps letters clear of virtual keys, which fit in a byte. 'n' (110) becomes
// -366, and Act() gets 110 back as 366 - 256.
constexpr int Letter(char c) { return -(0x100 + c); }

// The row names end up as test names, so they must be unique and hold only letters, digits and
// underscores. In yesno_escape_then_yes the result IDYES shows that neither Esc nor the close
// request ended the box; in yesno_tab_moves_focus Tab takes the focus from Yes to No, so Enter
// returns IDNO.
INSTANTIATE_TEST_SUITE_P(
    Ways, Dismissals,
    ::testing::Values(Dismissal{"ok_click", MB_OK, {IDOK}, IDOK}, Dismissal{"ok_enter", MB_OK, {Key(VK_RETURN)}, IDOK},
                      Dismissal{"ok_escape", MB_OK, {Key(VK_ESCAPE)}, IDOK}, Dismissal{"ok_close", MB_OK, {0}, IDOK},
                      Dismissal{"okcancel_escape", MB_OKCANCEL, {Key(VK_ESCAPE)}, IDCANCEL},
                      Dismissal{"okcancel_close", MB_OKCANCEL, {0}, IDCANCEL},
                      Dismissal{"okcancel_enter", MB_OKCANCEL, {Key(VK_RETURN)}, IDOK},
                      Dismissal{"okcancel_click_cancel", MB_OKCANCEL, {IDCANCEL}, IDCANCEL},
                      Dismissal{"yesno_letter", MB_YESNO, {Letter('n')}, IDNO},
                      // Without Cancel, Esc and the close box do nothing.
                      Dismissal{"yesno_escape_then_yes", MB_YESNO, {Key(VK_ESCAPE), 0, IDYES}, IDYES},
                      Dismissal{"yesno_second_default", MB_YESNO | MB_DEFBUTTON2, {Key(VK_RETURN)}, IDNO},
                      Dismissal{"yesno_tab_moves_focus", MB_YESNO, {Key(VK_TAB), Key(VK_RETURN)}, IDNO},
                      Dismissal{"retrycancel", MB_RETRYCANCEL, {IDRETRY}, IDRETRY},
                      Dismissal{"abortretryignore", MB_ABORTRETRYIGNORE, {IDIGNORE}, IDIGNORE},
                      Dismissal{"yesnocancel_escape", MB_YESNOCANCEL, {Key(VK_ESCAPE)}, IDCANCEL}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(MessageBoxTest, OtherWindowsAreDispatchedWhileTheBoxIsUp) {
  // The final 2 is the control id that the click has to carry to the form. The button measures 100
  // by 30, so the click at (50, 15) lands in its middle.
  const HWND button = Child("BUTTON", "hide CANVAS", BS_PUSHBUTTON, 100, 10, 100, 30, 2);
  Show();
  bool clickedDuring = false;
  // The click and the check are separate steps so that the box's loop can dispatch the click in
  // between.
  const int result = RunBox({[&] { w32x::Click(button, 50, 15); },
                             [&] {
                               // Comparing the whole list, rather than searching it, also fails on
                               // a repeated or stray command.
                               clickedDuring = Commands() == std::vector<Command>{{2, BN_CLICKED, button}};
                               EXPECT_TRUE(IsWindowEnabled(form)) << "no owner: nothing is disabled";
                               Act(IDOK);
                             }},
                            nullptr, "CANVAS is transparent", "veldraw", MB_OK | MB_SYSTEMMODAL);
  EXPECT_TRUE(clickedDuring);
  EXPECT_EQ(result, IDOK);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledMeanwhileAndTheBoxCentredOnIt) {
  Show();
  bool disabled = false;
  const int result = RunBox({[&] {
                              // Recorded while the box is up and compared after it returns; the
                              // last line of the test then checks that the owner has been enabled
                              // again.
                              disabled = !IsWindowEnabled(form);
                              RECT owner, box;
                              GetWindowRect(form, &owner);
                              GetWindowRect(Box(), &box);
                              EXPECT_NEAR((box.left + box.right) / 2.0, (owner.left + owner.right) / 2.0, 1);
                              EXPECT_EQ(GetWindow(Box(), GW_OWNER), form);
                              Act(IDOK);
                            }},
                            form, "text", "caption", MB_OK);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(IsWindowEnabled(form));
}

TEST_F(MessageBoxTest, AQuitMessageEndsTheBoxAndIsPostedAgain) {
  // The quit is posted from inside the modal loop, and no step dismisses the box, so WM_QUIT alone
  // has to end it with the result 0.
  const int result = RunBox({[] { PostQuitMessage(7); }}, nullptr, "text", "caption", MB_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Box(), nullptr);
  MSG msg{};
  // The box's loop has already taken WM_QUIT once, so finding it here means it was posted anew for
  // the caller's own loop. The exit code 7 must survive in wParam.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(MessageBoxTest, NullCaptionReadsErrorAndAnIconIsShown) {
  bool checked = false;
  RunBox({[&] {
           // The lookup goes by class and title together, so a non-null result is itself the check
           // of the default caption.
           const HWND box = w32x::FindTopLevelWindow(kBoxClass, "Error");
           ASSERT_NE(box, nullptr);
           // The exclamation icon's yellow, at the top left of the client area.
           bool yellow = false;
           // The 48-pixel square covers a 32-pixel icon behind a 12-pixel margin, which ends at
           // 44. One yellow pixel is enough, and the outer loop stops after the row that has it.
           for (int y = 0; y < 48 && !yellow; ++y) {
             for (int x = 0; x < 48; ++x) yellow |= w32x::ClientPixel(box, x, y) == RGB(255, 255, 0);
           }
           EXPECT_TRUE(yellow);
           checked = true;
           Act(IDOK);
         }},
         nullptr, "text", nullptr, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_TRUE(checked);
}

TEST_F(MessageBoxTest, RefusesAnUnknownTypeOrOwner) {
  // No script is queued here, as a refused call must return 0 without entering a modal loop. A
  // type of 0x0F fills the button-set bits with a value that names no set.
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0x0F), 0);
  // The owner is a made-up handle value; the cast through uintptr_t widens it to pointer size
  // before it becomes an HWND.
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0002)), "text", "caption", MB_OK), 0);
  EXPECT_EQ(Box(), nullptr);
}

// The window system belongs to one thread; a box asked for on another cannot be made.
TEST_F(MessageBoxTest, ReturnsZeroOnAnotherThread) {
  // Starts at -1 so that the 0 expected below must have come from the call.
  int result = -1;
  DWORD error = 0;
  std::thread other([&] {
    result = MessageBoxA(nullptr, "text", "caption", MB_OK);
    // The last error is kept per thread, so it has to be read on the thread whose call failed.
    error = GetLastError();
  });
  // Joining comes before the checks: it makes the other thread's writes to both locals visible
  // here without a lock.
  other.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_WINDOW_OF_OTHER_THREAD));
  EXPECT_EQ(Box(), nullptr);
}

}  // namespace

namespace {

// Every button set with its buttons in the documented order, left to right.
struct ButtonSet {
  const char* name;
  UINT type;
  // The order carries meaning twice: the test expects these buttons from left to right, and an
  // index into the list also picks the MB_DEFBUTTONn flag.
  std::vector<int> ids;
};

// Choice holds pointers into this array, so it has to live as long as the parameterised tests do.
const ButtonSet kButtonSets[] = {
    {"ok", MB_OK, {IDOK}},
    {"okcancel", MB_OKCANCEL, {IDOK, IDCANCEL}},
    {"abortretryignore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {"yesnocancel", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    {"yesno", MB_YESNO, {IDYES, IDNO}},
    {"retrycancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    {"canceltrycontinue", MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
};

// One button of one set, chosen by a click or by Enter as the MB_DEFBUTTONn default.
struct Choice {
  const ButtonSet* set;
  size_t index;
  bool byEnter;
};

// Doubles as the test's name, so it keeps to letters, digits and underscores: the No button of
// "yesno" chosen by Enter reads yesno_1_enter.
void PrintTo(const Choice& c, std::ostream* out) {
  *out << c.set->name << "_" << c.index << (c.byEnter ? "_enter" : "_click");
}

// Pairs each button of each set with both ways of choosing it. The seven sets hold 16 buttons,
// which gives 32 choices.
std::vector<Choice> EveryChoice() {
  std::vector<Choice> choices;
  for (const ButtonSet& set : kButtonSets) {
    for (size_t i = 0; i < set.ids.size(); ++i) {
      choices.push_back({&set, i, false});
      choices.push_back({&set, i, true});
    }
  }
  return choices;
}

class Choices : public MessageBoxTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(Choices, EachButtonOfEachSetReturnsItsId) {
  const Choice& c = GetParam();
  // The default-button flags are 0x000, 0x100 and 0x200, so index 2 shifted by 8 gives
  // MB_DEFBUTTON3.
  const UINT defButton = static_cast<UINT>(c.index) << 8;  // MB_DEFBUTTON1 .. MB_DEFBUTTON3
  const int result = RunBox({[&] {
                              const HWND box = Box();
                              ASSERT_NE(box, nullptr);
                              // The set's buttons, left to right, and no other.
                              LONG previousRight = -1;
                              int count = 0;
                              // Counts the direct children by walking the siblings. The count must
                              // equal the number of buttons, so the box may have no child window
                              // for its text.
                              for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                                ++count;
                              EXPECT_EQ(count, static_cast<int>(c.set->ids.size()));
                              for (int id : c.set->ids) {
                                const HWND button = GetDlgItem(box, id);
                                ASSERT_NE(button, nullptr) << id;
                                RECT r;
                                GetWindowRect(button, &r);
                                // A RECT's right edge is exclusive, so a strictly greater left
                                // asks for at least one pixel between neighbours. The start of -1
                                // admits a first button at column 0.
                                EXPECT_GT(r.left, previousRight) << id;
                                previousRight = r.right;
                              }
                              const HWND chosen = GetDlgItem(box, c.set->ids[c.index]);
                              if (c.byEnter) {
                                EXPECT_EQ(GetFocus(), chosen) << "the MB_DEFBUTTONn button starts with the focus";
                                // The button type is a value in the low style bits, not a flag, so
                                // it is masked out and compared whole.
                                EXPECT_EQ(GetWindowLongA(chosen, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
                                w32x::PressKey(VK_RETURN, '\r');
                              } else {
                                // A click case passes no MB_DEFBUTTONn, so the chosen button need
                                // not be the default: a click must work on any of them.
                                w32x::Click(chosen, 5, 5);
                              }
                            }},
                            nullptr, "text", "caption", c.set->type | (c.byEnter ? defButton : 0));
  EXPECT_EQ(result, c.set->ids[c.index]);
}

INSTANTIATE_TEST_SUITE_P(EverySet, Choices, ::testing::ValuesIn(EveryChoice()), [](const auto& caseInfo) {
  std::ostringstream name;
  PrintTo(caseInfo.param, &name);
  return name.str();
});

// Each icon style draws its system icon at the box's top-left margin, pixel for pixel as
// DrawIcon draws that icon on the face colour.
struct IconCase {
  const char* name;
  UINT type;
  LPCSTR icon;
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.name; }

class Icons : public MessageBoxTest, public ::testing::WithParamInterface<IconCase> {};

// Builds the expected picture first, in a memory bitmap, then compares the box's client pixels
// with it from inside the modal loop.
TEST_P(Icons, AreDrawnAsTheSystemIcons) {
  const IconCase& c = GetParam();
  // The expected picture: the icon drawn by DrawIcon over the 3-D face.
  const HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 32;
  // A negative height makes the bitmap top-down, with its first row at the top.
  info.bmiHeader.biHeight = -32;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(picture, nullptr);
  SelectObject(dc, picture);
  RECT all{0, 0, 32, 32};
  // The icon's transparent pixels let the background through, so the bitmap needs the same face
  // colour that lies under the icon in the box.
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  ASSERT_TRUE(DrawIcon(dc, 0, 0, LoadIconA(nullptr, c.icon)));
  // The pixels are copied out row by row, so the device context and bitmap can go before the box
  // is shown.
  std::vector<COLORREF> expected;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) expected.push_back(GetPixel(dc, x, y));
  }
  // The device context goes first, since a bitmap should not be deleted while it is selected into
  // one.
  DeleteDC(dc);
  DeleteObject(picture);

  RunBox({[&] {
           const HWND box = Box();
           ASSERT_NE(box, nullptr);
           // The box's 12-pixel margin puts the icon at (12, 12).
           int differing = 0;
           for (int y = 0; y < 32; ++y) {
             for (int x = 0; x < 32; ++x) {
               // Box pixel (15, 14) is icon pixel (3, 2), found at 2 * 32 + 3 = 67. Mismatches are
               // counted so that a wrong icon gives one failure and not up to 1024.
               if (w32x::ClientPixel(box, 12 + x, 12 + y) != expected[static_cast<size_t>(y * 32 + x)]) ++differing;
             }
           }
           EXPECT_EQ(differing, 0);
           Act(IDOK);
         }},
         nullptr, "text", "caption", MB_OK | c.type);
}

// The names error, warning and information are aliases in Win32 with the same values as hand,
// exclamation and asterisk, so those rows check that each pair leads to the same picture.
INSTANTIATE_TEST_SUITE_P(EveryIcon, Icons,
                         ::testing::Values(IconCase{"hand", MB_ICONHAND, IDI_HAND},
                                           IconCase{"error", MB_ICONERROR, IDI_ERROR},
                                           IconCase{"question", MB_ICONQUESTION, IDI_QUESTION},
                                           IconCase{"exclamation", MB_ICONEXCLAMATION, IDI_EXCLAMATION},
                                           IconCase{"warning", MB_ICONWARNING, IDI_WARNING},
                                           IconCase{"asterisk", MB_ICONASTERISK, IDI_ASTERISK},
                                           IconCase{"information", MB_ICONINFORMATION, IDI_INFORMATION}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
