/*
 * Installs an idle handler that reports the front surface's title and the quoted text of recorded
 * drawing calls, then injects Enter. Each idle turn deals with one surface, and a later turn that
 * finds none ends the process from inside the handler.
 */
#include "support/box_answer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "w32x/gdi_debug.h"
#include "w32x/headless.h"
#include "win32.h"

namespace testsupport {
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

}  // namespace

void AnswerBoxesPrintingThem() {
  w32x::HeadlessHost& host = w32x::InstallHeadlessHost();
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
    // Output to a pipe is buffered, and _Exit need not flush it. Without this, the last box's
    // lines could be lost when the next idle turn ends the process.
    std::fflush(stdout);
    host.InjectKey(box->id, VK_RETURN, true);
    host.InjectKey(box->id, VK_RETURN, false);
  });
}

}  // namespace testsupport
