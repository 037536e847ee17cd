/* A scribble pad in a classic window: strokes drawn with the left mouse button, in the
   pen chosen from the menu or with a shortcut key, repainted from their points; a
   clock in the corner shows how long the pad has been open. The menu, the shortcut
   keys, the About box and the texts come from the resource script. */
#include <math.h>
#include <windows.h>

#include "resource.h"

/* Mouse messages build strokes in two fixed arrays, one of stroke records and one of points shared
   by them all, and painting replays those arrays in order. The window procedure routes input: a
   button press opens the last record, moves append points to it, and release or loss of capture
   closes it. Menu and shortcut commands arrive as the same message and change the pen or shorten
   the arrays. A timer recomputes the elapsed seconds and invalidates just the dial and the status
   strip. WinMain must set the instance and title before creating the window, because creation
   already uses both. */
#define MAX_STROKES 256
#define MAX_POINTS 8192
#define CLOCK_TIMER 1
#define CLOCK_RADIUS 24
#define CLOCK_MARGIN 8
#define STATUS_HEIGHT 20

typedef struct {
  COLORREF colour;
  int width;
  /* Index into points, not a pointer. Strokes lie back to back, so with counts of 10 and 5 the
     first two start at 0 and 10, and the next at 15. */
  int first;
  int count;
} Stroke;

static HINSTANCE appInstance;
static char appTitle[32];
static Stroke strokes[MAX_STROKES];
static POINT points[MAX_POINTS];
static int strokeCount;
static int pointCount;
/* TRUE from BeginStroke to EndStroke. While it is set, the last entry of strokes is the open one,
   which ExtendStroke and EndStroke rely on when they index strokeCount - 1. */
static BOOL drawing;
static COLORREF penColour = RGB(255, 0, 0);
static UINT penCommand = IDM_RED;
static BOOL thickPen;
static DWORD startTick;
static unsigned elapsedSeconds;

static void LoadText(UINT id, char* buffer, int size) {
  /* A failed load leaves an empty string, so callers can format or show the buffer without testing
     for failure. */
  if (LoadStringA(appInstance, id, buffer, size) == 0) buffer[0] = '\0';
}

/* The dial's square in the top right corner of the client area. */
static RECT ClockRect(HWND window) {
  RECT client;
  RECT dial;
  GetClientRect(window, &client);
  /* In a client area 480 wide, the square runs from x 424 to 472 and from y 8 to 56. */
  SetRect(&dial, client.right - CLOCK_MARGIN - 2 * CLOCK_RADIUS, CLOCK_MARGIN, client.right - CLOCK_MARGIN,
          CLOCK_MARGIN + 2 * CLOCK_RADIUS);
  return dial;
}

static RECT StatusRect(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  client.top = client.bottom - STATUS_HEIGHT;
  return client;
}

