// The module handle of the program and the registry of built-in libraries.
#include <gtest/gtest.h>

#include "w32x/libraries.h"
#include "win32.h"

namespace {

// Checks module handles: the program's own, and those of libraries that are registered by name
// with an optional load callback instead of being read from disk. A library is registered first,
// then loaded, looked up and released by name or handle. Registrations outlast the test that makes
// them, so each test uses library names of its own. Callbacks report through globals, since a
// lambda without captures can reach nothing local.
TEST(Modules, TheProgramsOwnModuleIsFixedAndOtherNamesAreNotLoaded) {
  const HMODULE self = GetModuleHandleA(nullptr);
  EXPECT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleA("NOSUCH.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

int g_fooLoads = 0;

TEST(BuiltinLibraries, NamesMatchRegardlessOfCaseAndOnLoadRunsOnce) {
  w32x::RegisterBuiltinLibrary("FOO20.DLL", [] { ++g_fooLoads; });
  const HMODULE first = LoadLibraryA("foo20.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, GetModuleHandleA(nullptr));
  // A name without an extension gets .DLL, so "foo20" finds the same library.
  for (const char* name : {"FOO20.DLL", "Foo20.Dll", "foo20"}) EXPECT_EQ(LoadLibraryA(name), first) << name;
  EXPECT_EQ(g_fooLoads, 1);
  EXPECT_EQ(GetModuleHandleA("FOO20"), first);
}

TEST(BuiltinLibraries, UnknownNamesFailWithModNotFound) {
  w32x::RegisterBuiltinLibrary("BAR.DLL", nullptr);
  // None of these is completed to BAR.DLL: a trailing dot means no extension is added, a shortened
  // name is no match, and a full path is not cut down to its last part.
  for (const char* name : {"NOSUCH.DLL", "", "bar.", "BAR.DL", "C:\\WINDOWS\\SYSTEM32\\BAR.DLL"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << name;
  }
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

int g_countedLoads = 0;

TEST(BuiltinLibraries, ReferencesAreCountedAndSetUpIsNotRepeated) {
  w32x::RegisterBuiltinLibrary("COUNTED.DLL", [] { ++g_countedLoads; });
  const HMODULE module = LoadLibraryA("COUNTED.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadLibraryA("COUNTED.DLL"), module);
  // Two loads need two frees. After the first the module can still be looked up; after the second
  // it is gone and a further free fails.
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA("COUNTED.DLL"), module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA("COUNTED.DLL"), nullptr);

  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  // Loading again returns the same handle, and the callback does not run a second time.
  EXPECT_EQ(LoadLibraryA("counted.dll"), module);
  EXPECT_EQ(g_countedLoads, 1);
}

TEST(BuiltinLibraries, FreeLibraryRejectsHandlesItDidNotGive) {
  // The program's own handle is valid elsewhere, but LoadLibraryA did not give it out, so
  // FreeLibrary refuses it like the made-up values.
  for (HMODULE bogus : {HMODULE{}, GetModuleHandleA(nullptr), reinterpret_cast<HMODULE>(uintptr_t{0x10000001}),
                        reinterpret_cast<HMODULE>(uintptr_t{0x7FFF0000})}) {
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(bogus));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

int g_innerLoads = 0;
HMODULE g_innerFromOuter = nullptr;

TEST(BuiltinLibraries, OnLoadMayLoadAnotherLibrary) {
  w32x::RegisterBuiltinLibrary("INNER.DLL", [] { ++g_innerLoads; });
  // The inner load runs inside the outer library's callback, so a non-recursive lock held across
  // callbacks would deadlock here.
  w32x::RegisterBuiltinLibrary("OUTER.DLL", [] { g_innerFromOuter = LoadLibraryA("INNER.DLL"); });
  ASSERT_NE(LoadLibraryA("OUTER.DLL"), nullptr);
  EXPECT_NE(g_innerFromOuter, nullptr);
  EXPECT_EQ(g_innerLoads, 1);
}

int g_firstRegistration = 0;

TEST(BuiltinLibraries, ASecondRegistrationOfANameIsIgnored) {
  w32x::RegisterBuiltinLibrary("TWICE.DLL", [] { g_firstRegistration = 1; });
  // Without case and extension this is the same name as above. Had it replaced the first entry,
  // the value would be 2.
  w32x::RegisterBuiltinLibrary("twice", [] { g_firstRegistration = 2; });
  ASSERT_NE(LoadLibraryA("TWICE.DLL"), nullptr);
  EXPECT_EQ(g_firstRegistration, 1);
}

TEST(BuiltinLibraries, GetProcAddressFindsNothing) {
  w32x::RegisterBuiltinLibrary("PROCS.DLL", nullptr);
  const HMODULE module = LoadLibraryA("PROCS.DLL");
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(module, "CreateTextServices"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

}  // namespace
