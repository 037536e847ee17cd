// Runs a program as a process of its own and keeps what it printed and how it ended.
#pragma once

#include <string>

namespace testsupport {

struct ChildOutcome {
  std::string output;  // its standard output
  int exitCode = -1;   // -1 when it did not exit normally (or could not start)
};

// `command` goes through the shell: the program's path and its arguments.
ChildOutcome RunChild(const std::string& command);

}  // namespace testsupport
