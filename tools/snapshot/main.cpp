// veldraw-snapshot: runs the draw test on the headless host under the virtual clock and
// writes a PNG of the main window's client area.
//
//   veldraw-snapshot [--ticks N] [--clicks N] [--tick-count MS] OUTPUT.png
//
// The script answers the start-up message box, lets N timer periods pass (each one
// painted before the next), clicks the toggle button N times, takes the snapshot and
// closes the main window, so the program ends the normal way. The same arguments give
// the same picture byte for byte. Exit codes: 0 written, 1 the run or the file failed,
// 2 bad arguments.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/scripted_run.h"

namespace {

constexpr uint32_t MaxSteps = 1000000;

struct Options {
  uint32_t ticks = 0;
  uint32_t clicks = 0;
  uint32_t tickCount = 1000;
  const char* output = nullptr;
};

void Usage(FILE* to) {
  std::fputs(
      "usage: veldraw-snapshot [--ticks N] [--clicks N] [--tick-count MS] OUTPUT.png\n"
      "  --ticks N        after the start-up message box, let N timer periods of 100 ms pass (default 0)\n"
      "  --clicks N       then click the toggle button N times (default 0)\n"
      "  --tick-count MS  the tick count that start-up reads, which sets the seed (default 1000)\n"
      "N is at most 1000000; MS is from 0 to 4294967295.\n",
      to);
}

// A whole decimal number from 0 to max, nothing else.
bool ParseNumber(std::string_view text, uint32_t max, uint32_t* value) {
  uint64_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  if (text.empty() || error != std::errc() || stop != end || parsed > max) return false;
  *value = static_cast<uint32_t>(parsed);
  return true;
}

// 0 when the options are good or help was asked for (then *help is set); otherwise
// the exit code for bad usage, 2, after an error message.
int Parse(int argc, char** argv, Options* options, bool* help) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      *help = true;
      return 0;
    }
    struct Numeric {
      std::string_view name;
      uint32_t max;
      uint32_t* value;
    };
    const Numeric numerics[] = {{"--ticks", MaxSteps, &options->ticks},
                                {"--clicks", MaxSteps, &options->clicks},
                                {"--tick-count", UINT32_MAX, &options->tickCount}};
    const Numeric* numeric = nullptr;
    for (const Numeric& candidate : numerics) {
      if (arg == candidate.name) numeric = &candidate;
    }
    if (numeric) {
      if (i + 1 == argc) {
        std::fprintf(stderr, "veldraw-snapshot: %s needs a value\n", argv[i]);
        return 2;
      }
      if (!ParseNumber(argv[++i], numeric->max, numeric->value)) {
        std::fprintf(stderr, "veldraw-snapshot: %s takes a whole number from 0 to %u, not \"%s\"\n", argv[i - 1],
                     numeric->max, argv[i]);
        return 2;
      }
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "veldraw-snapshot: unknown option \"%s\"\n", argv[i]);
      return 2;
    }
    if (options->output) {
      std::fprintf(stderr, "veldraw-snapshot: one output path only (\"%s\" and \"%s\")\n", options->output, argv[i]);
      return 2;
    }
    options->output = argv[i];
  }
  if (!options->output) {
    std::fputs("veldraw-snapshot: no output path\n", stderr);
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  bool help = false;
  if (const int status = Parse(argc, argv, &options, &help); status != 0 || help) {
    Usage(help ? stdout : stderr);
    return status;
  }

  // Each step runs once the program has handled everything that the step before set
  // off, so every period and every click is painted before the next one.
  const char* failure = nullptr;
  std::vector<w32x::ScriptStep> steps;
  steps.push_back([&] {
    if (!drawtest::DismissProbeBox()) failure = "the start-up message box did not appear";
  });
  for (uint32_t i = 0; i < options.ticks; ++i) steps.push_back(w32x::WaitMs(drawtest::TickPeriodMs));
  for (uint32_t i = 0; i < options.clicks; ++i) {
    steps.push_back([&] {
      if (!drawtest::ClickToggle() && !failure) failure = "the toggle button could not be clicked";
    });
  }
  steps.push_back([&] {
    if (!w32x::SnapshotPng(MainForm.Handle, options.output) && !failure) failure = "could not write the PNG";
    w32x::RequestClose(MainForm.Handle);
  });

  const int32_t result = drawtest::RunScripted(options.tickCount, std::move(steps));
  if (failure) {
    std::fprintf(stderr, "veldraw-snapshot: %s (%s)\n", failure, options.output);
    return 1;
  }
  if (result != 0) {
    std::fprintf(stderr, "veldraw-snapshot: the program ended with exit code %d\n", result);
    return 1;
  }
  return 0;
}
