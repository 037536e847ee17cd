/* A game in the style of a game loop: the program polls its messages with
   PeekMessage, moves the world in fixed steps of 10 ms of GetTickCount and draws each
   new frame into a bitmap of its own, which it copies to the window. A ball bounces
   off the walls and off the paddle, which the Left and Right keys move; a ball that
   falls past the paddle is a miss. P pauses, Escape ends the game. */
#include <windows.h>

#include "resource.h"

#define FIELD_WIDTH 320
#define FIELD_HEIGHT 240
#define STEP_MS 10
/* After a long stall the world does not race to catch up: at most this much of the
   time behind is made up. */
#define MAX_BEHIND_MS 250
#define BALL_RADIUS 5
#define BALL_START_X 100
#define BALL_START_Y 60
#define BALL_DX 2
#define BALL_DY 3
#define PADDLE_TOP 224
#define PADDLE_HEIGHT 8
#define PADDLE_HALF 30
#define PADDLE_SPEED 4
#define STEP_TIMER 1

static HINSTANCE appInstance;
static char appTitle[32];
static int ballX = BALL_START_X;
static int ballY = BALL_START_Y;
static int ballDx = BALL_DX;
static int ballDy = BALL_DY;
static int paddleX = FIELD_WIDTH / 2;
static BOOL leftHeld;
static BOOL rightHeld;
static BOOL paused;
static int hits;
static int misses;
static HDC frameDc;
static HBITMAP frameBitmap;
static HGDIOBJ oldFrameBitmap;

static void LoadText(UINT id, char* buffer, int size) {
  if (LoadStringA(appInstance, id, buffer, size) == 0) buffer[0] = '\0';
}

static void ShowScore(HWND window) {
  char title[96];
  if (paused) {
    char pausedText[48];
    LoadText(IDS_PAUSED, pausedText, sizeof pausedText);
    wsprintfA(title, "%s - %s", appTitle, pausedText);
  } else {
    char hitsWord[16];
    char missesWord[16];
    LoadText(IDS_HITS, hitsWord, sizeof hitsWord);
    LoadText(IDS_MISSES, missesWord, sizeof missesWord);
    wsprintfA(title, "%s - %s: %d, %s: %d", appTitle, hitsWord, hits, missesWord, misses);
  }
  SetWindowTextA(window, title);
}

/* One step of the world. Returns whether the score changed. */
static BOOL Step(void) {
  if (leftHeld && !rightHeld) paddleX -= PADDLE_SPEED;
  if (rightHeld && !leftHeld) paddleX += PADDLE_SPEED;
  if (paddleX < PADDLE_HALF) paddleX = PADDLE_HALF;
  if (paddleX > FIELD_WIDTH - PADDLE_HALF) paddleX = FIELD_WIDTH - PADDLE_HALF;

  ballX += ballDx;
  ballY += ballDy;
  if ((ballX - BALL_RADIUS <= 0 && ballDx < 0) || (ballX + BALL_RADIUS >= FIELD_WIDTH && ballDx > 0)) ballDx = -ballDx;
  if (ballY - BALL_RADIUS <= 0 && ballDy < 0) ballDy = -ballDy;
  /* The paddle returns the ball in the step its bottom crosses the paddle's top. */
  if (ballDy > 0 && ballY + BALL_RADIUS >= PADDLE_TOP && ballY + BALL_RADIUS - ballDy < PADDLE_TOP &&
      ballX >= paddleX - PADDLE_HALF && ballX <= paddleX + PADDLE_HALF) {
    ballDy = -ballDy;
    ++hits;
    return TRUE;
  }
  if (ballY - BALL_RADIUS > FIELD_HEIGHT) {
    ++misses;
    ballX = BALL_START_X;
    ballY = BALL_START_Y;
    ballDx = BALL_DX;
    ballDy = BALL_DY;
    return TRUE;
  }
  return FALSE;
}

