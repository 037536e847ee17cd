// The keyboard's tables: scan codes and virtual keys of the US layout, key names, the
// key messages' lParam and the whole key state.
#include <string>

#include "user_fixture.h"

namespace usertest {
namespace {

// Checks key lookups against fixed US layout values, then follows a key press through the queue
// into the message's lParam and the key state. The lookups need no window; the last test shows and
// focuses one so that the key has a receiver.
class KeyboardTest : public UserTest {};

TEST_F(KeyboardTest, MapVirtualKeyFollowsTheLayout) {
  struct {
    UINT code, type, expected;
  } const cases[] = {
      {'A', MAPVK_VK_TO_VSC, 0x1E},
      {VK_ESCAPE, MAPVK_VK_TO_VSC, 0x01},
      {VK_LEFT, MAPVK_VK_TO_VSC, 0x4B},
      {VK_LEFT, MAPVK_VK_TO_VSC_EX, 0xE04B},
      {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
      {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
      {VK_RCONTROL, MAPVK_VK_TO_VSC_EX, 0xE01D},
      {VK_NUMPAD7, MAPVK_VK_TO_VSC, 0x47},
      {0x1E, MAPVK_VSC_TO_VK, 'A'},
      {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
      {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
      {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL},
      {0xE038, MAPVK_VSC_TO_VK_EX, VK_RMENU},
      {0x47, MAPVK_VSC_TO_VK, VK_HOME},
      {0x4C, MAPVK_VSC_TO_VK, VK_CLEAR},
      {0x39, MAPVK_VSC_TO_VK, VK_SPACE},
      {'A', MAPVK_VK_TO_CHAR, 'A'},
      {'7', MAPVK_VK_TO_CHAR, '7'},
      {VK_OEM_1, MAPVK_VK_TO_CHAR, ';'},
      {VK_NUMPAD5, MAPVK_VK_TO_CHAR, '5'},
      {VK_F5, MAPVK_VK_TO_CHAR, 0},
      {0x7F, MAPVK_VSC_TO_VK, 0},
      {'A', 7, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapVirtualKeyA(c.code, c.type), c.expected) << std::hex << c.code << " type " << c.type;
  }
}

TEST_F(KeyboardTest, KeyNamesFromTheScanCodeAndItsFlags) {
  const auto name = [](LONG lParam, int size = 32) {
    // The filler shows that an unknown key clears the buffer instead of leaving it alone. A size
    // passed in must not exceed these 32 bytes.
    char text[32] = "untouched";
    const int n = GetKeyNameTextA(lParam, text, size);
    EXPECT_EQ(n, static_cast<int>(std::string(text).size()));
    return std::string(text);
  };
  // Bit 24 marks an extended key, which turns "Num 7" into "Home"; bit 25 asks for a name without
  // left or right.
  const LONG extended = 1 << 24, noSides = 1 << 25;
  EXPECT_EQ(name(0x1E << 16), "A");
  EXPECT_EQ(name(0x01 << 16), "Esc");
  EXPECT_EQ(name(0x47 << 16), "Num 7");
  EXPECT_EQ(name(0x47 << 16 | extended), "Home");
  EXPECT_EQ(name(0x1C << 16 | extended), "Num Enter");
  EXPECT_EQ(name(0x1D << 16 | extended), "Right Ctrl");
  EXPECT_EQ(name(0x1D << 16 | extended | noSides), "Ctrl");
  EXPECT_EQ(name(0x36 << 16 | noSides), "Shift");
  EXPECT_EQ(name(0x3E << 16), "F4");
  EXPECT_EQ(name(0x7F << 16), "");         // no key there
  EXPECT_EQ(name(0x3A << 16, 5), "Caps");  // cut to the buffer, with its zero
}

TEST_F(KeyboardTest, KeyMessagesCarryTheScanCodeAndTheStateFollowsThem) {
  HWND top = ShownTop();
  SetFocus(top);
  w32x::KeyDown(VK_LEFT);
  w32x::PumpUntilIdle();
  const std::vector<Logged> downs = EntriesOf(top, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  // Bits 16 to 23 hold the scan code without its prefix; the extended flag in bit 24 carries that
  // part.
  EXPECT_EQ((downs[0].lparam >> 16) & 0xFF, 0x4B);
  EXPECT_NE(downs[0].lparam & (1 << 24), 0);  // an extended key
  BYTE state[256];
  ASSERT_TRUE(GetKeyboardState(state));
  EXPECT_EQ(state[VK_LEFT] & 0x80, 0x80);
  EXPECT_EQ((GetKeyState(VK_LEFT) & 0x8000) != 0, true);
  // The low bit is the toggle and 0x80 means held down. Changing the array just read keeps the
  // other keys as they were.
  state[VK_CAPITAL] = 0x01;
  ASSERT_TRUE(SetKeyboardState(state));
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  w32x::KeyUp(VK_LEFT);
  w32x::PumpUntilIdle();
  EXPECT_FALSE(GetKeyboardState(nullptr));
}

}  // namespace
}  // namespace usertest
