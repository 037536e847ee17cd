// A program that stops through FatalError on the headless host: "fatal_exit error N"
// calls FatalError(N); "fatal_exit overflow" registers one record more than the
// control table holds. A box it shows is printed with every text drawn so far and
// answered (support/box_answer.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/runtime.h"
#include "support/box_answer.h"
#include "w32x/gdi_debug.h"

namespace {

ControlRecord Records[ControlTableCapacity + 1];

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 91;
  AppInstance = GetModuleHandleA(nullptr);
  testsupport::AnswerBoxesPrintingThem();
  w32x::StartDcRecording(nullptr);
  if (std::strcmp(argv[1], "error") == 0 && argc == 3) FatalError(std::atoi(argv[2]));
  if (std::strcmp(argv[1], "overflow") == 0) {
    for (ControlRecord& r : Records) {
      RegisterTableEntry(TableEntryKind::Control, &r);
      std::printf("registered %d\n", LastControlId);
    }
  }
  return 92;
}
