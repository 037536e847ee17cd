// Faults of the whole program, each in a real process of its own (fault_program.cpp):
// the fatal exits with their boxes and codes, the main window closed from outside
// while a box is up, and resources missing from the build or damaged over the
// built-in ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"

namespace {

using faults::Outcome;
using faults::RunChild;

std::string Describe(const Outcome& o) {
  return "exit code " + std::to_string(o.exitCode) + ", signal " + std::to_string(o.signal) + "\n--- output\n" +
         o.output + "--- errors\n" + o.errors;
}

// Each fatal exit: the box is the only one up, captioned "veldraw" and showing its
// 19 characters (trailing blanks included) over its OK button; the timer thread goes
// on while it is up; once it is answered the process ends with the index + 1, and
// nothing after the failing call runs.
struct FatalCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  const char* text;
  int exitCode;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class FatalExit : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalExit, ShowsItsBoxThenEndsWithItsCode) {
  const FatalCase& c = GetParam();
  ASSERT_EQ(std::string(c.text).size(), 19u);
  const Outcome o = RunChild(FAULT_PROGRAM, c.arguments, c.environment);
  SCOPED_TRACE(Describe(o));
  EXPECT_EQ(o.exitCode, c.exitCode);
  EXPECT_EQ(o["message loop"], "reached");
  EXPECT_EQ(o["fatal box boxes"], "1");
  EXPECT_EQ(o["fatal box caption"], "veldraw");
  EXPECT_EQ(o["fatal box texts"], std::string("[") + c.text + "][OK]");
  EXPECT_EQ(o["ticks while the fatal box is up"], "3");
  EXPECT_FALSE(o.Has("after the failing call"));
  EXPECT_FALSE(o.Has("after the fatal box"));
  EXPECT_EQ(o.errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FatalExit,
    ::testing::Values(
        FatalCase{"FatalError_0", {"fatal", "0"}, {}, "Library Not Found  ", 1},
        FatalCase{"FatalError_1", {"fatal", "1"}, {}, "Function Not Found ", 2},
        FatalCase{"FatalError_2", {"fatal", "2"}, {}, "Insufficient memory", 3},
        FatalCase{"FatalError_3", {"fatal", "3"}, {}, "Array index error  ", 4},
        // The process's first global allocation is the string's.
        FatalCase{"FailedStringAllocation", {"string-alloc"}, {"VELDRAW_FAIL_GLOBALALLOC=0"}, "Insufficient memory", 3},
        FatalCase{"ControlTableOverflow", {"table-overflow"}, {}, "Array index error  ", 4}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// On the timer thread no box can be shown: the text goes to standard error, and the
// process still ends with the error's code before the script's next step.
TEST(FatalExit, OnTheTimerThreadWritesItsTextToStandardError) {
  const Outcome o = RunChild(FAULT_PROGRAM, {"fatal-on-timer"});
  SCOPED_TRACE(Describe(o));
  EXPECT_EQ(o["timer"], "set");
  EXPECT_EQ(o.exitCode, 4);
  EXPECT_EQ(o.errors, "veldraw: Array index error  \n");
  EXPECT_FALSE(o.Has("after the timer"));
}

TEST(FatalExit, TheTableOverflowsAfterItsLastId) {
  const Outcome o = RunChild(FAULT_PROGRAM, {"table-overflow"});
  SCOPED_TRACE(Describe(o));
  EXPECT_EQ(o["last id"], "4095");
  EXPECT_EQ(o.exitCode, 4);
}

// The main window closed from outside while a box is up. Closing destroys the form,
// whose destruction posts the quit message; a message box's loop ends on it and posts
// it again. The start-up box then returns to the main routine, which starts the timer,
// shows a canvas that no longer exists and enters the message loop, where the quit
// message ends it: exit code 0, before any further step of the script. A fatal-error
// box ends the same way, and FatalError then exits with its own code.
struct CloseCase {
  const char* name;
  const char* scenario;
  const char* box;
  int exitCode;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseDuringBox : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringBox, EndsTheProgramCleanly) {
  const CloseCase& c = GetParam();
  const Outcome o = RunChild(FAULT_PROGRAM, {c.scenario});
  SCOPED_TRACE(Describe(o));
  EXPECT_EQ(o.exitCode, c.exitCode);
  EXPECT_EQ(o[std::string(c.box) + " boxes"], "1");
  EXPECT_EQ(o["closing"], "the main window");
  EXPECT_FALSE(o.Has("after the close"));
  EXPECT_EQ(o.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Boxes, CloseDuringBox,
                         ::testing::Values(CloseCase{"StartupBox", "close-during-box", "probe box", 0},
                                           CloseCase{"FatalErrorBox", "close-during-fatal", "fatal box", 3}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A resource missing from the build or damaged: its load fails and leaves a null
// handle, and the program goes on. It shows the same start-up box, reaches its loop,
// draws what it has (the banner canvas shows whatever the memory DC holds: the blank
// start-up bitmap when the banner did not load) and ends normally when closed; it
// prints nothing and shows no other box.
struct ResourceCase {
  const char* name;
  const char* program;
  std::vector<std::string> damage;  // NAME DAMAGE pairs
  const char* logo;                 // the logo label's picture
  const char* logoArea;
  const char* classIcon;
  const char* banner;  // the bitmap the memory DC holds
};

void PrintTo(const ResourceCase& c, std::ostream* os) { *os << c.name; }

class Resources : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(Resources, TheProgramStartsDrawsWhatItHasAndEndsNormally) {
  const ResourceCase& c = GetParam();
  std::vector<std::string> arguments{"run"};
  arguments.insert(arguments.end(), c.damage.begin(), c.damage.end());
  const Outcome o = RunChild(c.program, arguments);
  SCOPED_TRACE(Describe(o));
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(o["probe box boxes"], "1");
  EXPECT_EQ(o["probe box caption"], "veldraw");
  EXPECT_EQ(o["probe box texts"], "[CANVAS is transparent][OK]");
  EXPECT_EQ(o["message loop"], "reached");
  EXPECT_EQ(o["logo picture"], c.logo);
  EXPECT_EQ(o["logo area"], c.logoArea);
  EXPECT_EQ(o["class icon"], c.classIcon);
  EXPECT_EQ(o["banner bitmap"], c.banner);
  EXPECT_EQ(o["banner canvas"].rfind("shows the memory DC", 0), 0u);
  EXPECT_EQ(o.errors, "");
}

constexpr const char* kLogo = "80x80x32";
constexpr const char* kBanner = "320x80x32";
constexpr const char* kBlank = "64x64x16";

INSTANTIATE_TEST_SUITE_P(
    Damage, Resources,
    ::testing::Values(
        ResourceCase{"AllIntact", FAULT_PROGRAM, {}, kLogo, "drawn", "set", kBanner},
        ResourceCase{"LogoMissing", FAULT_PROGRAM_WITHOUT_VEL_NORIX, {}, "none", "empty", "set", kBanner},
        ResourceCase{"IconMissing", FAULT_PROGRAM_WITHOUT_APPICO, {}, kLogo, "drawn", "none", kBanner},
        ResourceCase{"BannerMissing", FAULT_PROGRAM_WITHOUT_VELPIC1, {}, kLogo, "drawn", "set", kBlank},
        ResourceCase{"BannerEmpty", FAULT_PROGRAM, {"VELPIC1", "empty"}, kLogo, "drawn", "set", kBlank},
        ResourceCase{"BannerTruncated", FAULT_PROGRAM, {"VELPIC1", "truncated"}, kLogo, "drawn", "set", kBlank},
        ResourceCase{"BannerBadHeader", FAULT_PROGRAM, {"VELPIC1", "bad-header"}, kLogo, "drawn", "set", kBlank},
        ResourceCase{"BannerBadDepth", FAULT_PROGRAM, {"VELPIC1", "bad-depth"}, kLogo, "drawn", "set", kBlank},
        ResourceCase{"LogoTruncated", FAULT_PROGRAM, {"VEL_NORIX", "truncated"}, "none", "empty", "set", kBanner},
        ResourceCase{"IconGroupShort", FAULT_PROGRAM, {"APPICO", "short-group"}, kLogo, "drawn", "none", kBanner},
        ResourceCase{"IconImageBroken", FAULT_PROGRAM, {"APPICO", "bad-image"}, kLogo, "drawn", "none", kBanner},
        ResourceCase{"AllThreeDamaged",
                     FAULT_PROGRAM,
                     {"VELPIC1", "bad-depth", "VEL_NORIX", "bad-header", "APPICO", "short-group"},
                     "none",
                     "empty",
                     "none",
                     kBlank}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
