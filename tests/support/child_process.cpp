/*
 * Runs the command through popen, gathers its output until end of file, and only then takes the
 * exit status from pclose.
 */
#include "support/child_process.h"

#include <sys/wait.h>

#include <cstdio>

namespace testsupport {

ChildOutcome RunChild(const std::string& command) {
  ChildOutcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) outcome.output += buffer;
  const int status = pclose(pipe);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

}  // namespace testsupport
