#include "design_session.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <tuple>
#include <cstdlib>

#include "check_context.h"
#include "design_state.h"
#include "font_folders.h"
#include "text_codec.h"

namespace tallix::designer {
namespace {

// What the history may hold of the file's text before its oldest versions go: thousands of
// steps of any menu file, a handful of a huge generated one.
constexpr size_t kHistoryBytes = size_t{64} << 20;

// Where a copied button goes, from the one it copies: far enough to be seen as another, and
// apart from it where the face has room.
constexpr int kCopyOffset = 16;
constexpr int kCopyGap = 8;
// The pitch at which the face is searched for a free place when neither is free.
constexpr int kFreePlaceStep = 8;

// The launcher's reading of a number is looser (it stops at the first non-digit); the designer
// writes only whole numbers, so that the file says what the launcher reads.
std::optional<int> ParseWholeNumber(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  // Blank text leaves both positions at npos, so it has to go before they become pointers.
  if (first == std::string::npos) return std::nullopt;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars takes a minus but no plus, so one plus is skipped: " +12 " gives 12. Before a minus
  // it stays, so that "+-5" fails instead of reading as -5.
  if (*begin == '+' && begin + 1 != end && begin[1] != '-') ++begin;
  int number = 0;
  // "12px" stops short of the end and a number too large for int sets the error; both are refused.
  const auto [stop, error] = std::from_chars(begin, end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// The place on the face, on a grid of kFreePlaceStep pixels, nearest to (nearX, nearY) where a
// w x h button overlaps no other; nullopt when the face has none. The face is seen as cells a
// button touches at all, so that a thousand buttons cost one pass over them and the cells.
std::optional<std::pair<int, int>> FreePlaceNear(const check::DiscReport& report, int w, int h, int nearX, int nearY) {
  const int step = kFreePlaceStep;
  if (w <= 0 || h <= 0 || report.faceWidth < w || report.faceHeight < h) return std::nullopt;
  const int columns = (report.faceWidth + step - 1) / step;
  const int rows = (report.faceHeight + step - 1) / step;
  // taken[(row + 1) * (columns + 1) + column + 1]: the cells above and left that buttons touch.
  std::vector<int> taken(static_cast<size_t>((columns + 1) * (rows + 1)), 0);
  auto at = [&](int row, int column) -> int& { return taken[static_cast<size_t>(row * (columns + 1) + column)]; };
  for (const check::ButtonPlacement& b : report.buttons) {
    if (b.width <= 0 || b.height <= 0) continue;
    const int left = std::clamp(b.x / step - (b.x < 0 ? 1 : 0), 0, columns);
    const int top = std::clamp(b.y / step - (b.y < 0 ? 1 : 0), 0, rows);
    const int right = std::clamp((b.x + b.width + step - 1) / step, 0, columns);
    const int bottom = std::clamp((b.y + b.height + step - 1) / step, 0, rows);
    for (int row = top; row < bottom; ++row) {
      for (int column = left; column < right; ++column) at(row + 1, column + 1) = 1;
    }
  }
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      at(row, column) += at(row - 1, column) + at(row, column - 1) - at(row - 1, column - 1);
    }
  }
  const int spanX = (w + step - 1) / step, spanY = (h + step - 1) / step;
  std::optional<std::pair<int, int>> best;
  long long bestDistance = 0;
  for (int row = 0; row + spanY <= rows; ++row) {
    for (int column = 0; column + spanX <= columns; ++column) {
      const int x = column * step, y = row * step;
      if (x + w > report.faceWidth || y + h > report.faceHeight) continue;
      const int touched = at(row + spanY, column + spanX) - at(row, column + spanX) - at(row + spanY, column) + at(row, column);
      if (touched != 0) continue;
      const long long dx = x - nearX, dy = y - nearY, distance = dx * dx + dy * dy;
      if (!best || distance < bestDistance) {
        best = {x, y};
        bestDistance = distance;
      }
    }
  }
  return best;
}

// ButtonNum as the launcher reads it, from the document rather than the last drawing: a change
// may have just added or deleted a button.
int DocumentButtonCount(const ConfigDocument& document) {
  const std::optional<std::string> value = document.Get(check::kMainSet, check::kButtonNum);
  const long n = value ? std::strtol(value->c_str(), nullptr, 10) : 0;
  return static_cast<int>(std::clamp<long>(n, 0, kMaxLauncherButtons));
}

Refusal Refuse(Refusal::Kind kind, std::string message, std::string zh = {}) {
  return Refusal{kind, std::move(message), {}, {}, std::move(zh)};
}

// A change for an item the disc no longer has: one deleted while the change was on its way.
Refusal NoSuchItem(const ItemRef& item) {
  return Refuse(Refusal::Kind::kBadRequest, "there is no " + item.Name(), "没有" + item.ChineseName());
}

Refusal JournalPending() {
  return Refuse(Refusal::Kind::kJournalPending, "restore the unsaved changes from before, or drop them, first",
                "请先恢复或丢弃上次未保存的修改");
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool SameOutcome(const Rendition& a, const Rendition& b) {
  auto same = [](const check::ButtonPlacement& p, const check::ButtonPlacement& q) {
    return p.number == q.number && p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  };
  auto sameFinding = [](const check::Finding& f, const check::Finding& g) {
    return f.severity == g.severity && f.line == g.line && f.code == g.code && f.text.en == g.text.en;
  };
  const std::vector<check::Finding> findings = a.report.findings.Sorted(), others = b.report.findings.Sorted();
  return a.hasFace == b.hasFace && a.faceVersion == b.faceVersion && a.report.windowOpens == b.report.windowOpens &&
         std::equal(a.report.buttons.begin(), a.report.buttons.end(), b.report.buttons.begin(), b.report.buttons.end(), same) &&
         std::equal(findings.begin(), findings.end(), others.begin(), others.end(), sameFinding);
}

}  // namespace

std::unique_ptr<DesignSession> DesignSession::Open(DiscPaths disc, std::unique_ptr<ConfigStore> store,
                                                   std::string* error, std::unique_ptr<JournalFile> journal) {
  std::unique_ptr<ScratchConfig> scratch = ScratchConfig::Make(error);
  if (scratch == nullptr) return nullptr;
  std::unique_ptr<DesignSession> session(new DesignSession(std::move(disc), std::move(store), std::move(scratch)));
  if (const std::optional<Refusal> refusal = session->ReadFromDisk(false)) {
    *error = refusal->message;
    return nullptr;
  }
  session->journal_ = std::move(journal);
  session->ReadJournalFile();
  return session;
}

std::unique_ptr<DesignSession> DesignSession::OpenFolder(const std::string& folder, std::string* error) {
  std::optional<DiscPaths> disc = DiscPaths::Open(folder, error);
  if (!disc) return nullptr;
  std::unique_ptr<ConfigStore> store = std::make_unique<ConfigStore>(disc->ConfigFile());
  std::string journalError;
  std::unique_ptr<JournalFile> journal = JournalFile::ForDisc(disc->native(), &journalError);
  std::unique_ptr<DesignSession> session = Open(*std::move(disc), std::move(store), error, std::move(journal));
  if (session != nullptr && !journalError.empty()) {
    session->journalNote_ = check::Finding{check::Severity::kWarning, 0, "journal-unavailable",
                                           {"unsaved changes are kept nowhere until saved: " + journalError,
                                            "未保存的更改在保存之前不会被保留：" + journalError}};
  }
  return session;
}

DesignSession::DesignSession(DiscPaths disc, std::unique_ptr<ConfigStore> store, std::unique_ptr<ScratchConfig> scratch)
    : disc_(std::move(disc)),
      store_(std::move(store)),
      scratch_(std::move(scratch)),
      renderer_(DiscLocation{scratch_->windowsPath(), disc_.windows()}, scratch_.get()),
      drawn_(disc_, DesignerFontFolders()) {}

DesignSession::~DesignSession() {
  // Changes not saved stay in the journal for the next designer to offer; a disc as on disk
  // needs none, and one whose offer was never answered keeps it.
  if (journal_ != nullptr && !pendingJournal_ && !dirty()) journal_->Remove();
}

JournalState DesignSession::Snapshot() const {
  JournalState state;
  state.discPath = disc_.native();
  state.diskBytes = diskBytes_;
  for (const Version& v : history_) {
    if (v.version == savedVersion_) state.saved = state.versions.size();
    state.versions.push_back(v.bytes);
  }
  state.at = at_;
  return state;
}

void DesignSession::JournalStep(const std::string& record) {
  if (journal_ == nullptr || pendingJournal_) return;
  std::string error;
  const bool written = journal_->begun() ? journal_->Append(record, &error)
                                         : journal_->Begin(JournalStart(Snapshot(), NowMs()), &error);
  if (written) {
    if (journalNote_ && journalNote_->code == "journal-unwritable") journalNote_.reset();
    return;
  }
  journalNote_ = check::Finding{check::Severity::kWarning, 0, "journal-unwritable",
                                {"unsaved changes cannot be kept in the journal, so a crash would lose them: " + error,
                                 "无法将未保存的更改写入日志，崩溃时会丢失：" + error}};
}

void DesignSession::EndJournal() {
  if (journal_ != nullptr && !pendingJournal_) journal_->Remove();
}

void DesignSession::ReadJournalFile() {
  if (journal_ == nullptr) return;
  std::string error;
  const std::optional<std::string> bytes = journal_->Read(&error);
  if (!bytes) {
    if (!error.empty()) {
      journalNote_ = check::Finding{check::Severity::kWarning, 0, "journal-unreadable",
                                    {"the journal of unsaved changes cannot be read: " + error,
                                     "无法读取未保存更改的日志：" + error}};
    }
    return;
  }
  JournalRead read = ReadJournal(*bytes, disc_.native());
  if (!read.state) {
    const std::string aside = journal_->SetAside();
    const std::string where = aside.empty() ? journal_->path().string() : aside;
    journalNote_ = check::Finding{check::Severity::kWarning, 0, "journal-set-aside",
                                  {"a journal of unsaved changes could not be read (" + read.fault + "); it is kept as " + where,
                                   "一份未保存更改的日志无法读取（" + read.fault + "），已保留为 " + where}};
    return;
  }
  const bool configChanged = read.state->diskBytes != diskBytes_;
  if (!configChanged && read.state->saved == read.state->at) {
    // Nothing that is not on disk already: the designer ended at the saved state.
    journal_->Remove();
    return;
  }
  pendingJournal_ = std::move(read.state);
}

std::optional<JournalOffer> DesignSession::journalOffer() const {
  if (!pendingJournal_) return std::nullopt;
  return JournalOffer{UnsavedSteps(*pendingJournal_), pendingJournal_->lastChangeMs, pendingJournal_->diskBytes != diskBytes_};
}

std::optional<Refusal> DesignSession::ResolveJournal(bool restore) {
  if (!pendingJournal_) return Refuse(Refusal::Kind::kBadRequest, "there are no unsaved changes to restore", "没有可恢复的未保存更改");
  JournalState state = std::move(*pendingJournal_);
  pendingJournal_.reset();
  ++revision_;
  if (!restore) {
    journal_->Remove();
    return std::nullopt;
  }
  // When the file changed since, no version is what it holds now: the restored one is unsaved.
  const bool keepSaved = state.diskBytes == diskBytes_ && state.saved.has_value();
  const size_t savedAt = keepSaved ? *state.saved : 0;
  history_.clear();
  savedVersion_ = 0;
  for (size_t i = 0; i < state.versions.size(); ++i) {
    const long long version = nextVersion_++;
    if (keepSaved && i == savedAt) savedVersion_ = version;
    history_.push_back(Version{ConfigDocument::Parse(state.versions[i]), std::move(state.versions[i]), version});
  }
  at_ = state.at;
  openMerge_.clear();
  Show();
  // The journal begins again from the history as restored, over the file as it now is.
  JournalStep({});
  return std::nullopt;
}

// The list holds one entry more than the configured buttons, the exit button's: four entries mean
// three buttons. An empty list gives 0 rather than -1, and so does a session that was never
// rendered.
int DesignSession::buttonCount() const {
  return rendition_.report.buttons.empty() ? 0 : static_cast<int>(rendition_.report.buttons.size()) - 1;
}

std::optional<Refusal> DesignSession::ReadFromDisk(bool show) {
  std::string error;
  std::optional<ConfigRead> read = store_->Read(&error);
  if (!read) return Refuse(Refusal::Kind::kFileSystem, error);
  history_.clear();
  history_.push_back(Version{ConfigDocument::Parse(read->bytes), read->bytes, nextVersion_++});
  at_ = 0;
  openMerge_.clear();
  savedVersion_ = history_[0].version;
  diskBytes_ = std::move(read->bytes);
  diskVersion_ = read->version;
  ++revision_;
  shown_ = false;
  // The history starts again from the file: what the journal kept of the old one is dropped.
  EndJournal();
  if (show) Show();
  return std::nullopt;
}

void DesignSession::EnsureShown() {
  if (!shown_) Show();
}

void DesignSession::Show(bool justDrawn) {
  shown_ = true;
  std::string error;
  // A version undone to, redone or restored from the journal names pictures drawn for it; one
  // gone from the disc since is drawn again (its name is its bytes, so nothing else is touched).
  // A version just committed had its pictures drawn a moment ago, and a copy of a large
  // document costs a drag more than the look.
  if (!justDrawn) {
    ConfigDocument drawnAgain = history_[at_].document;
    drawn_.Update(drawnAgain, DocumentButtonCount(history_[at_].document));
  }
  if (!scratch_->Write(history_[at_].bytes, &error)) {
    rendition_ = Rendition{};
    rendition_.report.findings.Error(0, "designer-scratch",
                                     {"the designer cannot check the file: " + error, "设计器无法检查文件：" + error});
    return;
  }
  rendition_ = renderer_.Render(history_[at_].bytes);
  // The launcher's view is drawn through a scratch file of the right name; the author's own
  // file may be spelled otherwise.
  const std::string& path = store_->path();
  check::CheckConfigSpelling(path.substr(path.find_last_of('/') + 1), rendition_.report.findings);
}

void DesignSession::Commit(ConfigDocument document, const std::string& merge, const JournalChain* chain) {
  std::string bytes = document.Serialize();
  if (bytes == history_[at_].bytes) return;
  const long long now = NowMs();
  std::string record;
  if (!merge.empty() && merge == openMerge_ && at_ > 0 && at_ + 1 == history_.size()) {
    // A drag back to where it started is no step at all.
    if (bytes == history_[at_ - 1].bytes) {
      history_.pop_back();
      --at_;
      openMerge_.clear();
      record = JournalPop(now);
    } else {
      record = chain != nullptr ? chain->Replace(now) : JournalReplace(history_[at_].bytes, bytes, now);
      history_[at_] = Version{std::move(document), std::move(bytes), nextVersion_++};
    }
  } else {
    record = chain != nullptr ? chain->Push(now) : JournalPush(history_[at_].bytes, bytes, now);
    history_.resize(at_ + 1);
    history_.push_back(Version{std::move(document), std::move(bytes), nextVersion_++});
    ++at_;
    openMerge_ = merge;
    if (const size_t dropped = Trim()) record += JournalTrim(dropped, now);
  }
  JournalStep(record);
  ++revision_;
  Show(/*justDrawn=*/true);
}

size_t DesignSession::Trim() {
  size_t total = 0, dropped = 0;
  for (const Version& v : history_) total += v.bytes.size();
  while (total > kHistoryBytes && at_ > 0 && history_.size() > 2) {
    total -= history_.front().bytes.size();
    history_.erase(history_.begin());
    --at_;
    ++dropped;
  }
  return dropped;
}

std::optional<Refusal> DesignSession::SetField(ConfigDocument& document, const ItemRef& item, const std::string& field,
                                               const std::string& value) const {
  const std::optional<FieldKey> key = FindField(item, field);
  if (!key) {
    return Refuse(Refusal::Kind::kBadRequest, field + " is not a field of " + item.Name(),
                  item.ChineseName() + "没有 " + field + " 这一项");
  }
  auto unacceptable = [&](std::string message, std::string zh) {
    return Refusal{Refusal::Kind::kUnacceptable, std::move(message), item.Name(), field, std::move(zh)};
  };
  std::string text = value;
  if (key->number) {
    const std::optional<int> number = ParseWholeNumber(value);
    if (!number) return unacceptable(field + " is a whole number of pixels", field + " 应是整数像素值");
    text = std::to_string(*number);
  }
  if (key->path) {
    if (const std::optional<check::Phrase> why = disc_.RefusePath(value)) return unacceptable(why->en, why->zh);
  }
  // The launcher reads 98 bytes of a value, in code page 936 whatever the file's encoding: more
  // would be cut where the author cannot see it, so it is said here, beside the field.
  if (!key->number) {
    const size_t bytes = check::Utf8ToCp936(value).size();
    if (bytes > check::kLongestValue) {
      return unacceptable(field + " holds at most " + std::to_string(check::kLongestValue) +
                              " bytes (49 Chinese characters, or 98 letters); this one has " + std::to_string(bytes) +
                              ", and the launcher would cut it",
                          field + " 最多 " + std::to_string(check::kLongestValue) + " 字节（49 个汉字或 98 个字母）；这个有 " +
                              std::to_string(bytes) + " 字节，启动程序会把它截断");
    }
  }
  if (const std::optional<EditRefusal> refusal = document.Set(item.Section(), key->key, text)) {
    return unacceptable(refusal->message, refusal->zh);
  }
  return std::nullopt;
}

std::optional<Refusal> DesignSession::AddButton(ConfigDocument& document, int from, int* added) const {
  const int count = buttonCount();
  if (count >= kMaxLauncherButtons) {
    return Refuse(Refusal::Kind::kBadRequest, "the launcher makes at most " + std::to_string(kMaxLauncherButtons) + " buttons",
                  "启动程序最多只做 " + std::to_string(kMaxLauncherButtons) + " 个按钮");
  }
  if (from > count) return NoSuchItem(ItemRef{ItemRef::Kind::kButton, from});
  std::vector<std::pair<std::string, std::string>> keys;
  const check::ButtonPlacement* copied = from > 0 ? &rendition_.report.buttons[static_cast<size_t>(from)] : nullptr;
  for (const char* key : {check::kTooltip, check::kTarget, check::kNormal, check::kHover}) {
    keys.emplace_back(key, copied != nullptr ? document.Get(check::ButtonSection(from), key).value_or("") : "");
  }
  // Offset from the original, but inside the face where it fits, and never at a negative place.
  auto place = [](int at, int size, int faceSize) {
    const int offset = at + kCopyOffset;
    return std::max(0, faceSize > 0 && offset + size > faceSize ? std::max(at, faceSize - size) : offset);
  };
  const check::DiscReport& report = rendition_.report;
  int x = copied != nullptr ? place(copied->x, copied->width, report.faceWidth) : kCopyOffset;
  int y = copied != nullptr ? place(copied->y, copied->height, report.faceHeight) : kCopyOffset;
  // Whether a copy at (cx, cy) would overlap another button.
  auto covers = [&](int cx, int cy) {
    const int w = copied->width, h = copied->height;
    return std::any_of(report.buttons.begin(), report.buttons.end(), [&](const check::ButtonPlacement& b) {
      return b.width > 0 && b.height > 0 && cx < b.x + b.width && b.x < cx + w && cy < b.y + b.height && b.y < cy + h;
    });
  };
  // The launcher paints later buttons under earlier ones: a copy that overlapped its original,
  // or another button, would be hidden by it. Below the original, or else beside it, where the
  // face has room and no button is; else the free place nearest to it; else the offset.
  if (copied != nullptr && copied->width > 0 && copied->height > 0) {
    const int w = copied->width, h = copied->height;
    auto free = [&](int cx, int cy) {
      if (cx + w > report.faceWidth || cy + h > report.faceHeight) return false;
      return !covers(cx, cy);
    };
    const std::pair<int, int> candidates[] = {{copied->x, copied->y + h + kCopyGap}, {copied->x + w + kCopyGap, copied->y}};
    bool placed = false;
    for (const auto& [cx, cy] : candidates) {
      if (free(cx, cy)) {
        x = cx;
        y = cy;
        placed = true;
        break;
      }
    }
    if (!placed) {
      if (const std::optional<std::pair<int, int>> near = FreePlaceNear(report, w, h, copied->x, copied->y)) {
        std::tie(x, y) = *near;
      }
    }
  }
  keys.emplace_back(check::kButtonX, std::to_string(x));
  keys.emplace_back(check::kButtonY, std::to_string(y));
  // A copy of a drawn button is drawn too, for its own place.
  if (copied != nullptr) {
    const ItemRef original{ItemRef::Kind::kButton, from};
    std::vector<const char*> drawnKeys = RecipeKeysOf(original);
    drawnKeys.push_back(DrawnPictures::OriginalKey(original, "normal"));
    drawnKeys.push_back(DrawnPictures::OriginalKey(original, "hover"));
    for (const char* key : drawnKeys) {
      if (std::optional<std::string> value = document.Get(check::ButtonSection(from), key); value && !value->empty()) {
        keys.emplace_back(key, *value);
      }
    }
  }

  const std::string section = check::ButtonSection(count + 1);
  // A section of that name left beyond the old count would be the one the launcher reads: it
  // takes the new values rather than a second section that it would never reach.
  if (rendition_.lines.FindSection(section) != nullptr) {
    for (const auto& [key, value] : keys) {
      if (std::optional<EditRefusal> refusal = document.Set(section, key, value)) {
        return Refuse(Refusal::Kind::kUnacceptable, refusal->message, refusal->zh);
      }
    }
  } else if (std::optional<EditRefusal> refusal = document.AddSection(section, keys)) {
    return Refuse(Refusal::Kind::kUnacceptable, refusal->message, refusal->zh);
  }
  if (std::optional<EditRefusal> refusal = document.Set(check::kMainSet, check::kButtonNum, std::to_string(count + 1))) {
    return Refuse(Refusal::Kind::kUnacceptable, refusal->message, refusal->zh);
  }
  *added = count + 1;
  // A copy with no free place left overlaps a button made before it, which the launcher would
  // paint over it: it goes first, on top, where the author can see what was added.
  if (copied != nullptr && copied->width > 0 && copied->height > 0 && covers(x, y)) {
    document.MoveButton(count + 1, 1, count + 1);
    *added = 1;
  }
  return std::nullopt;
}

std::optional<Refusal> DesignSession::Edit(ConfigDocument& document, const DesignChange& change, int& count,
                                           int* added) const {
  using Op = DesignChange::Op;
  if (change.item.kind == ItemRef::Kind::kButton && change.op != Op::kAdd && change.item.number > count) {
    return NoSuchItem(change.item);
  }
  switch (change.op) {
    case Op::kSet: {
      std::optional<Refusal> refusal = SetField(document, change.item, change.field, change.value);
      // A picture of the author's chosen for a drawn item: it is a picture item from now on.
      if (!refusal && (change.field == "normal" || change.field == "hover" || change.field == "background")) {
        DrawnPictures::Forget(document, change.item);
        DrawnPictures::ForgetOriginal(document, change.item, change.field);
      }
      return refusal;
    }
    case Op::kMove: {
      std::optional<Refusal> refusal = SetField(document, change.item, "x", std::to_string(change.x));
      if (!refusal) refusal = SetField(document, change.item, "y", std::to_string(change.y));
      // A move is one change of the page's, shown at its first field.
      if (refusal && !refusal->field.empty()) refusal->field = "x";
      return refusal;
    }
    case Op::kAdd:
      if (std::optional<Refusal> refusal = AddButton(document, change.from, added)) return refusal;
      ++count;
      return std::nullopt;
    case Op::kDelete:
      document.DeleteButton(change.item.number, count);
      --count;
      return std::nullopt;
    case Op::kOrder:
      if (change.to > count) {
        return Refuse(Refusal::Kind::kBadRequest,
                      "there are " + std::to_string(count) + " buttons, so no place " + std::to_string(change.to) + " among them",
                      "只有 " + std::to_string(count) + " 个按钮，没有第 " + std::to_string(change.to) + " 位");
      }
      document.MoveButton(change.item.number, change.to, count);
      return std::nullopt;
    case Op::kBatch:
    case Op::kUndo:
    case Op::kRedo:
      break;
  }
  return Refuse(Refusal::Kind::kBadRequest, "not a change of the document", "这不是对光盘设计的更改");
}

std::optional<Refusal> DesignSession::Apply(const DesignChange& change) {
  using Op = DesignChange::Op;
  if (pendingJournal_) return JournalPending();
  EnsureShown();
  lastAdded_.reset();
  if (change.op == Op::kUndo || change.op == Op::kRedo) {
    if (change.op == Op::kUndo ? !canUndo() : !canRedo()) return std::nullopt;
    at_ = change.op == Op::kUndo ? at_ - 1 : at_ + 1;
    openMerge_.clear();
    JournalStep(change.op == Op::kUndo ? JournalUndo(NowMs()) : JournalRedo(NowMs()));
    ++revision_;
    Show();
    return std::nullopt;
  }
  ConfigDocument document = history_[at_].document;
  int count = buttonCount();
  if (change.op != Op::kBatch) {
    int added = 0;
    if (std::optional<Refusal> refusal = Edit(document, change, count, &added)) return refusal;
    if (added > 0) lastAdded_ = ItemRef{ItemRef::Kind::kButton, added};
    Redraw(document);
    Commit(std::move(document), change.merge);
    return std::nullopt;
  }
  // Each part goes into the journal as what it changed, so that parts far apart in a large file
  // do not write all that lies between them. A refused part leaves the document as it was.
  JournalChain chain;
  std::string before = document.Serialize();
  for (const DesignChange& part : change.parts) {
    int added = 0;
    if (std::optional<Refusal> refusal = Edit(document, part, count, &added)) return refusal;
    std::string after = document.Serialize();
    chain.Add(before, after);
    before = std::move(after);
  }
  // The pictures the moved parts need are drawn as one last edit of the same step.
  Redraw(document);
  if (std::string after = document.Serialize(); after != before) chain.Add(before, after);
  Commit(std::move(document), change.merge, &chain);
  return std::nullopt;
}

void DesignSession::Redraw(ConfigDocument& document) { drawn_.Update(document, DocumentButtonCount(document)); }

std::optional<Refusal> DesignSession::SetRecipe(const ItemRef& item, bool add,
                                                const std::vector<std::pair<std::string, std::string>>& utf8Keys) {
  if (pendingJournal_) return JournalPending();
  EnsureShown();
  ConfigDocument document = history_[at_].document;
  ItemRef target = item;
  if (add) {
    int added = 0;
    if (std::optional<Refusal> refusal = AddButton(document, 0, &added)) return refusal;
    target = ItemRef{ItemRef::Kind::kButton, buttonCount() + 1};
    // Below the last button, in line with it, where the face has room: a menu grows down.
    const std::vector<check::ButtonPlacement>& buttons = rendition_.report.buttons;
    if (!buttons.empty() && buttons.back().number != check::kExitButton && buttons.back().height > 0) {
      const check::ButtonPlacement& last = buttons.back();
      const int y = last.y + last.height + kCopyGap;
      if (y + last.height <= rendition_.report.faceHeight) {
        document.Set(target.Section(), check::kButtonX, std::to_string(last.x));
        document.Set(target.Section(), check::kButtonY, std::to_string(y));
      }
    }
  } else if (item.kind == ItemRef::Kind::kButton && item.number > buttonCount()) {
    return NoSuchItem(item);
  }
  for (const auto& [key, value] : utf8Keys) {
    if (std::optional<EditRefusal> refusal = document.Set(target.Section(), key, value)) {
      return Refusal{Refusal::Kind::kUnacceptable, refusal->message, target.Name(), "words", refusal->zh};
    }
  }
  // Asked to draw: what was changed outside the designer under a drawn name is drawn over.
  drawn_.SetDrawAgain(target);
  Redraw(document);
  drawn_.SetDrawAgain(std::nullopt);
  Commit(std::move(document), {});
  return std::nullopt;
}

std::optional<Refusal> DesignSession::ComposeOriginal(const ItemRef& item, const std::string& field,
                                                      const std::string& originalValue) {
  if (pendingJournal_) return JournalPending();
  EnsureShown();
  const char* key = DrawnPictures::OriginalKey(item, field);
  if (key == nullptr || (item.kind == ItemRef::Kind::kButton && item.number > buttonCount())) {
    return Refuse(Refusal::Kind::kBadRequest, "only a button's pictures are composed over the background",
                  "只有按钮的图片才与背景合成");
  }
  ConfigDocument document = history_[at_].document;
  DrawnPictures::Forget(document, item);
  if (std::optional<EditRefusal> refusal = document.Set(item.Section(), key, originalValue)) {
    return Refusal{Refusal::Kind::kUnacceptable, refusal->message, item.Name(), field, refusal->zh};
  }
  Redraw(document);
  Commit(std::move(document), {});
  return std::nullopt;
}

std::optional<Refusal> DesignSession::DrawAndSave() {
  if (pendingJournal_) return JournalPending();
  EnsureShown();
  ConfigDocument document = history_[at_].document;
  Redraw(document);
  if (document.Serialize() == history_[at_].bytes) return std::nullopt;
  Commit(std::move(document), {});
  if (std::optional<Refusal> refusal = Save()) return refusal;
  return ReadFromDisk(true);
}

std::optional<Refusal> DesignSession::Save() {
  if (pendingJournal_) return JournalPending();
  EnsureShown();
  if (!dirty()) return std::nullopt;
  const Version& current = history_[at_];
  // The file as it was before the designer first replaced it, kept once.
  const std::string* backup = !backedUp_ && diskVersion_ ? &diskBytes_ : nullptr;
  const SaveOutcome outcome = store_->Save(current.bytes, diskVersion_, backup);
  switch (outcome.kind) {
    case SaveOutcome::Kind::kChangedOnDisk: return Refuse(Refusal::Kind::kChangedOnDisk, outcome.message);
    case SaveOutcome::Kind::kFailed: return Refuse(Refusal::Kind::kFileSystem, outcome.message);
    case SaveOutcome::Kind::kSaved: break;
  }
  if (backup != nullptr) backedUp_ = true;
  diskBytes_ = current.bytes;
  diskVersion_ = outcome.written;
  savedVersion_ = current.version;
  // What the designer drew for no version the history still holds goes with the save.
  std::vector<const std::string*> versions;
  for (const Version& v : history_) versions.push_back(&v.bytes);
  drawn_.RemoveUnnamed(versions);
  openMerge_.clear();
  // Saved: the journal has nothing the file does not.
  EndJournal();
  ++revision_;
  return std::nullopt;
}

std::optional<Refusal> DesignSession::Reload() {
  if (pendingJournal_) return JournalPending();
  return ReadFromDisk(true);
}

void DesignSession::Refresh() {
  // There is no earlier outcome to compare with, so the first drawing does not count as a
  // revision.
  if (!shown_) return Show();
  const Rendition before = std::move(rendition_);
  Show();
  if (!SameOutcome(before, rendition_)) ++revision_;
}

std::optional<Refusal> DesignSession::Light(const ItemRef& item, std::string* png, bool pressed) {
  EnsureShown();
  if (item.kind == ItemRef::Kind::kMain) return Refuse(Refusal::Kind::kBadRequest, "only buttons light up", "只有按钮才会亮起");
  if (item.kind == ItemRef::Kind::kButton && item.number > buttonCount()) {
    return NoSuchItem(item);
  }
  switch (renderer_.Light(item.kind == ItemRef::Kind::kExit ? check::kExitButton : item.number, png, pressed)) {
    case FaceRenderer::Lit::kLit: return std::nullopt;
    case FaceRenderer::Lit::kNoFace:
      return Refuse(Refusal::Kind::kNoFace, "the launcher does not open its window, so there is no face to show",
                    "启动程序打不开它的窗口，所以没有界面可显示");
    case FaceRenderer::Lit::kUnreachable:
      // Nothing lights where the pointer cannot reach: the face stays as it is.
      *png = renderer_.WholePng();
      return std::nullopt;
    case FaceRenderer::Lit::kFailed: break;
  }
  return Refuse(Refusal::Kind::kFileSystem, "the launcher's face could not be read back", "无法读回启动程序的界面");
}

std::vector<PlacedFinding> DesignSession::PlacedFindings() const {
  std::vector<PlacedFinding> placed;
  const std::vector<check::ConfigSection>& sections = rendition_.lines.sections();
  for (check::Finding& finding : rendition_.report.findings.Sorted()) {
    PlacedFinding p{std::move(finding), std::nullopt, nullptr};
    const int line = p.finding.line;
    // What concerns the file as a whole is the disc's, as the window's own settings are.
    if (line == 0) p.item = ItemRef{ItemRef::Kind::kMain, 0};
    // The section the line falls in: the last one that starts at or before it.
    const auto after = std::upper_bound(sections.begin(), sections.end(), line,
                                        [](int l, const check::ConfigSection& s) { return l < s.line; });
    if (line > 0 && after != sections.begin() && !std::prev(after)->shadowed) {
      const check::ConfigSection& section = *std::prev(after);
      std::string key;
      for (const check::ConfigEntry& entry : section.entries) {
        if (entry.line == line) key = entry.name;
      }
      if (const std::optional<FieldOfKey> at = FieldOfSectionKey(section.name, buttonCount(), key)) {
        p.item = at->item;
        p.field = at->field;
      }
    }
    placed.push_back(std::move(p));
  }
  if (journalNote_) placed.push_back(PlacedFinding{*journalNote_, ItemRef{ItemRef::Kind::kMain, 0}, nullptr});
  const size_t checked = placed.size();
  for (const DrawnPictures::Note& note : drawn_.notes()) placed.push_back(PlacedFinding{note.finding, note.item, nullptr});
  for (const PictureNote& note : pictureNotes_) {
    const std::optional<FieldKey> key = FindField(note.item, note.field);
    if (note.item.kind == ItemRef::Kind::kButton && note.item.number > buttonCount()) continue;
    if (!key || document().Get(note.item.Section(), key->key) != note.value) continue;
    // One fault, one finding: where the checker sees the fringe itself, its finding (on the
    // line, with what to do) says all the note would.
    const bool said = std::any_of(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(checked), [&](const PlacedFinding& p) {
      return p.item == note.item && p.field != nullptr && std::string_view(p.field) == note.field &&
             p.finding.code == "pale-fringe";
    });
    if (said) continue;
    PlacedFinding p{note.finding, note.item, note.field};
    // On the line of the key that names the picture, as the checker's own findings are.
    for (const check::ConfigSection& section : sections) {
      if (section.shadowed || !check::SameProfileName(section.name, note.item.Section())) continue;
      for (const check::ConfigEntry& entry : section.entries) {
        if (check::SameProfileName(entry.name, key->key)) p.finding.line = entry.line;
      }
    }
    placed.push_back(std::move(p));
  }
  return placed;
}

// Keeps one note for an item and value, the latest. `field` is stored as a pointer, so it must
// outlive the session, as a string literal does.
void DesignSession::NotePicture(const ItemRef& item, const char* field, std::string value, check::Finding finding) {
  std::erase_if(pictureNotes_, [&](const PictureNote& n) { return n.item == item && n.value == value; });
  pictureNotes_.push_back(PictureNote{item, field, std::move(value), std::move(finding)});
  ++revision_;
}

}  // namespace tallix::designer
