// Runs a program as a child process and collects what it leaves behind: its exit code
// or the signal that ended it, its standard output and error, and the "key: value"
// lines of its output.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace faults {

struct Outcome {
  int exitCode = -1;  // -1 when the child did not exit by itself
  int signal = 0;     // the signal that ended it, 0 if none
  std::string output;
  std::string errors;
  std::map<std::string, std::string> report;  // the last value of each key

  bool Has(const std::string& key) const { return report.count(key) != 0; }
  std::string operator[](const std::string& key) const {
    const auto it = report.find(key);
    return it == report.end() ? "(not reported)" : it->second;
  }
};

// `environment` entries ("NAME=value") replace or add to the parent's environment.
inline Outcome RunChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment = {}) {
  Outcome outcome;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& extra : environment) {
      replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
    }
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());

  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return outcome;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    outcome.errors = "cannot start " + program + ": " + std::strerror(spawned);
    return outcome;
  }

  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.output, &outcome.errors};
  int open = 2;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);

  size_t start = 0;
  while (start < outcome.output.size()) {
    size_t end = outcome.output.find('\n', start);
    if (end == std::string::npos) end = outcome.output.size();
    const std::string line = outcome.output.substr(start, end - start);
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) outcome.report[line.substr(0, colon)] = line.substr(colon + 2);
    start = end + 1;
  }
  return outcome;
}

}  // namespace faults
