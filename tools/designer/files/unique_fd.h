// A file descriptor owned alone: closed when its owner goes, or earlier through Close when the
// close's own error matters.
#pragma once

namespace tallix::designer {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  int Release();
  void Reset();
  // Closing can report a write that failed late (a full disk over NFS), so a file written is
  // closed through this and the answer checked; errno says why on false.
  bool Close();

 private:
  int fd_ = -1;
};

}  // namespace tallix::designer
