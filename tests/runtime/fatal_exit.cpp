// A program that stops through FatalError on the headless host: "fatal_exit error N"
// calls FatalError(N); "fatal_exit overflow" registers one record more than the
// control table holds. Whenever it is idle, it prints the caption of the topmost
// window and every text drawn so far, bracketed, then answers the box with Enter.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/runtime.h"
#include "w32x/gdi_debug.h"
#include "w32x/headless.h"

namespace {

// The first quoted argument of a recorded text call, unescaped enough for our texts.
bool QuotedText(const std::string& line, std::string* text) {
  const size_t open = line.find('"');
  if (open == std::string::npos) return false;
  const size_t close = line.find('"', open + 1);
  if (close == std::string::npos) return false;
  *text = line.substr(open + 1, close - open - 1);
  return true;
}

void AnswerBoxes() {
  w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
  w32x::StartDcRecording(nullptr);
  host.SetIdleHandler([&host] {
    const auto surfaces = host.SurfacesTopFirst();
    if (surfaces.empty()) std::_Exit(90);
    const w32x::HeadlessSurface* box = host.FindSurface(surfaces.front());
    std::printf("caption: [%s]\n", box->title.c_str());
    for (const std::string& line : w32x::TakeDcRecording(nullptr)) {
      std::string text;
      if ((line.rfind("DrawTextA(", 0) == 0 || line.rfind("TextOutA(", 0) == 0 || line.rfind("ExtTextOutA(", 0) == 0) &&
          QuotedText(line, &text)) {
        std::printf("text: [%s]\n", text.c_str());
      }
    }
    std::fflush(stdout);
    host.InjectKey(box->id, VK_RETURN, true);
    host.InjectKey(box->id, VK_RETURN, false);
  });
}

ControlRecord Records[ControlTableCapacity + 1];

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 91;
  AppInstance = GetModuleHandleA(nullptr);
  AnswerBoxes();
  if (std::strcmp(argv[1], "error") == 0 && argc == 3) FatalError(std::atoi(argv[2]));
  if (std::strcmp(argv[1], "overflow") == 0) {
    for (ControlRecord& r : Records) {
      RegisterTableEntry(TableEntryKind::Control, &r);
      std::printf("registered %d\n", LastControlId);
    }
  }
  return 92;
}
