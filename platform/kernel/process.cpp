// The process: its command line, standard handles, threads, last error and exit.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "kernel/exit_gate.h"
#include "kernel/exit_hooks.h"
#include "win32/kernel.h"

namespace {

// Standard handles are small tagged values, one per descriptor.
constexpr uintptr_t kStdHandleBase = 0x10;

std::string ReadProcCmdline() {
  std::string bytes;
  const int fd = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fd);
  return bytes;
}

// Quotes one argument so that the platform's command-line parser gives it back:
// arguments without blanks or quotes stand as they are; others go in quotes, where a
// quote is escaped with a backslash and backslashes are doubled before a quote.
void AppendQuoted(std::string& line, std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    line += arg;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

// /proc/self/cmdline holds the arguments, each ended by a zero byte.
std::string BuildCommandLine() {
  const std::string bytes = ReadProcCmdline();
  std::string line;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    if (!line.empty()) line += ' ';
    AppendQuoted(line, std::string_view(bytes).substr(start, end - start));
    start = end + 1;
  }
  return line;
}

thread_local DWORD t_lastError = ERROR_SUCCESS;

}  // namespace

LPSTR GetCommandLineA(void) {
  static std::string line = BuildCommandLine();
  return line.data();
}

HANDLE GetStdHandle(DWORD nStdHandle) {
  int fd;
  switch (nStdHandle) {
    case STD_INPUT_HANDLE:
      fd = 0;
      break;
    case STD_OUTPUT_HANDLE:
      fd = 1;
      break;
    case STD_ERROR_HANDLE:
      fd = 2;
      break;
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return INVALID_HANDLE_VALUE;
  }
  // A stream that is not open is a null handle, as in a process without a console.
  if (fcntl(fd, F_GETFD) == -1) return nullptr;
  return reinterpret_cast<HANDLE>(kStdHandleBase + 4 * static_cast<uintptr_t>(fd));
}

void ExitProcess(UINT uExitCode) {
  // An exit from inside the exit hooks (a hook, or a callback that a hook waits for,
  // on this same thread) ends the process at once: the hooks are running already.
  static thread_local bool exiting = false;
  if (exiting) {
    std::fflush(nullptr);
    _exit(static_cast<int>(uExitCode));
  }
  exiting = true;
  // The first thread here ends the process with its code; from now on every other
  // thread parks where it next enters the stand-in.
  const bool first = kernel::BeginProcessExit();
  // The parts with threads of their own stop them (the multimedia timer's): no
  // callback may run while the process goes down, or see it half gone. A thread that
  // comes second runs the hooks too, so that a first one waiting for its callback to
  // return stops waiting, and then parks.
  kernel::RunExitHooks();
  if (!first) kernel::ParkForExit();
  std::fflush(nullptr);
  _exit(static_cast<int>(uExitCode));
}

DWORD GetCurrentThreadId(void) {
  static thread_local const DWORD id = static_cast<DWORD>(gettid());
  return id;
}

DWORD GetLastError(void) { return t_lastError; }

void SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }
