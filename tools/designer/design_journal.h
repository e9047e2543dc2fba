// The journal of a disc's unsaved changes: what the session's history went through since it was
// last as on disk, written as it happens, so that a crash, a kill or a power cut loses nothing
// that the page was told was done. It starts with the whole history as it then stood (every
// version, which is current, which is saved) and grows by one record a step: a new version, the
// current one replaced (a drag going on), one taken back (a drag back to where it began), undo,
// redo, the oldest dropped. Versions are kept as the bytes that differ from the one before; a
// step made of several edits (buttons aligned, say, far apart in the file) as the bytes each edit
// changed, one after the other, so that a huge file is not written whole for a row of buttons.
// Records are framed with their length and a CRC-32, so that a record cut short by a power cut
// is told from a file that is no journal; a torn last record is dropped, the rest is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallix::designer {

// The history a journal restores.
struct JournalState {
  std::string discPath;   // the disc folder's real path, which the journal belongs to
  std::string diskBytes;  // Config.ini as it was on disk when the journal began
  std::vector<std::string> versions;  // the file's text, oldest first
  size_t at = 0;                       // the current version
  std::optional<size_t> saved;         // the version the file on disk held, while it is kept
  long long lastChangeMs = 0;          // when the last record was written (ms since 1970)
  bool tornTail = false;               // a last record was cut short and dropped
};

struct JournalRead {
  std::optional<JournalState> state;  // null: `fault` says why the file is no journal of this disc
  std::string fault;
};

// How many steps of the history lie between the saved version and the current one (at least
// one when the saved version is gone): the changes an author would be told of.
int UnsavedSteps(const JournalState& state);

// The file's text as a journal of the disc at `discPath`.
JournalRead ReadJournal(std::string_view bytes, std::string_view discPath);

// A journal's first bytes: its header and the history as it stands when it begins.
std::string JournalStart(const JournalState& state, long long nowMs);

// A record of one step, from the current version `current` (for a new or replaced version).
std::string JournalPush(std::string_view current, std::string_view next, long long nowMs);
std::string JournalReplace(std::string_view current, std::string_view next, long long nowMs);
std::string JournalPop(long long nowMs);
std::string JournalUndo(long long nowMs);
std::string JournalRedo(long long nowMs);
std::string JournalTrim(size_t dropped, long long nowMs);

// A step of several edits, recorded as the edits were made: each edit's text from the one
// before, the first from the current version. A step of one edit is written as JournalPush or
// JournalReplace write it, which designers before steps of several could read.
class JournalChain {
 public:
  void Add(std::string_view before, std::string_view after);
  bool empty() const { return parts_ == 0; }
  std::string Push(long long nowMs) const;     // the last edit's text as a new version
  std::string Replace(long long nowMs) const;  // the last edit's text in place of the current one

 private:
  std::string Write(bool replace, long long nowMs) const;
  size_t parts_ = 0;
  std::string body_;  // the diffs
};

}  // namespace tallix::designer
