// A child process for the process tests: what it does is chosen by its first argument.
//   cmdline             prints GetCommandLineA()
//   exit CODE           leaves unflushed output behind and calls ExitProcess(CODE)
//   exit-in-callbacks   calls ExitProcess(7) while timer callbacks run back to back
//   exit-from-callback  a timer callback calls ExitProcess(9)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "win32.h"

namespace {

std::atomic<int> g_begun{0};

void CALLBACK BusyCallback(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  std::printf("begin\n");
  ++g_begun;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::printf("end\n");
}

void CALLBACK ExitingCallback(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  std::printf("callback\n");
  ExitProcess(9);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  if (std::strcmp(argv[1], "cmdline") == 0) {
    std::printf("%s", GetCommandLineA());
    ExitProcess(0);
  }
  if (std::strcmp(argv[1], "exit") == 0 && argc == 3) {
    std::printf("unflushed");
    ExitProcess(static_cast<UINT>(std::atoi(argv[2])));
  }
  if (std::strcmp(argv[1], "exit-in-callbacks") == 0) {
    timeSetEvent(1, 0, BusyCallback, 0, TIME_PERIODIC);
    while (g_begun.load() < 3) std::this_thread::yield();
    ExitProcess(7);
  }
  if (std::strcmp(argv[1], "exit-from-callback") == 0) {
    timeSetEvent(1, 0, ExitingCallback, 0, TIME_ONESHOT);
    Sleep(INFINITE);
  }
  return 101;
}
