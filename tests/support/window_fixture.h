// Windows of the program's class on the headless host, with the class registered the
// way a main routine registers it, and helpers that collect what handlers saw.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/runtime.h"
#include "w32x/clock.h"
#include "w32x/gdi_debug.h"
#include "w32x/headless.h"

// What one handler call found in EventContext and CanvasDc.
struct HandlerCall {
  const char* slot;
  EventContextRecord context;
  HDC canvasDc;
  void* currentObject;
};

inline std::vector<HandlerCall> Calls;

template <const char* Slot>
void Recorder() {
  Calls.push_back({Slot, EventContext, CanvasDc, CurrentObject});
}

// The value the recording OnMessage answers with: non-zero means handled.
inline int32_t OnMessageAnswer = 0;
inline constexpr char kOnMessage[] = "OnMessage";
inline int32_t MessageRecorder() {
  Calls.push_back({kOnMessage, EventContext, CanvasDc, CurrentObject});
  return OnMessageAnswer;
}

inline constexpr char kOnClick[] = "OnClick";
inline constexpr char kOnClose[] = "OnClose";
inline constexpr char kOnKeyDown[] = "OnKeyDown";
inline constexpr char kOnKeyUp[] = "OnKeyUp";
inline constexpr char kOnDblClick[] = "OnDblClick";
inline constexpr char kOnMouseDown[] = "OnMouseDown";
inline constexpr char kOnMouseUp[] = "OnMouseUp";
inline constexpr char kOnPaint[] = "OnPaint";
inline constexpr char kOnResize[] = "OnResize";
inline constexpr char kOnShow[] = "OnShow";
inline constexpr char kOnMouseMove[] = "OnMouseMove";

// Every slot of the record records its calls.
inline void RecordEverySlot(ControlRecord& r) {
  r.OnClick = Recorder<kOnClick>;
  r.OnClose = Recorder<kOnClose>;
  r.OnKeyDown = Recorder<kOnKeyDown>;
  r.OnKeyUp = Recorder<kOnKeyUp>;
  r.OnDblClick = Recorder<kOnDblClick>;
  r.OnMouseDown = Recorder<kOnMouseDown>;
  r.OnMouseUp = Recorder<kOnMouseUp>;
  r.OnPaint = Recorder<kOnPaint>;
  r.OnResize = Recorder<kOnResize>;
  r.OnShow = Recorder<kOnShow>;
  r.OnMessage = MessageRecorder;
  r.OnMouseMove = Recorder<kOnMouseMove>;
}

// Calls of one slot; for OnMessage only those of the given message (0: all).
inline std::vector<HandlerCall> CallsOf(const char* slot, uint32_t message = 0) {
  std::vector<HandlerCall> out;
  for (const HandlerCall& c : Calls) {
    if (c.slot == slot && (message == 0 || c.context.Message == message)) out.push_back(c);
  }
  return out;
}

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = &w32x::InstallHeadlessHost();
    w32x::UseVirtualClock(1000);
    AppInstance = GetModuleHandleA(nullptr);
    ResetFloatingPoint();
    RegisterAppClass(ClassRecord, "AppIco");
    Calls.clear();
  }

  // Creates a visible form from the record.
  static void MakeForm(ControlRecord& form) {
    CurrentObject = &form;
    CreateForm();
    ShowAndUpdate();
  }

  // Handles every queued message.
  static void Pump() { DoEvents(); }

  // The headless surface of a top-level window: the surface that shows its title.
  const w32x::HeadlessSurface* SurfaceOf(const char* title) const {
    for (host::SurfaceId id : host_->SurfacesTopFirst()) {
      const w32x::HeadlessSurface* s = host_->FindSurface(id);
      if (s && s->title == title) return s;
    }
    return nullptr;
  }

  // A left click at a point of a form's client area.
  void Click(const w32x::HeadlessSurface& surface, int x, int y) {
    host_->InjectMouseMove(surface.id, x, y);
    host_->InjectMouseButton(surface.id, 1, true, x, y);
    host_->InjectMouseButton(surface.id, 1, false, x, y);
    Pump();
  }

  w32x::HeadlessHost* host_ = nullptr;
};
