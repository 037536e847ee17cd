// timeSetEvent and timeKillEvent: the multimedia timer.
//
// One thread, started by the first timeSetEvent, runs every callback, one after
// another, in deadline order; events due at the same moment run in the order they
// were created. Between callbacks the thread sleeps on a condition variable until the
// earliest deadline, so an idle timer costs nothing and nothing polls.
//
// A periodic event keeps the phase of its start: its deadlines are start + k * period,
// however late a callback runs. When a callback overruns, the next one runs as soon as
// it returns and the periods missed meanwhile are dropped.
#include "mm/timer.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

#include "kernel/clock.h"
#include "kernel/exit_hooks.h"
#include "kernel/wake_batch.h"
#include "win32/mmsystem.h"

namespace mm {
namespace {

class TimerQueue final : public kernel::VirtualSchedule {
 public:
  TimerQueue();
  ~TimerQueue();

  UINT Set(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic);
  MMRESULT Kill(UINT id);
  void Stop();

  uint64_t NextDeadline() override;
  void RunDue() override;
  bool OnScheduleThread() override { return std::this_thread::get_id() == threadId_.load(); }

 private:
  struct Event {
    LPTIMECALLBACK callback;
    DWORD_PTR user;
    uint32_t period;  // 0 for a one-shot event
    uint64_t order;   // creation order, which breaks ties between equal deadlines
    uint64_t due;
  };
  using Key = std::pair<uint64_t, uint64_t>;  // (due, order)
  using Queue = std::map<Key, UINT>;

  static void* ThreadMain(void* queue);
  bool StartThreadLocked();
  void Run();
  void RunFirstLocked(std::unique_lock<std::mutex>& lock);
  bool DueLocked() const { return !queue_.empty() && queue_.begin()->first.first <= kernel::ClockNow(); }
  UINT NewIdLocked();

