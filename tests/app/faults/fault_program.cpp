// The draw test as a child process of the fault tests: the real program on the headless
// host under the virtual clock, entered through the real entry routine, with a script
// chosen by the arguments. What the script sees goes to standard output as "key: value"
// lines; the program itself writes nothing. The process ends the way the program ends:
// ExitProcess with the message loop's result, or a fatal error's code.
//
//   fault_program fatal N              FatalError(N), called on the GUI thread once the
//                                      program runs, as a handler would
//   fault_program string-alloc         a string allocation once the program runs (the
//                                      parent makes it fail with VELDRAW_FAIL_GLOBALALLOC)
//   fault_program table-overflow       labels created until the control table is full
//   fault_program fatal-on-timer       FatalError(3) in a timer callback, on the timer thread
//   fault_program close-during-box     the main window closed while the start-up box is up
//   fault_program close-during-fatal   the main window closed while a fatal-error box is up
//   fault_program run [NAME DAMAGE]... the program with resources damaged over the
//                                      built-in ones, run until the main window is closed
//
// DAMAGE is one of: empty, truncated, bad-header, bad-depth (bitmaps and icon images),
// short-group (an icon group whose entries run past its end), bad-image (the icon
// group's image). A watchdog ends the process if a scenario ever hangs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/scripted_run.h"
#include "core/entry.h"
#include "kernel/resource_table.h"
#include "services/strings.h"
#include "w32x/gdi_debug.h"
#include "w32x/testing.h"

