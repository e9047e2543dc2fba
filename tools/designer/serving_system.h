// What serving a disc asks of the system it runs on: the session's random token, the console's
// request to end (Ctrl+C), the author's browser and one question about a file. Each system has
// its own small implementation (linux/, windows/); the serving itself is the same on both.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tallix::designer {

// Fills `bytes` from the system's cryptographic generator; false when it gives none.
bool FillRandom(unsigned char* bytes, std::size_t size);

// The author's request to end the program from its console: Ctrl+C (and SIGTERM on Linux;
// Ctrl+Break and closing the console window on Windows). Made before any other thread, since
// on Linux those threads must inherit the blocked signals.
class EndingRequest {
 public:
  EndingRequest();
  // Stops watching; the program's own end, when no request came.
  ~EndingRequest();
  EndingRequest(const EndingRequest&) = delete;
  EndingRequest& operator=(const EndingRequest&) = delete;

  // From now on a request calls `onEnding` once, on a thread of its own.
  void Watch(std::function<void()> onEnding);
  // No call of `onEnding` after this returns (what it uses may go next).
  void StopWatching();

  // Each system's own; public so that a system's handler, which is the process's, can name it.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

// The console's line that says how to end the program.
const char* EndingHint();

// Opens `file` (a local page) in the author's default browser, apart from the designer. Failing
// to is no failure: the address is printed; a line says so on stderr.
void OpenInBrowser(const std::filesystem::path& file);

// Whether the native path (UTF-8) names a regular file.
bool IsRegularFile(const std::string& path);

}  // namespace tallix::designer