  std::mutex mutex_;
  std::condition_variable wake_;            // the timer thread: an earlier deadline, time moved, stop
  std::condition_variable settled_;         // RunDue: the thread finished a callback or went idle
  std::unordered_map<UINT, Event> events_;  // every live event
  Queue queue_;                             // the live events waiting for their deadline
  UINT lastId_ = 0;
  uint64_t nextOrder_ = 0;
  UINT running_ = 0;  // the event whose callback runs now, 0 for none
  bool stopping_ = false;
  bool finished_ = false;         // Run has returned
  bool exitsInCallback_ = false;  // the running callback ends the process: it never returns
  pthread_t thread_{};
  bool joinable_ = false;  // thread_ runs and was neither joined nor detached
  std::atomic<std::thread::id> threadId_{};
  std::mutex stopMutex_;  // held through Stop, so that a second caller waits for the first
};

std::atomic<TimerQueue*> g_queue{nullptr};

// The timer thread's stack. Callbacks are short (the program's tick computes and asks
// for repaints; a fatal error prints a line), and the usual 8 MiB default cannot be
// mapped in an address space too small for it where a window still can be. Sanitizers
// keep their own frames and redzones on the stack and get more.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELDRAW_SANITIZED_STACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELDRAW_SANITIZED_STACK 1
#endif
#endif
#ifdef VELDRAW_SANITIZED_STACK
constexpr size_t kTimerStackBytes = 4 * 1024 * 1024;
#else
constexpr size_t kTimerStackBytes = 128 * 1024;
#endif

// Constructed by the first timeSetEvent; destroyed at normal process exit, which
// stops the thread before anything it might touch goes away.
TimerQueue& Queue() {
  static TimerQueue queue;
  return queue;
}

TimerQueue::TimerQueue() {
  g_queue.store(this);
  kernel::SetVirtualSchedule(this);
  // The timer thread must end before anything of the process does.
  kernel::AddExitHook(&StopTimerThread);
}

TimerQueue::~TimerQueue() {
  kernel::SetVirtualSchedule(nullptr);
  g_queue.store(nullptr);
  Stop();
}

UINT TimerQueue::NewIdLocked() {
  do {
    ++lastId_;
  } while (lastId_ == 0 || lastId_ == running_ || events_.contains(lastId_));
  return lastId_;
}

UINT TimerQueue::Set(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic) {
  std::lock_guard lock(mutex_);
  if (stopping_) return 0;
  if (!joinable_ && !StartThreadLocked()) return 0;

  const UINT id = NewIdLocked();
  const uint64_t order = nextOrder_++;
  const uint64_t due = kernel::ClockNow() + delay;
  Queue::iterator queued;
  try {
    auto event = events_.emplace(id, Event{callback, user, periodic ? delay : 0, order, due}).first;
    try {
      queued = queue_.emplace(Key{due, order}, id).first;
    } catch (...) {
      events_.erase(event);
      throw;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The thread sleeps until the earliest deadline; only a new earliest one concerns it.
  if (queued == queue_.begin()) wake_.notify_one();
  return id;
}

MMRESULT TimerQueue::Kill(UINT id) {
  std::lock_guard lock(mutex_);
  auto event = events_.find(id);
  if (event == events_.end()) return MMSYSERR_INVALPARAM;
  // A running event is out of the queue; dropping it from events_ keeps the thread
  // from scheduling it again when its callback returns.
  if (id != running_) queue_.erase(Key{event->second.due, event->second.order});
  events_.erase(event);
  settled_.notify_all();
  return MMSYSERR_NOERROR;
}

void* TimerQueue::ThreadMain(void* queue) {
  static_cast<TimerQueue*>(queue)->Run();
  return nullptr;
}

bool TimerQueue::StartThreadLocked() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool started = pthread_attr_setstacksize(&attributes, kTimerStackBytes) == 0 &&
                       pthread_create(&thread_, &attributes, &TimerQueue::ThreadMain, this) == 0;
  pthread_attr_destroy(&attributes);
  joinable_ = started;
  return started;
}

void TimerQueue::Run() {
  threadId_.store(std::this_thread::get_id());
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (DueLocked()) {
      RunFirstLocked(lock);
      continue;
    }
    settled_.notify_all();
    kernel::WaitForClock(lock, wake_, queue_.empty() ? kernel::kNoDeadline : queue_.begin()->first.first);
  }
  finished_ = true;
  settled_.notify_all();
}

void TimerQueue::RunFirstLocked(std::unique_lock<std::mutex>& lock) {
  // The queue node travels with the event and goes back in with its next deadline,
  // so rescheduling allocates nothing.
  Queue::node_type node = queue_.extract(queue_.begin());
  const UINT id = node.mapped();
  const uint64_t due = node.key().first;
  const Event& event = events_.at(id);
  const LPTIMECALLBACK callback = event.callback;
  const DWORD_PTR user = event.user;

  running_ = id;
  lock.unlock();
  {
    // What the callback posts and invalidates reaches the GUI thread in one wake.
    kernel::WakeBatch batch;
    callback(id, 0, user, 0, 0);
  }
  lock.lock();
  running_ = 0;

  auto it = events_.find(id);
  if (it == events_.end()) return;  // killed while it ran
  Event& ran = it->second;
  if (ran.period == 0) {
    events_.erase(it);
    return;
  }
  const uint64_t now = kernel::ClockNow();
  uint64_t next = due + ran.period;
  if (next <= now) {
    // Overran: the latest deadline already passed runs at once, the ones before it are
    // dropped, and the schedule stays in phase.
    next = due + (now - due) / ran.period * ran.period;
  }
  ran.due = next;
  node.key() = Key{next, ran.order};
  queue_.insert(std::move(node));
}

void TimerQueue::Stop() {
  if (OnScheduleThread()) {
    // From a callback (ExitProcess on the timer thread): nothing starts after it, and
    // the thread cannot wait for itself. A thread waiting in Stop for this callback
    // stops waiting; one waiting in RunDue goes on waiting, since the callback never
    // returns.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    exitsInCallback_ = true;
    if (joinable_) pthread_detach(thread_);
    joinable_ = false;
    settled_.notify_all();
    return;
  }
  std::lock_guard serial(stopMutex_);
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  // The running callback finishes first, unless it ends the process itself.
  settled_.wait(lock, [this] { return finished_ || exitsInCallback_ || !joinable_; });
  if (!joinable_) return;
  const pthread_t thread = thread_;
  const bool finished = finished_;
  joinable_ = false;
  lock.unlock();
  if (finished) {
    pthread_join(thread, nullptr);
  } else {
    pthread_detach(thread);
  }
}

uint64_t TimerQueue::NextDeadline() {
  std::lock_guard lock(mutex_);
  if (stopping_ || queue_.empty()) return kernel::kNoDeadline;
  return queue_.begin()->first.first;
}

void TimerQueue::RunDue() {
  if (OnScheduleThread()) return;
  std::unique_lock lock(mutex_);
  wake_.notify_one();
  // A callback that ends the process never returns: the caller waits here until the
  // process is gone, running nothing more.
  settled_.wait(lock, [this] { return finished_ || (running_ == 0 && !DueLocked()); });
}

}  // namespace

void StopTimerThread() {
  if (TimerQueue* queue = g_queue.load()) queue->Stop();
}

}  // namespace mm

MMRESULT timeSetEvent(UINT uDelay, UINT /*uResolution*/, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent) {
  // Callbacks that set or pulse an event object need event handles, which the
  // stand-in does not have; those requests fail like any unknown flag. A killed event
  // never starts again, which is all that TIME_KILL_SYNCHRONOUS asks for. Every event
  // is kept to the millisecond, so uResolution needs nothing.
  constexpr UINT kAccepted = TIME_PERIODIC | TIME_KILL_SYNCHRONOUS;
  if (uDelay < mm::kMinPeriod || uDelay > mm::kMaxPeriod || !lpTimeProc || (fuEvent & ~kAccepted) != 0) return 0;
  return mm::Queue().Set(uDelay, lpTimeProc, dwUser, (fuEvent & TIME_PERIODIC) != 0);
}

MMRESULT timeKillEvent(UINT uTimerID) {
  mm::TimerQueue* queue = mm::g_queue.load();
  return queue ? queue->Kill(uTimerID) : MMSYSERR_INVALPARAM;
}
