// Serving on Windows: the system's preferred generator, the console's control handler, and the
// shell's own way of opening a file in the browser the author chose.
#include <windows.h>
// After windows.h, which they need.
#include <bcrypt.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <mutex>
#include <thread>

#include "serving_system.h"
#include "windows/wide_path.h"

namespace tallix::designer {

bool FillRandom(unsigned char* bytes, std::size_t size) {
  return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
}

struct EndingRequest::State {
  std::mutex mutex;
  std::function<void()> onEnding;
  bool requested = false;
};

namespace {

// The handler is the process's, not an object's: it finds the request being watched here.
std::mutex gCurrentMutex;
EndingRequest::State* gCurrent = nullptr;

// Set once the program has finished with the request: a closing console waits for it, since
// the system ends the process as soon as the handler returns.
HANDLE FinishedEvent() {
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

BOOL WINAPI OnConsoleControl(DWORD type) {
  {
    std::lock_guard<std::mutex> current(gCurrentMutex);
    if (gCurrent == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(gCurrent->mutex);
    if (!gCurrent->requested) {
      gCurrent->requested = true;
      // Not yet watched: Watch calls it as soon as there is something to end.
      if (gCurrent->onEnding) gCurrent->onEnding();
    }
  }
  if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) {
    // Within the few seconds Windows gives a closing console.
    WaitForSingleObject(FinishedEvent(), 4000);
  }
  return TRUE;
}

}  // namespace

EndingRequest::EndingRequest() : state_(std::make_unique<State>()) {
  FinishedEvent();
  {
    std::lock_guard<std::mutex> current(gCurrentMutex);
    gCurrent = state_.get();
  }
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

EndingRequest::~EndingRequest() {
  StopWatching();
  {
    std::lock_guard<std::mutex> current(gCurrentMutex);
    if (gCurrent == state_.get()) gCurrent = nullptr;
  }
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  SetEvent(FinishedEvent());
}

void EndingRequest::Watch(std::function<void()> onEnding) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->requested) {
    onEnding();
    return;
  }
  state_->onEnding = std::move(onEnding);
}

void EndingRequest::StopWatching() {
  // Taken while a handler is calling it, this waits for that call to return.
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->onEnding = nullptr;
}

const char* EndingHint() { return "Ctrl+C or closing this window ends it."; }

// On a thread of its own: the shell wants COM on the thread that asks it, and may take a moment
// to start the browser. The file's path is the one argument the browser gets.
void OpenInBrowser(const std::filesystem::path& file) {
  std::thread([path = file.wstring()] {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
      std::fprintf(stderr, "tallix-designer: cannot open the browser (error %lu); open the address above in a browser\n",
                   GetLastError());
    }
    if (SUCCEEDED(com)) CoUninitialize();
  }).detach();
}

bool IsRegularFile(const std::string& path) {
  const std::optional<std::wstring> wide = LongPath(path);
  if (!wide) return false;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace tallix::designer
