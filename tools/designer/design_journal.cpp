/*
 * Writes the journal's records and rebuilds a history by replaying them. A journal is the magic
 * line, one start record from JournalStart, then a record for each step; the writing functions
 * only return bytes, to be appended in the order the steps happened. ReadJournal checks each
 * record's frame and checksum, then has ReadStart or Apply carry it out on a JournalState. Diffs
 * are resolved against the version current at that point of the replay, so a record left out or
 * out of order spoils those after it.
 */
#include "design_journal.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tallix::designer {
namespace {

// The file's first line: what it is, then the version of its records.
constexpr std::string_view kMagicName = "TALLIX-DESIGNER-JOURNAL";
// Begins with kMagicName, which lets ReadJournal tell a journal with another version number from a
// file that is no journal.
constexpr std::string_view kMagic = "TALLIX-DESIGNER-JOURNAL 1\n";
// No record of a sane history comes near this; a length beyond it is damage, not a record.
constexpr uint32_t kLargestRecord = uint32_t{1} << 30;

// Kinds are only ever added: a journal of an older designer reads as it always did.
enum Kind : uint8_t {
  // These values are the first payload byte on disk, so a number in use cannot be changed or given
  // to another kind without misreading journals already written.
  kStart = 1,
  kPush = 2,
  kReplace = 3,
  kPop = 4,
  kUndo = 5,
  kRedo = 6,
  kTrim = 7,
  kChainPush = 8,     // the count of diffs, then each from the text the one before gave
  kChainReplace = 9,
};

// The common reflected CRC-32: "123456789" gives 0xCBF43926 and empty input gives 0. The table is
// built once, on the first call.
uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (const char b : bytes) crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first on every machine, so 258 is written as 02 01 00 00; U32At and Reader::U64 read
// in the same order.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutBytes(std::string& out, std::string_view bytes) {
  Put64(out, bytes.size());
  out.append(bytes);
}

// `next` as the bytes that differ from `base`: what the two begin and end with in common is
// counted, not written.
void PutDiff(std::string& out, std::string_view base, std::string_view next) {
  // From "x=10\n" to "x=120\n" the prefix is 3 ("x=1"), the suffix 2 ("0\n"), and only "2" is
  // written.
  size_t prefix = 0;
  const size_t shorter = std::min(base.size(), next.size());
  while (prefix < shorter && base[prefix] == next[prefix]) ++prefix;
  // The suffix may use only what the prefix left of the shorter text, or the same bytes would be
  // counted twice: "aa" to "aaa" gives prefix 2, suffix 0 and the middle "a".
  size_t suffix = 0;
  while (suffix < shorter - prefix && base[base.size() - 1 - suffix] == next[next.size() - 1 - suffix]) ++suffix;
  Put64(out, prefix);
  Put64(out, suffix);
  PutBytes(out, next.substr(prefix, next.size() - prefix - suffix));
}

// The frame is a 4-byte length and a 4-byte checksum, both of the payload alone; the payload is
// the kind, 8 bytes of time, then the body. An undo, with no body, is 17 bytes in all.
std::string Record(Kind kind, long long nowMs, const std::string& body = {}) {
  std::string payload(1, static_cast<char>(kind));
  Put64(payload, static_cast<uint64_t>(nowMs));
  payload += body;
  std::string framed;
  Put32(framed, static_cast<uint32_t>(payload.size()));
  Put32(framed, Crc32(payload));
  return framed + payload;
}

// Reads a record's fields; any read past its end makes the whole reading fail.
class Reader {
 public:
  // Holds a view, not a copy: the journal's bytes must outlive the reader and the views Bytes()
  // returns.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  bool done() const { return bytes_.empty(); }

  uint64_t U64() {
    if (bytes_.size() < 8) return Fail();
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes_[static_cast<size_t>(i)]);
    bytes_.remove_prefix(8);
    return v;
  }
  uint8_t U8() {
    if (bytes_.empty()) return static_cast<uint8_t>(Fail());
    const auto v = static_cast<uint8_t>(bytes_[0]);
    bytes_.remove_prefix(1);
    return v;
  }
  std::string_view Bytes() {
    const uint64_t size = U64();
    if (!ok_ || size > bytes_.size()) return Fail(), std::string_view();
    const std::string_view v = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return v;
  }
  std::optional<std::string> Diff(std::string_view base) {
    const uint64_t prefix = U64(), suffix = U64();
    const std::string_view middle = Bytes();
    // The order matters: once the prefix is known to fit, the subtraction cannot wrap, and prefix
    // and suffix together cannot exceed the base.
    if (!ok_ || prefix > base.size() || suffix > base.size() - prefix) return Fail(), std::nullopt;
    std::string next(base.substr(0, prefix));
    next.append(middle);
    next.append(base.substr(base.size() - suffix));
    return next;
  }

 private:
  // Emptying the view makes later reads fail too, so callers may read several fields and test ok()
  // once. It also makes done() true, so done() alone does not prove a good reading.
  uint64_t Fail() {
    ok_ = false;
    bytes_ = {};
    return 0;
  }
  std::string_view bytes_;
  bool ok_ = true;
};

