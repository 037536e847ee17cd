// The process functions: command line, standard handles, threads, last error, exit.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "win32.h"

// Checks process-level functions, partly in this process and partly by starting a helper program
// and looking at its output and exit code. The helper is needed wherever the process has to end or
// needs a command line of its own. One function starts it with a pipe as its standard output,
// reads until the pipe closes and then collects the exit status. Handles, thread ids and the last
// error are checked directly, with short-lived threads for the per-thread rules.
extern char** environ;

namespace {

struct ChildResult {
  // Stays -1 when the child could not be started or did not exit normally, for example when a
  // signal ended it.
  int exitCode = -1;
  std::string output;
};

// Runs the helper with the given arguments (argv[0] included) and collects its stdout.
ChildResult RunHelper(std::vector<std::string> args) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which therefore must not change or go away before
  // posix_spawn returns.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, PROCESS_HELPER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to close its write end: while it is open, read would never report the end of
  // the output and the loop below would hang.
  close(pipeFds[1]);
  ChildResult result;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << PROCESS_HELPER;
    close(pipeFds[0]);
    return result;
  }
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained. In the other order a child with more output than the
  // pipe holds would block, and both would wait for ever.
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

struct QuotingCase {
  const char* name;
  std::vector<std::string> args;
  std::string expected;  // after "helper cmdline "
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const QuotingCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(CommandLineTest, IsRebuiltWithTheArgumentsQuotedAsThePlatformDoes) {
  std::vector<std::string> args = {"helper", "cmdline"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ChildResult child = RunHelper(args);
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.output, "helper cmdline" + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(QuotingCase{"NoArguments", {}, ""}, QuotingCase{"Plain", {"one", "two"}, " one two"},
                      QuotingCase{"Blank", {"two words"}, " \"two words\""}, QuotingCase{"Tab", {"a\tb"}, " \"a\tb\""},
                      QuotingCase{"Empty", {""}, " \"\""}, QuotingCase{"Quote", {"say \"hi\""}, " \"say \\\"hi\\\"\""},
                      QuotingCase{"BareQuote", {"a\"b"}, " \"a\\\"b\""},
                      QuotingCase{"BackslashesStayAlone", {"C:\\dir\\file"}, " C:\\dir\\file"},
                      QuotingCase{"BackslashBeforeQuote", {"a\\\"b"}, " \"a\\\\\\\"b\""},
                      QuotingCase{"TrailingBackslashInQuotes", {"dir name\\"}, " \"dir name\\\\\""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ExitProcess, EndsWithTheCodeAfterFlushingOutput) {
  // 255 is the largest exit code that the wait status can carry.
  for (int code : {0, 3, 255}) {
    const ChildResult child = RunHelper({"helper", "exit", std::to_string(code)});
    EXPECT_EQ(child.exitCode, code);
    EXPECT_EQ(child.output, "unflushed");
  }
}

TEST(ExitProcess, LetsARunningCallbackFinishAndStartsNoOther) {
  const ChildResult child = RunHelper({"helper", "exit-in-callbacks"});
  EXPECT_EQ(child.exitCode, 7);
  // Every callback that began also ended: none was cut off by the exit.
  std::istringstream lines(child.output);
  std::string line;
  int begun = 0, ended = 0;
  while (std::getline(lines, line)) {
    if (line == "begin") {
      // Callbacks run one at a time, so each earlier one must have ended when the next begins.
      EXPECT_EQ(begun, ended) << child.output;
      ++begun;
    } else {
      EXPECT_EQ(line, "end");
      ++ended;
    }
  }
  // The helper calls ExitProcess only after three callbacks have begun.
  EXPECT_GE(begun, 3);
  EXPECT_EQ(begun, ended) << child.output;
}

TEST(ExitProcess, WorksFromInsideATimerCallback) {
  // The callback itself ends the process here, so an exit that waited for running callbacks
  // without exception would wait for itself.
  const ChildResult child = RunHelper({"helper", "exit-from-callback"});
  EXPECT_EQ(child.exitCode, 9);
  EXPECT_EQ(child.output, "callback\n");
}

TEST(StdHandles, EachStreamHasItsOwnHandle) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE h : {in, out, err}) {
    EXPECT_NE(h, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
  }
  EXPECT_NE(in, out);
  EXPECT_NE(out, err);
  EXPECT_NE(in, err);
  EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), out);
}

TEST(StdHandles, AClosedStreamGivesNullAndAnUnknownOneFails) {
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  close(0);
  const HANDLE closed = GetStdHandle(STD_INPUT_HANDLE);
  // Standard input is restored before the check, so a failure does not leave later tests without
  // it.
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(closed, nullptr);

  SetLastError(0);
  // The three standard streams are -10, -11 and -12, so -13 is the first value past them.
  EXPECT_EQ(GetStdHandle(static_cast<DWORD>(-13)), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Threads, IdsAreStablePerThreadAndDistinct) {
  const DWORD mine = GetCurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(GetCurrentThreadId(), mine);
  DWORD other = 0;
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
}

TEST(LastError, IsKeptPerThread) {
  SetLastError(5);
  // Starts at 99 so that the 0 checked below can only have come from the new thread.
  DWORD seenThere = 99;
  std::thread([&] {
    seenThere = GetLastError();
    SetLastError(7);
  }).join();
  EXPECT_EQ(seenThere, 0u);
  EXPECT_EQ(GetLastError(), 5u);
}

}  // namespace
