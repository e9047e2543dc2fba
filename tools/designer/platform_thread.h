// The one thread that owns the platform. The emulated Windows API keeps per-thread state (the
// last error, message queues, caches of the blitter) and, like the real one, expects a window to
// be used by the thread that made it; the HTTP server answers on a pool of threads. So every
// piece of session work is posted here and waited for, which also keeps it in order: one job at
// a time, first come, first done.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

namespace tallix::designer {

class PlatformThread {
 public:
  // `setUp` runs first on the new thread, before any job (choosing the display, say).
  explicit PlatformThread(std::function<void()> setUp = {});
  // Finishes the jobs already posted, then ends the thread.
  ~PlatformThread();
  PlatformThread(const PlatformThread&) = delete;
  PlatformThread& operator=(const PlatformThread&) = delete;

  // Runs `job` on the platform thread and waits for it; its result or exception comes back to
  // the caller. Called from the platform thread itself, it runs the job at once.
  template <typename Job>
  auto Run(Job&& job) -> std::invoke_result_t<Job&> {
    using Result = std::invoke_result_t<Job&>;
    if (std::this_thread::get_id() == thread_.get_id()) return job();
    std::packaged_task<Result()> task(std::forward<Job>(job));
    std::future<Result> done = task.get_future();
    Post([&task] { task(); });
    return done.get();
  }

 private:
  void Post(std::function<void()> job);
  void Loop(const std::function<void()>& setUp);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tallix::designer
