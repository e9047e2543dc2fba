// A journal is read back from the user's state folder, where anything may have become of it: no
// bytes may crash the reading or make it hang, and what it takes for a history must be one, which
// written again as a journal reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tallix::designer;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const JournalRead read = ReadJournal(bytes, "/disc");
  if (!read.state) {
    if (read.fault.empty()) std::abort();  // refused without saying why
    return 0;
  }
  const JournalState& s = *read.state;
  if (s.versions.empty() || s.at >= s.versions.size() || (s.saved && *s.saved >= s.versions.size())) std::abort();
  const JournalRead again = ReadJournal(JournalStart(s, 0), "/disc");
  if (!again.state || again.state->versions != s.versions || again.state->at != s.at || again.state->saved != s.saved) {
    std::abort();
  }
  return 0;
}
