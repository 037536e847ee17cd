/* The least a 10 Hz program of two threads costs: a timer thread that sleeps on a
 * condition variable until each deadline and writes an eventfd, and a main thread
 * that waits for it in poll(). Nothing else; no window. Measure it with
 *
 *   bench/program_cost.sh --no-window build/bench/floor_two_threads
 */
#include <poll.h>
#include <pthread.h>
#include <stdint.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

static int wake_fd;

static void* timer_thread(void* unused) {
  (void)unused;
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_t cond;
  pthread_cond_init(&cond, &attr);
  struct timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  pthread_mutex_lock(&mutex);
  for (;;) {
    next.tv_nsec += 100000000;
    if (next.tv_nsec >= 1000000000) {
      next.tv_nsec -= 1000000000;
      next.tv_sec++;
    }
    while (pthread_cond_timedwait(&cond, &mutex, &next) == 0) {
    }
    const uint64_t one = 1;
    if (write(wake_fd, &one, sizeof one) != sizeof one) return NULL;
  }
}

int main(void) {
  wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  pthread_t thread;
  if (wake_fd < 0 || pthread_create(&thread, NULL, timer_thread, NULL) != 0) return 1;
  struct pollfd fd = {wake_fd, POLLIN, 0};
  for (;;) {
    uint64_t count;
    poll(&fd, 1, -1);
    if (read(wake_fd, &count, sizeof count) < 0) continue;
  }
}
