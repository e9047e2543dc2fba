// The openers are looked at from the message loop, never from a thread of their own: the box
// must come from the thread that owns the windows, and that thread is the only one there is.
// Looking costs one non-blocking waitpid for each opener still running.
#include "shell/late_failure.h"

#include <utility>
#include <vector>

namespace tallix::win32 {
namespace {

// Often enough that the box follows the failure at once to the eye.
constexpr unsigned kLookEveryMs = 250;

struct PendingOpener {
  WatchedProgram opener;
  std::string file;
  OpenFailure failure;
};

// Left standing at exit: its openers are then the system's to reap.
std::vector<PendingOpener>& Pending() {
  static auto* pending = new std::vector<PendingOpener>();
  return *pending;
}

// Called from the message loop. A box shown here runs a message loop of its own, which may
// call this again: every opener that has ended is taken off the list before any box is shown.
bool LookAtOpeners() {
  std::vector<PendingOpener>& pending = Pending();
  std::vector<PendingOpener> failed;
  for (size_t i = 0; i < pending.size();) {
    const std::optional<int> end = pending[i].opener.End();
    if (!end) {
      ++i;
      continue;
    }
    if (*end >= 0 && OpenerFailed(*end)) failed.push_back(std::move(pending[i]));
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (const PendingOpener& opener : failed) ReportOpenFailure(opener.file, opener.failure);
  return !Pending().empty();
}

}  // namespace

bool CanTellLateFailures() {
  const ShellHooks& hooks = GetShellHooks();
  return hooks.showError != nullptr && hooks.callFromMessageLoop != nullptr;
}

void TellWhenOpenerFails(WatchedProgram opener, std::string file, OpenFailure failure) {
  const ShellHooks& hooks = GetShellHooks();
  if (hooks.callFromMessageLoop == nullptr) return;
  Pending().push_back({std::move(opener), std::move(file), std::move(failure)});
  if (!hooks.callFromMessageLoop(LookAtOpeners, kLookEveryMs)) Pending().pop_back();
}

}  // namespace tallix::win32