// The text as a new version after the current one, or in place of it.
void Step(JournalState& s, std::string next, bool replace) {
  if (replace) {
    s.versions[s.at] = std::move(next);
    // The version the disk holds is no longer that text.
    if (s.saved == s.at) s.saved.reset();
    return;
  }
  // A new version discards those that could have been redone. With four versions, `at` 1 and
  // `saved` 3, two are kept, `saved` is cleared and the new text becomes version 2.
  s.versions.resize(s.at + 1);
  if (s.saved && *s.saved > s.at) s.saved.reset();
  s.versions.push_back(std::move(next));
  ++s.at;
}

// Applies one record's step to the history; false when it cannot be a step of it.
bool Apply(Reader& r, Kind kind, JournalState& s) {
  // Relies on ReadStart having left at least one version and `at` within them; each case keeps
  // that true.
  switch (kind) {
    case kPush:
    case kReplace: {
      std::optional<std::string> next = r.Diff(s.versions[s.at]);
      if (!next) return false;
      Step(s, std::move(*next), kind == kReplace);
      return true;
    }
    case kChainPush:
    case kChainReplace: {
      const uint64_t count = r.U64();
      if (!r.ok() || count == 0) return false;
      std::string text = s.versions[s.at];
      // The intermediate texts never enter the history, so the whole chain is one step to undo. An
      // inflated count ends at the first diff the record cannot supply.
      for (uint64_t i = 0; i < count; ++i) {
        std::optional<std::string> next = r.Diff(text);
        if (!next) return false;
        text = std::move(*next);
      }
      Step(s, std::move(text), kind == kChainReplace);
      return true;
    }
    case kPop:
      // Only the newest version can be taken back, while it is current and not the first;
      // otherwise versions would vanish from the middle or none would be left.
      if (s.at == 0 || s.at + 1 != s.versions.size()) return false;
      if (s.saved == s.at) s.saved.reset();
      s.versions.pop_back();
      --s.at;
      return true;
    case kUndo:
      if (s.at == 0) return false;
      --s.at;
      return true;
    case kRedo:
      if (s.at + 1 >= s.versions.size()) return false;
      ++s.at;
      return true;
    case kTrim: {
      const uint64_t dropped = r.U64();
      // At most `at` versions may go, so the current one always stays.
      if (!r.ok() || dropped == 0 || dropped > s.at) return false;
      s.versions.erase(s.versions.begin(), s.versions.begin() + static_cast<std::ptrdiff_t>(dropped));
      s.at -= dropped;
      // With `at` 3 and 2 dropped, `at` becomes 1; a `saved` of 2 becomes 0, while a `saved` of 1
      // was itself dropped and is cleared.
      if (s.saved) s.saved = *s.saved >= dropped ? std::optional<size_t>(*s.saved - dropped) : std::nullopt;
      return true;
    }
    case kStart: break;
  }
  // Also reached by a kind number this reader does not know, which makes the journal unreadable
  // rather than skipping a step that later diffs build on.
  return false;
}

// Reads the fields in the order JournalStart writes them; the two must change together.
bool ReadStart(Reader& r, JournalState& s) {
  s.discPath = std::string(r.Bytes());
  s.diskBytes = std::string(r.Bytes());
  const uint64_t count = r.U64();
  if (!r.ok() || count == 0) return false;
  // The first version is a diff from empty text and so is stored whole; each later one builds on
  // its predecessor.
  std::string previous;
  for (uint64_t i = 0; i < count; ++i) {
    std::optional<std::string> version = r.Diff(previous);
    if (!version) return false;
    previous = *version;
    s.versions.push_back(std::move(*version));
  }
  const uint64_t at = r.U64();
  const uint64_t saved = r.U64();
  if (!r.ok() || at >= count) return false;
  s.at = at;
  // The largest 64-bit value stands for no saved version; any other must be an index into the
  // versions.
  if (saved != UINT64_MAX) {
    if (saved >= count) return false;
    s.saved = saved;
  }
  return true;
}