namespace {

constexpr uint32_t kTickCount = 2500;
constexpr unsigned kWatchdogSeconds = 120;
constexpr COLORREF kFace = RGB(212, 208, 200);

void Report(const char* key, const std::string& value) {
  std::printf("%s: %s\n", key, value.c_str());
  std::fflush(stdout);
}

std::string WindowText(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The first quoted argument of a recorded line, with its escapes undone.
bool QuotedText(const std::string& line, std::string* text) {
  size_t i = line.find('"');
  if (i == std::string::npos) return false;
  text->clear();
  for (++i; i < line.size() && line[i] != '"'; ++i) {
    char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      c = line[++i];
      if (c == 'n') c = '\n';
      if (c == 't') c = '\t';
      if (c == 'x' && i + 2 < line.size()) {
        c = static_cast<char>(std::strtol(line.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
      }
    }
    text->push_back(c);
  }
  return true;
}

// The texts a window and its children draw when painted anew, each in brackets, in
// the order TextOutA and ExtTextOutA receive them.
std::string TextsDrawnBy(HWND window) {
  w32x::StartDcRecording(nullptr);
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  std::string all;
  for (const std::string& line : w32x::StopDcRecording(nullptr)) {
    std::string text;
    if ((line.rfind("TextOutA(", 0) == 0 || line.rfind("ExtTextOutA(", 0) == 0) && QuotedText(line, &text)) {
      all += "[" + text + "]";
    }
  }
  return all;
}

// Reports the message boxes that are up, and of the topmost its caption (the
// window's text) and the texts it draws: the message, then its button's.
void ReportBox(const std::string& which) {
  const std::vector<HWND> boxes = w32x::FindTopLevelWindows("#32770");
  Report((which + " boxes").c_str(), std::to_string(boxes.size()));
  if (boxes.empty()) return;
  Report((which + " caption").c_str(), WindowText(boxes.front()));
  Report((which + " texts").c_str(), TextsDrawnBy(boxes.front()));
}

void AnswerBox() { w32x::PressKey(VK_RETURN, '\r'); }

// While the start-up box is up: report it and answer it.
w32x::ScriptStep AnswerProbeBox() {
  return [] {
    ReportBox("probe box");
    AnswerBox();
  };
}

// Once the box is gone, the main routine has started the timer and entered its loop.
w32x::ScriptStep ReportLoop() {
  return [] {
    const bool running =
        w32x::FindTopLevelWindows("#32770").empty() && Timer.Enabled == 1 && IsWindowVisible(Canvas3.Handle);
    Report("message loop", running ? "reached" : "not reached");
  };
}

// A fatal-error box, seen from the script running inside its modal loop: the timer
// thread goes on meanwhile.
std::vector<w32x::ScriptStep> InsideFatalBox() {
  static int32_t offsetBefore = 0;
  return {
      [] {
        ReportBox("fatal box");
        offsetBefore = Banner.SourceX;
      },
      w32x::WaitMs(3 * drawtest::TickPeriodMs),
      [] {
        Report("ticks while the fatal box is up", std::to_string(Banner.SourceX - offsetBefore));
        AnswerBox();
      },
      [] { Report("after the fatal box", "still running"); },
  };
}

std::vector<w32x::ScriptStep> Then(std::vector<w32x::ScriptStep> first, std::vector<w32x::ScriptStep> rest) {
  for (w32x::ScriptStep& step : rest) first.push_back(std::move(step));
  return first;
}

std::vector<w32x::ScriptStep> StartUp() { return {AnswerProbeBox(), ReportLoop(), w32x::WaitMs(200)}; }

// The steps that run a failing call on the GUI thread, then look at its box.
std::vector<w32x::ScriptStep> Failing(w32x::ScriptStep failing) {
  return Then(Then(StartUp(), {[failing] {
                     failing();
                     Report("after the failing call", "returned");
                   }}),
              InsideFatalBox());
}

// ControlTable overflow: labels on the main form until no id is left.
ControlRecord* g_labels = nullptr;

void FillTheTable() {
  g_labels = new ControlRecord[ControlTableCapacity];
  for (int32_t i = 0; i < ControlTableCapacity; ++i) {
    ControlRecord& label = g_labels[i];
    CurrentObject = &label;
    CreateLabel();
    if (i % 1024 == 0 || LastControlId >= ControlTableCapacity - 2) Report("last id", std::to_string(LastControlId));
  }
}

// Resource damage -----------------------------------------------------------------

std::vector<uint8_t> BytesOf(LPCSTR name, LPCSTR type) {
  const HRSRC info = FindResourceA(nullptr, name, type);
  if (!info) return {};
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, info)));
  return std::vector<uint8_t>(data, data + SizeofResource(nullptr, info));
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A DIB (a bitmap resource or an icon image) damaged one way.
bool Damage(std::vector<uint8_t>& dib, const std::string& how) {
  if (how == "empty") {
    dib.clear();
  } else if (how == "truncated") {
    dib.resize(dib.size() / 2);
  } else if (how == "bad-header") {
    Put32(dib, 0, 7);  // biSize
  } else if (how == "bad-depth") {
    dib[14] = 7;  // biBitCount
  } else {
    return false;
  }
  return true;
}

struct Shadow {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<std::string> names;
  std::vector<kernel::ResourceEntry> entries;
};

Shadow g_shadow;

// Registers damaged copies of the named resources over the built-in ones.
bool DamageResources(int argc, char** argv) {
  g_shadow.bytes.reserve(argc);
  g_shadow.names.reserve(argc);
  for (int i = 0; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string how = argv[i + 1];
    kernel::ResourceEntry entry{};
    if (name == "APPICO") {
      const std::vector<uint8_t> group = BytesOf("APPICO", RT_GROUP_ICON);
      if (group.size() < 20) return false;
      if (how == "short-group") {
        std::vector<uint8_t> shortGroup = group;
        shortGroup[4] = 9;  // nine entries, in the room of one
        g_shadow.bytes.push_back(shortGroup);
        entry = {nullptr, 14, "APPICO", 0, nullptr, 0};
      } else {
        // The image the group names, damaged under its own id.
        const uint16_t id = static_cast<uint16_t>(group[18] | group[19] << 8);
        std::vector<uint8_t> image = BytesOf(MAKEINTRESOURCEA(id), RT_ICON);
        if (image.size() < 40 || !Damage(image, how == "bad-image" ? "truncated" : how)) return false;
        g_shadow.bytes.push_back(image);
        entry = {nullptr, 3, nullptr, id, nullptr, 0};
      }
    } else {
      std::vector<uint8_t> dib = BytesOf(name.c_str(), RT_BITMAP);
      if (dib.size() < 40 || !Damage(dib, how)) return false;
      g_shadow.bytes.push_back(dib);
      g_shadow.names.push_back(name);
      entry = {nullptr, 2, g_shadow.names.back().c_str(), 0, nullptr, 0};
    }
    entry.data = g_shadow.bytes.back().data();
    entry.size = static_cast<uint32_t>(g_shadow.bytes.back().size());
    g_shadow.entries.push_back(entry);
  }
  kernel::RegisterResources(g_shadow.entries.data(), g_shadow.entries.size());
  return true;
}

std::string BitmapSize(HBITMAP bitmap) {
  BITMAP b{};
  if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return "none";
  return std::to_string(b.bmWidth) + "x" + std::to_string(b.bmHeight) + "x" + std::to_string(b.bmBitsPixel);
}

// What the program shows of its pictures, and whether the banner canvas shows what the
// memory DC holds: each canvas pixel whose source lies inside the DC's bitmap.
void ReportPictures() {
  const auto logo = reinterpret_cast<HBITMAP>(SendMessageA(LogoLabel.Handle, STM_GETIMAGE, IMAGE_BITMAP, 0));
  Report("logo picture", BitmapSize(logo));
  bool logoAreaEmpty = true;
  for (int y = 12; y < 88; ++y) {
    for (int x = 12; x < 88; ++x) logoAreaEmpty = logoAreaEmpty && w32x::ClientPixel(MainForm.Handle, x, y) == kFace;
  }
  Report("logo area", logoAreaEmpty ? "empty" : "drawn");
  WNDCLASSEXA registered{};
  registered.cbSize = sizeof registered;
  const bool found = GetClassInfoExA(AppInstance, "Velnorix5743", &registered);
  Report("class icon", !found ? "no class" : registered.hIcon ? "set" : "none");

  const auto held = static_cast<HBITMAP>(GetCurrentObject(Banner.MemoryDc, OBJ_BITMAP));
  Report("banner bitmap", BitmapSize(held));
  w32x::PixelImage source;
  if (!w32x::ReadPixels(Banner.MemoryDc, &source)) {
    Report("banner canvas", "memory DC unreadable");
    return;
  }
  int compared = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      const int sx = Banner.SourceX + x;
      if (sx >= source.width || y >= source.height) continue;
      const uint32_t s = source.At(sx, y);
      const COLORREF want = RGB((s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF);
      const COLORREF got = w32x::ClientPixel(Canvas3.Handle, x, y);
      if (got != want) {
        Report("banner canvas", "differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        return;
      }
      ++compared;
    }
  }
  Report("banner canvas", "shows the memory DC (" + std::to_string(compared) + " pixels)");
}

std::vector<w32x::ScriptStep> Steps(const std::string& scenario, int argc, char** argv) {
  if (scenario == "fatal" && argc == 1) {
    const int32_t index = std::atoi(argv[0]);
    return Failing([index] { FatalError(index); });
  }
  if (scenario == "fatal-on-timer") {
    return Then(StartUp(), {[] {
                              const auto failing = [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { FatalError(3); };
                              Report("timer", timeSetEvent(50, 0, failing, 0, TIME_ONESHOT) != 0 ? "set" : "refused");
                            },
                            w32x::WaitMs(200), [] { Report("after the timer", "still running"); }});
  }
  if (scenario == "string-alloc") {
    return Failing([] {
      NextTempString();
      ReserveString(*TempStringCursor, 10);
    });
  }
  if (scenario == "table-overflow") return Failing(FillTheTable);
  if (scenario == "close-during-box") {
    return {[] {
              ReportBox("probe box");
              Report("closing", "the main window");
              w32x::RequestClose(MainForm.Handle);
            },
            [] { Report("after the close", "still running"); }};
  }
  if (scenario == "close-during-fatal") {
    return Then(StartUp(), {[] { FatalError(2); },
                            [] {
                              ReportBox("fatal box");
                              Report("closing", "the main window");
                              w32x::RequestClose(MainForm.Handle);
                            },
                            [] { Report("after the close", "still running"); }});
  }
  if (scenario == "run") {
    if (!DamageResources(argc, argv)) return {};
    return Then(StartUp(), {ReportPictures, [] { w32x::RequestClose(MainForm.Handle); }});
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 91;
  alarm(kWatchdogSeconds);
  w32x::UseHeadlessTesting(kTickCount);
  std::vector<w32x::ScriptStep> steps = Steps(argv[1], argc - 2, argv + 2);
  if (steps.empty()) {
    std::fprintf(stderr, "fault_program: bad scenario\n");
    return 92;
  }
  w32x::RunScript(std::move(steps));
  EntryRoutine();
}
