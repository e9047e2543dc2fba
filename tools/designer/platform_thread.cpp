/*
 * Runs posted jobs one after another on a single thread. Post and the destructor change the queue
 * and the stop flag under one mutex, then wake Loop, which waits on both.
 */
#include "platform_thread.h"

#include <utility>

namespace tallix::designer {

// thread_ is declared last in the class, so the mutex, queue and flag exist before Loop uses them.
PlatformThread::PlatformThread(std::function<void()> setUp)
    : thread_([this, setUp = std::move(setUp)] { Loop(setUp); }) {}

PlatformThread::~PlatformThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PlatformThread::Post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void PlatformThread::Loop(const std::function<void()>& setUp) {
  if (setUp) setUp();
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Woken with nothing queued means stopping; jobs still queued are run first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // The lock is released by now, so other threads can post while the job runs.
    job();
  }
}

}  // namespace tallix::designer