static void DrawFrame(void) {
  RECT field = {0, 0, FIELD_WIDTH, FIELD_HEIGHT};
  RECT paddle;
  HBRUSH paddleBrush = CreateSolidBrush(RGB(0, 200, 0));
  HGDIOBJ oldBrush;
  HGDIOBJ oldPen;
  FillRect(frameDc, &field, (HBRUSH)GetStockObject(BLACK_BRUSH));
  SetRect(&paddle, paddleX - PADDLE_HALF, PADDLE_TOP, paddleX + PADDLE_HALF, PADDLE_TOP + PADDLE_HEIGHT);
  FillRect(frameDc, &paddle, paddleBrush);
  DeleteObject(paddleBrush);
  oldBrush = SelectObject(frameDc, GetStockObject(WHITE_BRUSH));
  oldPen = SelectObject(frameDc, GetStockObject(WHITE_PEN));
  Ellipse(frameDc, ballX - BALL_RADIUS, ballY - BALL_RADIUS, ballX + BALL_RADIUS + 1, ballY + BALL_RADIUS + 1);
  SelectObject(frameDc, oldPen);
  SelectObject(frameDc, oldBrush);
}

static void ShowFrame(HDC dc) { BitBlt(dc, 0, 0, FIELD_WIDTH, FIELD_HEIGHT, frameDc, 0, 0, SRCCOPY); }

static LRESULT CALLBACK BounceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HDC dc = GetDC(window);
      frameDc = CreateCompatibleDC(dc);
      frameBitmap = CreateCompatibleBitmap(dc, FIELD_WIDTH, FIELD_HEIGHT);
      ReleaseDC(window, dc);
      if (!frameDc || !frameBitmap) return -1;
      oldFrameBitmap = SelectObject(frameDc, frameBitmap);
      DrawFrame();
      /* The timer only wakes the loop when it waits; the steps follow the tick count. */
      SetTimer(window, STEP_TIMER, STEP_MS, NULL);
      ShowScore(window);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      ShowFrame(dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (wParam == VK_LEFT) leftHeld = message == WM_KEYDOWN;
      if (wParam == VK_RIGHT) rightHeld = message == WM_KEYDOWN;
      if (wParam == VK_ESCAPE && message == WM_KEYDOWN) DestroyWindow(window);
      return 0;
    case WM_CHAR:
      if (wParam == 'p' || wParam == 'P') {
        paused = !paused;
        ShowScore(window);
      }
      return 0;
    case WM_TIMER:
      return 0;
    case WM_DESTROY:
      KillTimer(window, STEP_TIMER);
      SelectObject(frameDc, oldFrameBitmap);
      DeleteObject(frameBitmap);
      DeleteDC(frameDc);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, PSTR commandLine, int show) {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  WNDCLASSEXA wc;
  RECT frame = {0, 0, FIELD_WIDTH, FIELD_HEIGHT};
  HWND window;
  MSG msg;
  DWORD last;
  (void)previous;
  (void)commandLine;

  appInstance = instance;
  LoadText(IDS_TITLE, appTitle, sizeof appTitle);
  ZeroMemory(&wc, sizeof wc);
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BounceProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BOUNCE));
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.lpszClassName = "BounceWindow";
  if (!RegisterClassExA(&wc)) return 1;
  AdjustWindowRect(&frame, style, FALSE);
  window = CreateWindowA("BounceWindow", appTitle, style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                         frame.bottom - frame.top, NULL, NULL, instance, NULL);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  last = GetTickCount();
  for (;;) {
    DWORD now;
    int steps = 0;
    BOOL scored = FALSE;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return (int)msg.wParam;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    now = GetTickCount();
    if (paused) {
      /* Nothing moves: the loop sleeps until a message comes, and the pause does not
         count as time behind. */
      WaitMessage();
      last = GetTickCount();
      continue;
    }
    if (now - last > MAX_BEHIND_MS) last = now - MAX_BEHIND_MS;
    while (now - last >= STEP_MS) {
      if (Step()) scored = TRUE;
      last += STEP_MS;
      ++steps;
    }
    if (steps > 0) {
      HDC dc = GetDC(window);
      DrawFrame();
      ShowFrame(dc);
      ReleaseDC(window, dc);
      if (scored) ShowScore(window);
    } else {
      WaitMessage();
    }
  }
}