// The caller makes sure that four bytes are there from `at`.
uint32_t U32At(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

JournalRead ReadJournal(std::string_view bytes, std::string_view discPath) {
  JournalRead read;
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    read.fault = bytes.substr(0, kMagicName.size()) == kMagicName ? "a journal of another version of the designer"
                                                                  : "not a journal of the designer";
    return read;
  }
  bytes.remove_prefix(kMagic.size());
  // Built apart from the result and moved into it only at the end, so a fault never hands out half
  // a history.
  JournalState state;
  bool started = false;
  while (!bytes.empty()) {
    // A record cut short is the last thing written before the writing stopped: dropped.
    if (bytes.size() < 8) {
      state.tornTail = true;
      break;
    }
    const uint32_t length = U32At(bytes, 0);
    const uint32_t crc = U32At(bytes, 4);
    // Tested before the length is compared with what remains: otherwise a damaged, huge length
    // would pass for a torn tail and the records after it would be dropped without a word.
    if (length > kLargestRecord) {
      read.fault = "a record of impossible length";
      return read;
    }
    if (bytes.size() - 8 < length) {
      state.tornTail = true;
      break;
    }
    const std::string_view payload = bytes.substr(8, length);
    const bool last = bytes.size() - 8 == length;
    if (Crc32(payload) != crc) {
      // A last record of full length with a wrong checksum counts as torn too. With records behind
      // it, it cannot be dropped, as they build on its step.
      if (last) {
        state.tornTail = true;
        break;
      }
      read.fault = "a damaged record before others";
      return read;
    }
    bytes.remove_prefix(8 + length);
    Reader r(payload);
    const auto kind = static_cast<Kind>(r.U8());
    const long long whenMs = static_cast<long long>(r.U64());
    if (!r.ok()) {
      read.fault = "a record without its kind";
      return read;
    }
    if (!started) {
      if (kind != kStart || !ReadStart(r, state)) {
        read.fault = "no history to begin from";
        return read;
      }
      // Config.ini texts of one disc must not be restored into another, so the paths have to match
      // exactly.
      if (state.discPath != discPath) {
        read.fault = "the journal of another disc (" + state.discPath + ")";
        return read;
      }
      started = true;
    } else if (kind == kStart || !Apply(r, kind, state)) {
      read.fault = "a step that does not follow from the ones before";
      return read;
    }
    // Both tests are needed: a failed read leaves nothing over, and a good one may leave bytes its
    // kind does not account for.
    if (!r.ok() || !r.done()) {
      read.fault = "a record that holds more or less than its kind";
      return read;
    }
    state.lastChangeMs = whenMs;
  }
  // Also the outcome when the start record itself was torn: without it there is nothing to
  // restore.
  if (!started) {
    read.fault = "an empty journal";
    return read;
  }
  read.state = std::move(state);
  return read;
}

// Counted in either direction, since undoing past the saved version is a change too: `at` 2 and
// `saved` 5 give 3. The larger is taken first because the indices are unsigned.
int UnsavedSteps(const JournalState& state) {
  if (!state.saved) return static_cast<int>(std::max<size_t>(state.at, 1));
  return static_cast<int>(state.at > *state.saved ? state.at - *state.saved : *state.saved - state.at);
}

// `lastChangeMs` and `tornTail` are not written; reading sets them anew, the time from the
// record's own stamp.
std::string JournalStart(const JournalState& state, long long nowMs) {
  std::string body;
  PutBytes(body, state.discPath);
  PutBytes(body, state.diskBytes);
  Put64(body, state.versions.size());
  std::string_view previous;
  for (const std::string& version : state.versions) {
    PutDiff(body, previous, version);
    previous = version;
  }
  Put64(body, state.at);
  Put64(body, state.saved ? *state.saved : UINT64_MAX);
  return std::string(kMagic) + Record(kStart, nowMs, body);
}

// `current` must be exactly the text replay will have at this point. Reading checks only that the
// diff's lengths fit, so another base could yield a wrong text without a fault.
std::string JournalPush(std::string_view current, std::string_view next, long long nowMs) {
  std::string body;
  PutDiff(body, current, next);
  return Record(kPush, nowMs, body);
}

std::string JournalReplace(std::string_view current, std::string_view next, long long nowMs) {
  std::string body;
  PutDiff(body, current, next);
  return Record(kReplace, nowMs, body);
}

std::string JournalPop(long long nowMs) { return Record(kPop, nowMs); }
std::string JournalUndo(long long nowMs) { return Record(kUndo, nowMs); }
std::string JournalRedo(long long nowMs) { return Record(kRedo, nowMs); }

// `dropped` has to be from 1 to the current index at that moment, or Apply refuses the record.
std::string JournalTrim(size_t dropped, long long nowMs) {
  std::string body;
  Put64(body, dropped);
  return Record(kTrim, nowMs, body);
}

// An edit that changes nothing adds no part, so a chain of such edits stays empty(). Otherwise
// `before` must be the `after` of the last edit added.
void JournalChain::Add(std::string_view before, std::string_view after) {
  if (before == after) return;
  PutDiff(body_, before, after);
  ++parts_;
}

// A chain without parts would be written with a count of 0, which Apply refuses, so empty() has to
// be false before Push or Replace is called.
std::string JournalChain::Write(bool replace, long long nowMs) const {
  if (parts_ == 1) {
    // The lone diff is the body of a push or a replace as it always was.
    return Record(replace ? kReplace : kPush, nowMs, body_);
  }
  std::string body;
  Put64(body, parts_);
  body += body_;
  return Record(replace ? kChainReplace : kChainPush, nowMs, body);
}

std::string JournalChain::Push(long long nowMs) const { return Write(false, nowMs); }
std::string JournalChain::Replace(long long nowMs) const { return Write(true, nowMs); }

}  // namespace tallix::designer
