// For the programs a test runs as processes of their own: whenever such a program is
// idle, which only happens inside a message box, it prints the caption of the topmost
// window ("caption: [TEXT]") and every text drawn since DC recording began
// ("text: [TEXT]"), then answers the box with Enter. With no window left it exits
// with 90. The test reads these lines and the exit code (support/child_process.h).
#pragma once

namespace testsupport {

// Installs the headless host and the idle handler; DC recording is the caller's.
void AnswerBoxesPrintingThem();

}  // namespace testsupport
