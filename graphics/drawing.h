// The drawing statements of paint handlers.
//
// Every statement names its canvas record first: it makes that record CurrentObject,
// and when CanvasDc is 0 it ends there, without evaluating its other arguments. They
// are macros so that this holds for argument expressions with side effects. Otherwise
// the arguments are evaluated from left to right, coordinates into DrawScratch, and
// the statement draws on CanvasDc, whichever window that DC belongs to. Each statement
// creates, selects, restores and deletes its own pen or brush; only the text
// statement's two colours stay in the DC afterwards.
//
// Coordinates are int32_t and colours COLORREF. A real must be stored with
// RoundToInt32 first; passing one here does not compile.
#pragma once

#include <cstdint>
#include <type_traits>

#include "controls/object_pointers.h"
#include "core/event_context.h"
#include "graphics/scratch.h"
#include "win32.h"

namespace drawing_detail {
template <class T>
constexpr int32_t Coordinate(T value) {
  static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "store reals with RoundToInt32 first");
  return static_cast<int32_t>(value);
}
template <class T>
constexpr COLORREF Colour(T value) {
  static_assert(std::is_integral_v<T>, "a colour is a COLORREF");
  return static_cast<COLORREF>(value);
}
}  // namespace drawing_detail

// The statements' bodies. They assume CanvasDc is not 0 and the coordinates are in
// DrawScratch.
void PaintPixel(COLORREF colour);
void PaintLine(COLORREF colour);
void PaintBox(COLORREF colour);
void PaintFilledBox(COLORREF colour);
void PaintEllipse(COLORREF colour);
void PaintFilledEllipse(COLORREF colour);
void PaintFilledCircle(COLORREF colour);  // centre and radius in DrawScratch[0..2]
void PaintText(const char* text, int32_t length, COLORREF textColour, COLORREF backColour);

#define VELDRAW_DRAW_STATEMENT_(canvas, body) \
  do {                                        \
    CurrentObject = &(canvas);                \
    if (CanvasDc) {                           \
      body                                    \
    }                                         \
  } while (0)

#define VELDRAW_SCRATCH_(i, value) Scratch.DrawScratch[i] = ::drawing_detail::Coordinate(value);

// The two corners of a line, box or ellipse, in DrawScratch[0..3], in argument order.
#define VELDRAW_CORNERS_(x1, y1, x2, y2) \
  VELDRAW_SCRATCH_(0, x1) VELDRAW_SCRATCH_(1, y1) VELDRAW_SCRATCH_(2, x2) VELDRAW_SCRATCH_(3, y2)

// SetPixelV(dc, x, y, colour).
#define DrawPixel(canvas, x, y, colour) \
  VELDRAW_DRAW_STATEMENT_(canvas,       \
                          VELDRAW_SCRATCH_(0, x) VELDRAW_SCRATCH_(1, y) PaintPixel(::drawing_detail::Colour(colour));)

// A one-pixel pen; MoveToEx(x1, y1); LineTo(x2, y2): the end point is not drawn and
// becomes the current position.
#define DrawLine(canvas, x1, y1, x2, y2, colour) \
  VELDRAW_DRAW_STATEMENT_(canvas, VELDRAW_CORNERS_(x1, y1, x2, y2) PaintLine(::drawing_detail::Colour(colour));)

// A one-pixel pen and the hollow brush; Rectangle(x1, y1, x2, y2).
#define DrawBox(canvas, x1, y1, x2, y2, colour) \
  VELDRAW_DRAW_STATEMENT_(canvas, VELDRAW_CORNERS_(x1, y1, x2, y2) PaintBox(::drawing_detail::Colour(colour));)

// A brush of the colour and the null pen; Rectangle(x1 + 1, y1 + 1, x2, y2).
#define DrawFilledBox(canvas, x1, y1, x2, y2, colour) \
  VELDRAW_DRAW_STATEMENT_(canvas, VELDRAW_CORNERS_(x1, y1, x2, y2) PaintFilledBox(::drawing_detail::Colour(colour));)

// A one-pixel pen and the hollow brush; Ellipse(x1, y1, x2, y2).
#define DrawEllipse(canvas, x1, y1, x2, y2, colour) \
  VELDRAW_DRAW_STATEMENT_(canvas, VELDRAW_CORNERS_(x1, y1, x2, y2) PaintEllipse(::drawing_detail::Colour(colour));)

// A brush of the colour and the null pen; Ellipse(x1 + 1, y1 + 1, x2, y2).
#define DrawFilledEllipse(canvas, x1, y1, x2, y2, colour) \
  VELDRAW_DRAW_STATEMENT_(canvas,                         \
                          VELDRAW_CORNERS_(x1, y1, x2, y2) PaintFilledEllipse(::drawing_detail::Colour(colour));)

// A brush of the colour and the null pen; Ellipse(x - r + 1, y - r + 1, x + r, y + r).
#define DrawFilledCircle(canvas, x, y, r, colour)                                                      \
  VELDRAW_DRAW_STATEMENT_(canvas, VELDRAW_SCRATCH_(0, x) VELDRAW_SCRATCH_(1, y) VELDRAW_SCRATCH_(2, r) \
                                      PaintFilledCircle(::drawing_detail::Colour(colour));)

// SetBkColor(background); SetTextColor(text colour); TextOutA(x, y, text, length), with
// (x, y) the top-left corner of the text. No background mode or font is set: the DC's
// own are used.
#define DrawTextAt(canvas, x, y, text, length, textColour, backColour)                         \
  VELDRAW_DRAW_STATEMENT_(                                                                     \
      canvas, VELDRAW_SCRATCH_(0, x) VELDRAW_SCRATCH_(1, y) {                                  \
        const char* const veldraw_text_ = (text);                                              \
        const int32_t veldraw_length_ = ::drawing_detail::Coordinate(length);                  \
        const COLORREF veldraw_text_colour_ = ::drawing_detail::Colour(textColour);            \
        const COLORREF veldraw_back_colour_ = ::drawing_detail::Colour(backColour);            \
        PaintText(veldraw_text_, veldraw_length_, veldraw_text_colour_, veldraw_back_colour_); \
      })
