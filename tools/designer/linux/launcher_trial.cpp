/*
 * Runs a launcher against a disc folder without writing into that folder. Start builds a state
 * subfolder of symbolic links to the disc's entries plus a real copy of the launcher, starts the
 * copy and records its process and folder in trials_. Reap later collects ended processes and
 * deletes their folders, and the destructor does the same for those still running. The list is
 * shared under mutex_.
 */
#include "launcher_trial.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "linux/detached_program.h"
#include "journal_file.h"

namespace tallix::designer {
namespace fs = std::filesystem;

namespace {

// The launchers' own names: a disc may carry them, and the trial's copy takes their place.
bool IsLauncherName(const std::string& name) { return name == "tallix" || name == "Tallix.exe"; }

}  // namespace

LauncherTrials::~LauncherTrials() { Reap(true); }

namespace {

// Asks a trial's launcher to end, ends it after a second if it has not, and reaps it.
void End(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 20 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

void LauncherTrials::Reap(bool all) {
  // Held through End as well, so with `all` set the call can take about a second for each launcher
  // that ignores SIGTERM.
  std::lock_guard lock(mutex_);
  for (auto it = trials_.begin(); it != trials_.end();) {
    // Reaped here when it has ended.
    const bool running = waitpid(it->pid, nullptr, WNOHANG) == 0;
    if (running && !all) {
      ++it;
      continue;
    }
    if (running) End(it->pid);
    std::error_code ignored;
    // Removes the links themselves, not the disc files they point to.
    fs::remove_all(it->folder, ignored);
    it = trials_.erase(it);
  }
}

std::optional<pid_t> LauncherTrials::Start(const fs::path& launcher, const fs::path& disc, std::string* error) {
  // Clears trials that ended earlier. Reap takes mutex_ itself, so this comes before the lock
  // below.
  Reap(false);
  const char* display = getenv("DISPLAY");
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    *error = "there is no desktop here to show the launcher on (DISPLAY)";
    return std::nullopt;
  }
  std::error_code failure;
  if (!fs::is_regular_file(launcher, failure)) {
    *error = "there is no launcher to try at " + launcher.string() + " (scripts/disc-build makes it)";
    return std::nullopt;
  }
  if (!JournalFile::EnsureStateFolder(error)) return std::nullopt;
  std::string pattern = (JournalFile::StateFolder() / "try-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot make a folder to try the disc in: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  const fs::path folder = pattern;
  // For failures once the folder exists. `why` is already composed when remove_all overwrites
  // `failure`.
  auto fail = [&](const std::string& why) -> std::optional<pid_t> {
    *error = why;
    fs::remove_all(folder, failure);
    return std::nullopt;
  };
  for (const fs::directory_entry& entry : fs::directory_iterator(disc, failure)) {
    const std::string name = entry.path().filename().string();
    if (IsLauncherName(name)) continue;
    fs::create_symlink(entry.path(), folder / name, failure);
    if (failure) return fail("cannot link " + entry.path().string() + " for the trial: " + failure.message());
  }
  // A disc that cannot be opened gives an end iterator: the loop is skipped and `failure` still
  // holds the reason.
  if (failure) return fail("cannot read " + disc.string() + ": " + failure.message());
  const fs::path copy = folder / "tallix";
  // copy_file refuses an existing target; the loop left this name free.
  fs::copy_file(launcher, copy, failure);
  if (!failure) fs::permissions(copy, fs::perms::owner_all, failure);
  if (failure) return fail("cannot copy the launcher: " + failure.message());

  pid_t pid = 0;
  const int spawned = StartDetached({copy.string()}, true, &pid);
  if (spawned != 0) return fail("cannot start the launcher: " + std::string(std::strerror(spawned)));
  std::lock_guard lock(mutex_);
  // From here Reap owns the process and the folder.
  trials_.push_back(Trial{pid, folder});
  return pid;
}

}  // namespace tallix::designer
