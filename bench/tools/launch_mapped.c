/* Starts a program and waits until a top-level window of the given title is mapped
 * on the X display. Prints three lines: the milliseconds from the start of the
 * program to the mapping, the window id, and the program's pid. The program keeps
 * running. Listens for MapNotify on the root window (set up before the program
 * starts), so it measures the mapping itself, not the interval of a polling loop.
 *
 *   launch_mapped TITLE TIMEOUT_S PROGRAM [ARGS...]
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long NowNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int TitleMatches(Display* dpy, Window w, const char* want) {
  char* name = NULL;
  int match = 0;
  if (XFetchName(dpy, w, &name) && name) {
    match = strcmp(name, want) == 0;
    XFree(name);
  }
  return match;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s TITLE TIMEOUT_S PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const char* want = argv[1];
  long long timeoutNs = atoll(argv[2]) * 1000000000LL;
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "launch_mapped: cannot open display\n");
    return 2;
  }
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);

  long long start = NowNs();
  pid_t pid = fork();
  if (pid == 0) {
    close(ConnectionNumber(dpy));
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  if (pid < 0) return 2;

  struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == MapNotify && TitleMatches(dpy, ev.xmap.window, want)) {
        printf("%.1f\n0x%lx\n%d\n", (NowNs() - start) / 1e6, ev.xmap.window, (int)pid);
        XCloseDisplay(dpy);
        return 0;
      }
    }
    long long left = start + timeoutNs - NowNs();
    if (left <= 0) {
      fprintf(stderr, "launch_mapped: no window titled '%s' was mapped\n", want);
      printf("-1\n0\n%d\n", (int)pid);
      return 1;
    }
    poll(&pfd, 1, (int)(left / 1000000) + 1);
  }
}
