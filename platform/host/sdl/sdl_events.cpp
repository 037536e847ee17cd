// SDL events to host events.
#include <string>

#include "host/pixel_scale.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_keyboard.h"
#include "kernel/codepage.h"
#include "win32/kernel.h"

namespace host::sdl {
namespace {

constexpr int kWheelDelta = 120;  // one notch, as the platform counts it

// SDL numbers the buttons left, middle, right; the host left, right, middle. The
// extra buttons have no host event.
int ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}

// How much later than a focus gain SDL may stamp the presses of the keys held then: it
// queues them right behind the gain, in the same call.
constexpr Uint32 kHeldKeyLag = 2;

Event Make(EventKind kind, SurfaceId surface, uint32_t modifiers) {
  Event event;
  event.kind = kind;
  event.surface = surface;
  event.modifiers = modifiers;
  event.time = GetTickCount();
  return event;
}

}  // namespace

bool SdlHost::PollEvent(Event* event) {
  if (pending_.empty() && videoReady_) {
    PumpIfReadable();
    SDL_Event sdlEvent;
    while (pending_.empty() && SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      Translate(sdlEvent);
    }
  }
  if (pending_.empty()) return false;
  *event = pending_.front();
  pending_.pop_front();
  return true;
}

void SdlHost::Translate(const SDL_Event& e) {
  if (e.type == wakeEventType_) {
    wakeEventQueued_.store(false);
    return;
  }
  const bool heldKeysMayFollow = heldKeysMayFollow_;
  heldKeysMayFollow_ = false;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      const SurfaceId id = SurfaceOfWindow(e.motion.windowID);
      if (!id) return;
      Event event = Make(EventKind::MouseMove, id, ModifiersFromSdl(SDL_GetModState()));
      event.x = Unscale(e.motion.x, scale_);
      event.y = Unscale(e.motion.y, scale_);
      pending_.push_back(event);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SurfaceId id = SurfaceOfWindow(e.button.windowID);
      const int button = ButtonFromSdl(e.button.button);
      if (!id || !button) return;
      Event event = Make(EventKind::MouseButton, id, ModifiersFromSdl(SDL_GetModState()));
      event.button = button;
      event.down = e.type == SDL_MOUSEBUTTONDOWN;
      event.x = Unscale(e.button.x, scale_);
      event.y = Unscale(e.button.y, scale_);
      pending_.push_back(event);
      return;
    }
    case SDL_MOUSEWHEEL: {
      const SurfaceId id = SurfaceOfWindow(e.wheel.windowID);
      if (!id || e.wheel.y == 0) return;  // a horizontal wheel has no host event
      Event event = Make(EventKind::MouseWheel, id, ModifiersFromSdl(SDL_GetModState()));
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      event.delta = notches * kWheelDelta;
      event.x = Unscale(e.wheel.mouseX, scale_);
      event.y = Unscale(e.wheel.mouseY, scale_);
      pending_.push_back(event);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys go to the window system's focus whichever window the display gave them
      // to, a concealed one included (SdlHost::DestroySurface).
      const SurfaceId id = SurfaceOfWindow(e.key.windowID);
      const uint32_t vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod);
      if ((!id && !IsParked(e.key.windowID)) || !vk) return;
      Event event = Make(EventKind::Key, id, ModifiersFromSdl(e.key.keysym.mod));
      event.vk = vk;
      event.down = e.type == SDL_KEYDOWN;
      event.repeat = e.key.repeat != 0;
      // A key held down as the window got the focus is no new press: it comes as one
      // held since before.
      if (event.down && heldKeysMayFollow && e.key.timestamp - focusGainedAt_ <= kHeldKeyLag) {
        event.repeat = true;
        heldKeysMayFollow_ = true;
      }
      pending_.push_back(event);
      if (event.down) {
        if (const int ch = ControlCharacterFor(vk, event.modifiers); ch >= 0) {
          Event text = Make(EventKind::Text, id, event.modifiers);
          text.ch = static_cast<char>(ch);
          pending_.push_back(text);
        }
      }
      return;
    }
    case SDL_TEXTINPUT: {
      const SurfaceId id = SurfaceOfWindow(e.text.windowID);
      if (!id && !IsParked(e.text.windowID)) return;
      const uint32_t modifiers = ModifiersFromSdl(SDL_GetModState());
      for (char ch : kernel::Utf8ToAnsi(e.text.text)) {
        Event event = Make(EventKind::Text, id, modifiers);
        event.ch = ch;
        pending_.push_back(event);
      }
      return;
    }
    case SDL_DISPLAYEVENT:
      NoteScreenSize();
      return;
    case SDL_WINDOWEVENT:
      break;
    default:
      return;
  }

  const SurfaceId id = SurfaceOfWindow(e.window.windowID);
  Surface* surface = Find(id);
  if (!surface) return;
  if (surface->wayland) surface->wayland->CommitState();
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      pending_.push_back(Make(EventKind::CloseRequest, id, 0));
      return;
    case SDL_WINDOWEVENT_EXPOSED: {
      Event event = Make(EventKind::Exposed, id, 0);
      event.width = surface->width;
      event.height = surface->height;
      pending_.push_back(event);
      return;
    }
    case SDL_WINDOWEVENT_MOVED: {
      Event event = Make(EventKind::Moved, id, 0);
      event.x = Unscale(e.window.data1, scale_);
      event.y = Unscale(e.window.data2, scale_);
      pending_.push_back(event);
      return;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // Our own MoveSurface sizes come back too; only other sizes are news. A window
      // side that is no multiple of the scale gets the surface that covers it.
      if (e.window.data1 == WindowSide(surface->width) && e.window.data2 == WindowSide(surface->height)) return;
      surface->width = SurfaceSide(e.window.data1);
      surface->height = SurfaceSide(e.window.data2);
      Event event = Make(EventKind::Resized, id, 0);
      event.width = surface->width;
      event.height = surface->height;
      pending_.push_back(event);
      return;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      // What the window manager did, at the user's request or ours; ours only echo
      // what the window system knows already.
      const SurfaceState state = e.window.event == SDL_WINDOWEVENT_MINIMIZED   ? SurfaceState::Minimized
                                 : e.window.event == SDL_WINDOWEVENT_MAXIMIZED ? SurfaceState::Maximized
                                                                               : SurfaceState::Normal;
      if (state == surface->state) return;
      surface->state = state;
      Event event = Make(EventKind::StateChanged, id, 0);
      event.state = state;
      pending_.push_back(event);
      return;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A Wayland compositor that brings a minimized window back says nothing of it;
      // that the window has the keyboard again tells that it is on the screen.
      if (surface->wayland && surface->state == SurfaceState::Minimized) {
        surface->state = SurfaceState::Normal;
        Event restored = Make(EventKind::StateChanged, id, 0);
        restored.state = SurfaceState::Normal;
        pending_.push_back(restored);
      }
      pending_.push_back(Make(EventKind::FocusGained, id, 0));
      heldKeysMayFollow_ = true;
      focusGainedAt_ = e.window.timestamp;
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      pending_.push_back(Make(EventKind::FocusLost, id, 0));
      return;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
      NoteScreenSize();
      // On an output of another scale the Wayland buffer is drawn again, from all of
      // the pixels, which the window system presents when asked to repaint.
      if (!surface->wayland) return;
      const int scale = OutputScaleOf(surface->window);
      if (scale == surface->wayland->outputScale()) return;
      surface->wayland->SetOutputScale(scale);
      Event event = Make(EventKind::Exposed, id, 0);
      event.width = surface->width;
      event.height = surface->height;
      pending_.push_back(event);
      return;
    }
    default:
      return;
  }
}

// SDL 2.26 reports displays coming and going and windows moving to another display,
// but no new mode of a display; the size is looked at again on each of those events.
// It reports no change of a setting either.
void SdlHost::NoteScreenSize() {
  int width = 0, height = 0;
  ScreenSize(&width, &height);
  if (width == reportedWidth_ && height == reportedHeight_) return;
  reportedWidth_ = width;
  reportedHeight_ = height;
  Event event = Make(EventKind::DisplayChanged, 0, 0);
  event.width = width;
  event.height = height;
  pending_.push_back(event);
}

}  // namespace host::sdl