/* The title counts the strokes, and the menu offers Undo only when there is one. */
static void ShowState(HWND window) {
  char strokesWord[32];
  char title[96];
  HMENU menu = GetMenu(window);
  LoadText(IDS_STROKES, strokesWord, sizeof strokesWord);
  wsprintfA(title, "%s - %s: %d", appTitle, strokesWord, strokeCount);
  SetWindowTextA(window, title);
  EnableMenuItem(menu, IDM_UNDO, MF_BYCOMMAND | (strokeCount > 0 ? MF_ENABLED : MF_GRAYED));
  CheckMenuItem(menu, IDM_RED, MF_BYCOMMAND | (penCommand == IDM_RED ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, IDM_GREEN, MF_BYCOMMAND | (penCommand == IDM_GREEN ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, IDM_BLUE, MF_BYCOMMAND | (penCommand == IDM_BLUE ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, IDM_THICK, MF_BYCOMMAND | (thickPen ? MF_CHECKED : MF_UNCHECKED));
}

static void DrawStroke(HDC dc, const Stroke* stroke) {
  HPEN pen = CreatePen(PS_SOLID, stroke->width, stroke->colour);
  HGDIOBJ old = SelectObject(dc, pen);
  /* Polyline needs at least two points, so a stroke that has only its first point shows nothing
     yet. */
  Polyline(dc, points + stroke->first, stroke->count);
  /* The pen must be out of the device context before it is deleted, since GDI does not delete a
     selected pen properly. */
  SelectObject(dc, old);
  DeleteObject(pen);
}

/* The dial in a mapping mode of its own: 1000 logical units to the radius, y up, the
   origin at its centre. The hand turns once a minute. */
static void DrawClock(HDC dc, HWND window) {
  RECT dial = ClockRect(window);
  /* Sine gives x and cosine gives y, so zero points up and the hand turns clockwise: at 15 seconds
     the angle is a quarter turn and the tip lands at (850, 0), to the right. */
  double angle = (double)(elapsedSeconds % 60) * 6.283185307179586 / 60.0;
  HGDIOBJ oldBrush;
  HGDIOBJ oldPen;
  int saved = SaveDC(dc);
  SetMapMode(dc, MM_ISOTROPIC);
  /* In MM_ISOTROPIC the window extent has to be set before the viewport extent, because the latter
     is adjusted to keep both axes at the same scale. */
  SetWindowExtEx(dc, 1000, 1000, NULL);
  SetViewportExtEx(dc, CLOCK_RADIUS, -CLOCK_RADIUS, NULL);
  SetViewportOrgEx(dc, (dial.left + dial.right) / 2, (dial.top + dial.bottom) / 2, NULL);
  oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Ellipse(dc, -1000, 1000, 1000, -1000);
  MoveToEx(dc, 0, 0, NULL);
  LineTo(dc, (int)(sin(angle) * 850.0), (int)(cos(angle) * 850.0));
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  RestoreDC(dc, saved);
}

static void DrawStatus(HDC dc, HWND window) {
  RECT status = StatusRect(window);
  char strokesWord[32];
  char text[64];
  HGDIOBJ oldFont;
  int length;
  LoadText(IDS_STROKES, strokesWord, sizeof strokesWord);
  /* 125 elapsed seconds read as 2:05; the minutes are not split into hours. */
  length = wsprintfA(text, "%s: %d, %u:%02u", strokesWord, strokeCount, elapsedSeconds / 60, elapsedSeconds % 60);
  FillRect(dc, &status, GetSysColorBrush(COLOR_BTNFACE));
  oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  TextOutA(dc, status.left + 4, status.top + 3, text, length);
  SelectObject(dc, oldFont);
}

static void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  int i;
  /* Oldest first, so later strokes cover earlier ones; the dial and the status strip follow and
     cover any stroke beneath them. */
  for (i = 0; i < strokeCount; ++i) DrawStroke(dc, &strokes[i]);
  DrawClock(dc, window);
  DrawStatus(dc, window);
  EndPaint(window, &ps);
}

static void BeginStroke(HWND window, int x, int y) {
  Stroke* stroke;
  /* Room for two points is required because EndStroke may add a second one without checking. With
     8190 points stored a stroke may still start; with 8191 it may not. */
  if (strokeCount == MAX_STROKES || pointCount + 2 > MAX_POINTS) {
    char message[96];
    LoadText(IDS_FULL, message, sizeof message);
    MessageBoxA(window, message, appTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  stroke = &strokes[strokeCount++];
  stroke->colour = penColour;
  stroke->width = thickPen ? 5 : 1;
  stroke->first = pointCount;
  stroke->count = 1;
  points[pointCount].x = x;
  points[pointCount].y = y;
  ++pointCount;
  drawing = TRUE;
  /* Capture keeps moves and the release coming to this window when the pointer leaves it. */
  SetCapture(window);
}

/* Each new point is drawn at once, as the segment from the one before. */
static void ExtendStroke(HWND window, int x, int y) {
  Stroke* stroke = &strokes[strokeCount - 1];
  HDC dc;
  /* With the array full, further moves are ignored, but the stroke stays open until it is ended
     normally. */
  if (pointCount == MAX_POINTS) return;
  points[pointCount].x = x;
  points[pointCount].y = y;
  ++pointCount;
  ++stroke->count;
  dc = GetDC(window);
  DrawStroke(dc, stroke);
  ReleaseDC(window, dc);
}

/* A click without a move leaves a dot: a line one pixel long. */
static void EndStroke(HWND window) {
  Stroke* stroke = &strokes[strokeCount - 1];
  /* Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to SketchProc; with
     the flag still set, that would enter EndStroke again. */
  drawing = FALSE;
  if (stroke->count == 1) {
    points[pointCount].x = points[stroke->first].x + 1;
    points[pointCount].y = points[stroke->first].y;
    ++pointCount;
    ++stroke->count;
    /* No erase is needed, as the dot only adds pixels. */
    InvalidateRect(window, NULL, FALSE);
  }
  if (GetCapture() == window) ReleaseCapture();
  ShowState(window);
}

static void RemoveLastStroke(HWND window) {
  /* An open stroke can't be removed: later moves would then extend the wrong record, or index -1
     if none were left. */
  if (strokeCount == 0 || drawing) return;
  --strokeCount;
  /* Gives the removed stroke's points back. If it began at 10 and had 5 points, the count falls
     from 15 to 10 and the next stroke reuses those slots. */
  pointCount = strokes[strokeCount].first;
  InvalidateRect(window, NULL, TRUE);
  ShowState(window);
}

static INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG:
      /* TRUE lets the dialog manager set the initial focus. */
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

static void Command(HWND window, UINT command) {
  switch (command) {
    case IDM_NEW:
      if (strokeCount > 0) {
        char question[96];
        LoadText(IDS_DISCARD, question, sizeof question);
        if (MessageBoxA(window, question, appTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
      }
      strokeCount = 0;
      pointCount = 0;
      InvalidateRect(window, NULL, TRUE);
      ShowState(window);
      break;
    case IDM_EXIT:
      DestroyWindow(window);
      break;
    case IDM_UNDO:
      RemoveLastStroke(window);
      break;
    case IDM_RED:
    case IDM_GREEN:
    case IDM_BLUE:
      penCommand = command;
      /* Affects strokes begun from now on; existing ones keep the colour copied into their record. */
      penColour = command == IDM_RED ? RGB(255, 0, 0) : command == IDM_GREEN ? RGB(0, 160, 0) : RGB(0, 0, 255);
      ShowState(window);
      break;
    case IDM_THICK:
      thickPen = !thickPen;
      ShowState(window);
      break;
    case IDM_ABOUT:
      DialogBoxParamA(appInstance, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutProc, 0);
      break;
    default:
      break;
  }
}

static LRESULT CALLBACK SketchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      startTick = GetTickCount();
      SetTimer(window, CLOCK_TIMER, 1000, NULL);
      ShowState(window);
      return 0;
    case WM_TIMER: {
      /* Timer messages do not pile up while the program is busy: the time is read
         from the tick count, not counted. */
      unsigned seconds = (unsigned)((GetTickCount() - startTick) / 1000);
      /* Timer ticks needn't line up with whole seconds, so a tick that finds the same second
         repaints nothing. */
      if (seconds != elapsedSeconds) {
        RECT dial = ClockRect(window);
        RECT status = StatusRect(window);
        elapsedSeconds = seconds;
        /* The dial is erased because its corners outside the circle show the background; the
           status strip fills its whole rectangle itself. */
        InvalidateRect(window, &dial, TRUE);
        InvalidateRect(window, &status, FALSE);
      }
      return 0;
    }
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      /* The casts to short keep the sign: under capture, a pointer 10 pixels left of the window
         arrives as 0xFFF6 and must become -10, not 65526. */
      if (!drawing) BeginStroke(window, (short)LOWORD(lParam), (short)HIWORD(lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (drawing && (wParam & MK_LBUTTON)) ExtendStroke(window, (short)LOWORD(lParam), (short)HIWORD(lParam));
      return 0;
    case WM_LBUTTONUP:
    /* If another window takes the capture, the button release may never arrive here, so this ends
       the stroke too. */
    case WM_CAPTURECHANGED:
      if (drawing) EndStroke(window);
      return 0;
    case WM_KEYDOWN:
      /* Escape drops the stroke being drawn. */
      if (wParam == VK_ESCAPE && drawing) {
        /* Ending comes first because RemoveLastStroke does nothing while drawing is set. The later
           button release then finds no open stroke and is ignored. */
        EndStroke(window);
        RemoveLastStroke(window);
      }
      return 0;
    case WM_SIZE:
      /* The dial and the strip hang on the right and bottom edges, so their old images must be
         erased when those edges move. */
      InvalidateRect(window, NULL, TRUE);
      return 0;
    case WM_COMMAND:
      Command(window, LOWORD(wParam));
      return 0;
    case WM_DESTROY:
      KillTimer(window, CLOCK_TIMER);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, PSTR commandLine, int show) {
  WNDCLASSEXA wc;
  RECT frame = {0, 0, 480, 320};
  HWND window;
  HACCEL accelerators;
  MSG msg;
  BOOL got;
  (void)previous;
  (void)commandLine;

  appInstance = instance;
  /* Has to precede CreateWindowA, whose WM_CREATE runs ShowState and formats this title. */
  LoadText(IDS_TITLE, appTitle, sizeof appTitle);

  ZeroMemory(&wc, sizeof wc);
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SketchProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SKETCH));
  wc.hIconSm = (HICON)LoadImageA(instance, MAKEINTRESOURCEA(IDI_SKETCH), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
  wc.hCursor = LoadCursorA(NULL, IDC_CROSS);
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszMenuName = MAKEINTRESOURCEA(IDR_SKETCH);
  wc.lpszClassName = "SketchWindow";
  if (!RegisterClassExA(&wc)) return 1;

  /* A client area of 480 by 320 pixels below the menu bar. */
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
  window = CreateWindowA("SketchWindow", appTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, instance, NULL);
  if (!window) return 1;
  accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_SKETCH));
  ShowWindow(window, show);
  UpdateWindow(window);

  while ((got = GetMessageA(&msg, NULL, 0, 0)) != 0) {
    /* GetMessageA returns -1 on an error, which a plain test for nonzero would take for a message. */
    if (got == -1) return 1;
    /* A translated shortcut has already been sent to the window as a command, so its key message
       must not be dispatched as well. */
    if (!TranslateAcceleratorA(window, accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return (int)msg.wParam;
}
