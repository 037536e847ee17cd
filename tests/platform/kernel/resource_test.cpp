// FindResourceA and its companions over tables registered at run time.
#include <gtest/gtest.h>

#include "kernel/resource_table.h"
#include "win32.h"

namespace {

// Registers small resource tables and looks entries up by name, number and type, then follows the
// handle to the bytes. The fixture registers the main table before each test and removes it
// afterwards, with the table's address as the key. A lookup gives a handle that LoadResource,
// LockResource and SizeofResource accept only while its table is registered. The byte arrays all
// differ, so the bytes alone tell which entry was found.
const uint8_t kLogo[] = {1, 2, 3};
const uint8_t kNumbered[] = {4, 5, 6, 7, 8};
const uint8_t kThing[] = {9};
const uint8_t kNewLogo[] = {10, 11};

// Type and name are each given as a string or as a number, with null in the string field when the
// number counts. Type 2 is RT_BITMAP.
const kernel::ResourceEntry kTable[] = {
    {nullptr, 2, "LOGO", 0, kLogo, sizeof kLogo},
    {nullptr, 2, nullptr, 42, kNumbered, sizeof kNumbered},
    {"CUSTOM", 0, "THING", 0, kThing, sizeof kThing},
};

class Resources : public ::testing::Test {
 protected:
  void SetUp() override { kernel::RegisterResources(kTable, std::size(kTable)); }
  void TearDown() override { kernel::UnregisterResources(kTable); }
};

// The bytes behind a found resource, through the three calls a loader makes.
std::vector<uint8_t> Load(HRSRC found) {
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  // A failed search passes through as null and ends here as an empty vector, so callers can
  // compare contents without checking the handle first.
  if (!bytes) return {};
  return std::vector<uint8_t>(bytes, bytes + SizeofResource(nullptr, found));
}

TEST_F(Resources, FindsByNameInAnyCaseAndByTypeInAnyForm) {
  struct Case {
    LPCSTR name;
    LPCSTR type;
  };
  const Case cases[] = {{"LOGO", RT_BITMAP}, {"logo", RT_BITMAP}, {"LoGo", RT_BITMAP}, {"logo", "#2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRSRC found = FindResourceA(nullptr, c.name, c.type);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Load(found), std::vector<uint8_t>(std::begin(kLogo), std::end(kLogo)));
  }
  // A type given as a string is matched without regard to case, just like a name.
  EXPECT_EQ(Load(FindResourceA(nullptr, "thing", "custom")), std::vector<uint8_t>{9});
}

TEST_F(Resources, FindsByIdAndByHashString) {
  const std::vector<uint8_t> expected(std::begin(kNumbered), std::end(kNumbered));
  EXPECT_EQ(Load(FindResourceA(nullptr, MAKEINTRESOURCEA(42), RT_BITMAP)), expected);
  EXPECT_EQ(Load(FindResourceA(nullptr, "#42", RT_BITMAP)), expected);
  // The digits after # are read as a decimal number, so leading zeros make no difference.
  EXPECT_EQ(Load(FindResourceA(nullptr, "#00042", "#2")), expected);
}

TEST_F(Resources, TheProgramModuleHoldsTheResources) {
  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  HRSRC found = FindResourceA(program, "logo", RT_BITMAP);
  ASSERT_NE(found, nullptr);
  // This compares addresses: the caller gets the registered bytes themselves and not a copy.
  EXPECT_EQ(LockResource(LoadResource(program, found)), kLogo);
  EXPECT_EQ(SizeofResource(program, found), sizeof kLogo);
}

TEST_F(Resources, MissingNamesAndTypesSetTheirErrors) {
  struct Case {
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  };
  // Names must match whole, so neither "LOG" nor "LOGOS" finds "LOGO". An unknown type is reported
  // as such even if the name exists under another type, as for LOGO with RT_ICON.
  const Case cases[] = {
      {"LOGOS", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"LOG", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEA(43), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEA(0), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#42x", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#65578", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},  // 42 + 65536 must not wrap to 42
      {"42", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},      // a string, not an id
      {"LOGO", RT_ICON, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"LOGO", "BITMAP", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"THING", "#x", ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // A name may be a number stored in the pointer, which must not be read as a string.
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(LOWORD(c.name)) : std::string(c.name));
    SetLastError(0);
    EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST_F(Resources, OtherModulesHaveNoResources) {
  HMODULE other = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7000));
  SetLastError(0);
  EXPECT_EQ(FindResourceA(other, "LOGO", RT_BITMAP), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  // The handle is good, so the two failures below come from the module argument alone.
  HRSRC found = FindResourceA(nullptr, "LOGO", RT_BITMAP);
  EXPECT_EQ(LoadResource(other, found), nullptr);
  EXPECT_EQ(SizeofResource(other, found), 0u);
}

TEST_F(Resources, ForeignHandlesAreRefused) {
  // The copy equals a registered entry in every field but lies outside the table. Handles must
  // therefore be recognised by address and not by content.
  kernel::ResourceEntry stray = kTable[0];
  HRSRC forged = reinterpret_cast<HRSRC>(&stray);
  SetLastError(0);
  EXPECT_EQ(LoadResource(nullptr, forged), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SizeofResource(nullptr, forged), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  // LockResource accepts only the data of a registered resource, not just any readable pointer.
  uint8_t elsewhere[3] = {};
  EXPECT_EQ(LockResource(elsewhere), nullptr);
}

TEST_F(Resources, ALaterTableShadowsAnEarlierOne) {
  const kernel::ResourceEntry newer[] = {{nullptr, 2, "LOGO", 0, kNewLogo, sizeof kNewLogo}};
  kernel::RegisterResources(newer, std::size(newer));
  HRSRC shadowing = FindResourceA(nullptr, "logo", RT_BITMAP);
  EXPECT_EQ(Load(shadowing), std::vector<uint8_t>({10, 11}));
  // The rest of the earlier table still shows through.
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(42), RT_BITMAP), nullptr);

  // The table is a local array, so it must be unregistered before the test returns.
  kernel::UnregisterResources(newer);
  EXPECT_EQ(Load(FindResourceA(nullptr, "logo", RT_BITMAP)), std::vector<uint8_t>({1, 2, 3}));
  // The old handle now points into a table that is no longer registered; it gives size 0 instead
  // of the entry's old size.
  EXPECT_EQ(SizeofResource(nullptr, shadowing), 0u);
}

}  // namespace
