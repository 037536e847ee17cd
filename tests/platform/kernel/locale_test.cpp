// The user's locale through GetLocaleInfoA: English (United States), its items as the
// platform gives them, the size query, numbers and the errors.
#include <gtest/gtest.h>

#include <string>

#include "win32.h"

namespace {

// Reads locale items as text and compares them with fixed United States values, then covers the
// size query, binary numbers and failures with direct calls. The text helper also checks that the
// returned length counts the terminating zero, so "." must return 2. Its 80-byte buffer starts
// zeroed, which makes a failed call yield an empty string.
std::string Item(LCTYPE type, LCID locale = LOCALE_USER_DEFAULT) {
  char text[80] = {};
  const int n = GetLocaleInfoA(locale, type, text, sizeof text);
  EXPECT_EQ(n, static_cast<int>(std::string(text).size()) + 1) << std::hex << type;
  return text;
}

TEST(Locale, TheCommonItemsOfEnglishUnitedStates) {
  EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  EXPECT_EQ(Item(LOCALE_SDECIMAL), ".");
  EXPECT_EQ(Item(LOCALE_STHOUSAND), ",");
  EXPECT_EQ(Item(LOCALE_SCURRENCY), "$");
  EXPECT_EQ(Item(LOCALE_SSHORTDATE), "M/d/yyyy");
  // LOCALE_NOUSEROVERRIDE is a modifier bit and must not keep the item from being found.
  EXPECT_EQ(Item(LOCALE_STIMEFORMAT | LOCALE_NOUSEROVERRIDE), "h:mm:ss tt");
  EXPECT_EQ(Item(LOCALE_SDAYNAME1), "Monday");
  EXPECT_EQ(Item(LOCALE_SABBREVMONTHNAME12), "Dec");
  EXPECT_EQ(Item(LOCALE_SISO639LANGNAME, 0x0409), "en");
  EXPECT_EQ(Item(LOCALE_SISO3166CTRYNAME, LOCALE_SYSTEM_DEFAULT), "US");
  EXPECT_EQ(Item(LOCALE_IDEFAULTANSICODEPAGE), "1252");
  EXPECT_EQ(Item(LOCALE_IMEASURE), "1");  // U.S. units
}

TEST(Locale, SizesNumbersAndErrors) {
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME9, nullptr, 0), 10);  // "September" and its zero
  char small[4] = "xyz";
  SetLastError(0);
  // Ten bytes are needed and four are offered, so the call fails with 0 instead of returning a
  // shortened name.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME9, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  DWORD value = 0;
  // LOCALE_RETURN_NUMBER writes a binary DWORD into the buffer instead of digits, and the result
  // is its size in bytes.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPSTR>(&value), sizeof value),
            static_cast<int>(sizeof value));
  // Days count from Monday as 0, which makes Sunday 6.
  EXPECT_EQ(value, 6u);  // Sunday

  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, small, sizeof small), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SDECIMAL, small, sizeof small), 0);  // a locale we do not have
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
