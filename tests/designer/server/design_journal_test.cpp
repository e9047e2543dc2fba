// Unsaved changes outlive the designer: every step is in the journal before it is answered, a
// designer started again on the disc offers them back, and restoring gives the very history
// that was there. A designer that ends with unsaved changes (as a killed one does: the journal
// is all that is written) is stood for by ending the running one; the real kill -9 of the real
// program is the page's own test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <stdlib.h>
#include <unistd.h>

#include "design_journal.h"
#include "designer_test_disc.h"

namespace tallix::designer::testing {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }

// The test disc with a designer that journals into a folder of its own, started and ended at will.
class JournalledDisc {
 public:
  JournalledDisc() {
    disc.Build();
    journal = disc.root() + "-journal";
    Start();
  }
  ~JournalledDisc() {
    designer.reset();
    std::error_code ignored;
    fs::remove(journal, ignored);
    for (const auto& entry : fs::directory_iterator(fs::path(journal).parent_path(), ignored)) {
      if (entry.path().string().rfind(journal, 0) == 0) fs::remove(entry.path(), ignored);
    }
  }

  void Start() {
    designer = std::make_unique<RunningDesigner>(disc.root(), nullptr, journal);
    page = designer->Page();
  }
  void End() {
    page.reset();
    designer.reset();
  }
  void Restart() {
    End();
    Start();
  }

  // Answers as the page takes them, with the whole list of buttons.
  Answer State() const { return Taken(held, AnswerOf(page->Get("/api/state")), [this] { return State(); }); }
  Answer Change(const json& change) const {
    return Taken(held, AnswerOf(page->Post("/api/change", change.dump(), "application/json")), [this] { return State(); });
  }
  Answer Post(const std::string& path, const json& body = json::object()) const {
    return Taken(held, AnswerOf(page->Post(path, body.dump(), "application/json")), [this] { return State(); });
  }
  JournalState History() {
    return designer->platform().Run([this] { return designer->session()->Snapshot(); });
  }
  std::string Config() const { return ReadFile(disc.root() + "/Config.ini"); }

  check::testing::TestDisc disc;
  std::string journal;
  std::unique_ptr<RunningDesigner> designer;
  std::unique_ptr<httplib::Client> page;
  mutable PageButtons held;  // as the page holds them
};

void ExpectSameHistory(const JournalState& restored, const JournalState& before) {
  EXPECT_EQ(restored.versions, before.versions);
  EXPECT_EQ(restored.at, before.at);
  EXPECT_EQ(restored.saved, before.saved);
}

// A history of every kind of step: a drag (one step growing), a drag back to where it began
// (no step), typing, a button added, undo, redo, and a change that drops what could be redone.
void MakeHistory(JournalledDisc& d) {
  for (int x = 21; x <= 24; ++x) ASSERT_EQ(d.Change(Move("button1", x, 40, "drag-1")).status, 200);
  ASSERT_EQ(d.Change(Move("button2", 30, 30, "drag-2")).status, 200);
  ASSERT_EQ(d.Change(Move("button2", 20, 100, "drag-2")).status, 200);
  ASSERT_EQ(d.Change(Set("button2", "tooltip", "阅读说明")).status, 200);
  ASSERT_EQ(d.Change({{"op", "add"}, {"from", 1}}).status, 200);
  ASSERT_EQ(d.Change({{"op", "undo"}}).status, 200);
  ASSERT_EQ(d.Change({{"op", "undo"}}).status, 200);
  ASSERT_EQ(d.Change({{"op", "redo"}}).status, 200);
  ASSERT_EQ(d.Change(Set("exit", "x", 280)).status, 200);
  // Several buttons at once: a batch, one growing by its merge key, and an order.
  const json both = {{"op", "batch"}, {"changes", {Move("button1", 5, 5), Set("button2", "tooltip", "全部")}}};
  ASSERT_EQ(d.Change(both).status, 200);
  for (int x = 6; x <= 8; ++x) {
    json nudge = {{"op", "batch"}, {"changes", {Move("button1", x, 5), Move("button2", x, 150)}}, {"merge", "keys-1"}};
    ASSERT_EQ(d.Change(nudge).status, 200);
  }
  ASSERT_EQ(d.Change({{"op", "order"}, {"item", "button2"}, {"to", 1}}).status, 200);
}

TEST(DesignJournal, ADesignerStartedAgainRestoresTheHistoryAndItsSaveIsTheSame) {
  JournalledDisc d;
  const std::string original = d.Config();
  MakeHistory(d);
  const JournalState before = d.History();
  const json stateBefore = d.State().body;
  d.End();
  ASSERT_TRUE(fs::exists(d.journal)) << "unsaved changes left no journal";
  const std::string journalBytes = ReadFile(d.journal);
  EXPECT_EQ(d.Config(), original) << "the journal is not the disc";
  EXPECT_EQ(fs::status(d.journal).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  d.Start();
  const json offered = d.State().body;
  ASSERT_TRUE(offered["journal"].is_object()) << offered;
  EXPECT_EQ(offered["journal"]["changes"], 6);
  EXPECT_EQ(offered["journal"]["configChanged"], false);
  EXPECT_EQ(offered["dirty"], false);
  // Until the author chooses, nothing else may change the disc's history or its file.
  EXPECT_EQ(d.Change(Move("button1", 1, 1)).status, 409);
  EXPECT_EQ(d.Post("/api/save").status, 409);
  EXPECT_EQ(d.Post("/api/reload").status, 409);

  const Answer restored = d.Post("/api/journal", {{"restore", true}});
  ASSERT_EQ(restored.status, 200) << restored.body;
  EXPECT_TRUE(restored.body["journal"].is_null());
  ExpectSameHistory(d.History(), before);
  for (const char* key : {"buttons", "exit", "dirty", "canUndo", "canRedo"}) EXPECT_EQ(restored.body[key], stateBefore[key]) << key;
  EXPECT_EQ(d.State().body["face"]["image"], stateBefore["face"]["image"]);

  // Saved, the file is what a designer that never stopped would have written.
  ASSERT_EQ(d.Post("/api/save").status, 200);
  const std::string savedAfterRestore = d.Config();
  EXPECT_FALSE(fs::exists(d.journal)) << "a save ends the journal";
  d.End();
  WriteFile(d.disc.root() + "/Config.ini", original);
  fs::remove(d.disc.root() + "/Config.ini.bak");
  WriteFile(d.journal, journalBytes);
  d.Start();
  ASSERT_EQ(d.Post("/api/journal", {{"restore", true}}).status, 200);
  ASSERT_EQ(d.Post("/api/save").status, 200);
  EXPECT_EQ(d.Config(), savedAfterRestore);
  d.End();

  // The same history saved by the designer that made it, without a stop.
  WriteFile(d.disc.root() + "/Config.ini", original);
  fs::remove(d.disc.root() + "/Config.ini.bak");
  d.Start();
  MakeHistory(d);
  ASSERT_EQ(d.Post("/api/save").status, 200);
  EXPECT_EQ(d.Config(), savedAfterRestore);
}

TEST(DesignJournal, DecliningDropsTheJournalAndUndoingToTheSavedStateLeavesNone) {
  JournalledDisc d;
  const std::string original = d.Config();
  ASSERT_EQ(d.Change(Move("button1", 33, 44)).status, 200);
  d.Restart();
  ASSERT_TRUE(d.State().body["journal"].is_object());
  ASSERT_EQ(d.Post("/api/journal", {{"restore", false}}).status, 200);
  EXPECT_FALSE(fs::exists(d.journal));
  EXPECT_EQ(d.State().body["dirty"], false);
  EXPECT_EQ(d.Config(), original);
  d.Restart();
  EXPECT_TRUE(d.State().body["journal"].is_null());

  ASSERT_EQ(d.Change(Move("button1", 33, 44)).status, 200);
  ASSERT_EQ(d.Change({{"op", "undo"}}).status, 200);
  d.End();
  EXPECT_FALSE(fs::exists(d.journal)) << "a designer that ended as saved left a journal";
  d.Start();
  EXPECT_TRUE(d.State().body["journal"].is_null());
}

TEST(DesignJournal, AFileChangedMeanwhileIsSaidAndRestoringPutsTheChangesOverIt) {
  JournalledDisc d;
  ASSERT_EQ(d.Change(Move("button1", 33, 44)).status, 200);
  const JournalState before = d.History();
  d.End();
  const std::string edited = d.Config() + "; edited in Notepad\r\n";
  WriteFile(d.disc.root() + "/Config.ini", edited);
  d.Start();
  const json offered = d.State().body;
  ASSERT_TRUE(offered["journal"].is_object());
  EXPECT_EQ(offered["journal"]["configChanged"], true);
  ASSERT_EQ(d.Post("/api/journal", {{"restore", true}}).status, 200);
  EXPECT_EQ(d.History().versions, before.versions);
  EXPECT_EQ(d.State().body["dirty"], true) << "the restored version is not what the file now holds";
  ASSERT_EQ(d.Post("/api/save").status, 200);
  EXPECT_EQ(d.Config(), before.versions[before.at]);
}

TEST(DesignJournal, ATornLastRecordIsDroppedAndAJournalThatIsNoneIsSetAside) {
  JournalledDisc d;
  ASSERT_EQ(d.Change(Move("button1", 33, 44)).status, 200);
  const JournalState one = d.History();
  ASSERT_EQ(d.Change(Move("button2", 55, 66)).status, 200);
  d.End();
  const std::string whole = ReadFile(d.journal);
  WriteFile(d.journal, whole.substr(0, whole.size() - 3));  // the power went mid-write
  d.Start();
  ASSERT_EQ(d.Post("/api/journal", {{"restore", true}}).status, 200);
  ExpectSameHistory(d.History(), one);

  for (const std::string& spoiled : {std::string("garbage, not a journal at all"),
                                     "TALLIX-DESIGNER-JOURNAL 9\n" + whole.substr(26),
                                     [&] {
                                       std::string damaged = whole;
                                       damaged[40] = static_cast<char>(damaged[40] ^ 0x55);  // inside the first record
                                       return damaged;
                                     }()}) {
    d.End();
    for (const auto& entry : fs::directory_iterator(fs::path(d.journal).parent_path())) {
      if (entry.path().string().rfind(d.journal + ".unreadable", 0) == 0) fs::remove(entry.path());
    }
    WriteFile(d.journal, spoiled);
    d.Start();
    const json state = d.State().body;
    EXPECT_TRUE(state["journal"].is_null());
    bool said = false;
    for (const json& f : state["findings"]) said |= f["code"] == "journal-set-aside";
    EXPECT_TRUE(said) << state["findings"];
    EXPECT_FALSE(fs::exists(d.journal));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(d.journal).parent_path())) {
      if (entry.path().string().rfind(d.journal + ".unreadable", 0) == 0) {
        ++kept;
        EXPECT_EQ(ReadFile(entry.path().string()), spoiled);
      }
    }
    EXPECT_EQ(kept, 1) << "the unreadable journal was not kept";
  }
}

// A step of several edits is recorded as the edits, each from the text the one before gave; one
// of a single edit is the record designers before such steps wrote, so both read alike.
TEST(DesignJournal, AStepOfSeveralEditsIsReadBackAsOneVersion) {
  const std::string start = "[A]\nx=1\n" + std::string(4000, ';') + "\n[B]\nx=2\n";
  std::string far = start;
  far.replace(far.find("x=1"), 3, "x=10");
  std::string both = far;
  both.replace(both.rfind("x=2"), 3, "x=20");
  JournalState initial;
  initial.discPath = "/disc";
  initial.diskBytes = start;
  initial.versions = {start};
  const std::string header = JournalStart(initial, 1);

  JournalChain two;
  two.Add(start, far);
  two.Add(far, far);  // an edit that changed nothing is no part
  two.Add(far, both);
  JournalChain one;
  one.Add(start, both);
  struct Case {
    const char* name;
    std::string records;
    std::vector<std::string> versions;
    std::string fault;  // empty: read
  };
  const Case cases[] = {
      {"two edits far apart: one version, without what lies between", two.Push(2), {start, both}, ""},
      {"a single edit is a push as it always was", one.Push(2), {start, both}, ""},
      {"replacing the current version", two.Replace(2), {both}, ""},
      {"a replace of one edit", one.Replace(2), {both}, ""},
      {"a step that does not follow from the text", [&] {
         JournalChain wrong;
         wrong.Add(start + "a longer text", start + "a longer text, changed");  // not the text the journal holds
         wrong.Add(start, both);
         return wrong.Push(2) + JournalUndo(3);
       }(), {}, "a step that does not follow from the ones before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalRead read = ReadJournal(header + c.records, "/disc");
    EXPECT_EQ(read.fault, c.fault);
    if (!c.fault.empty()) continue;
    ASSERT_TRUE(read.state.has_value());
    EXPECT_EQ(read.state->versions, c.versions);
    EXPECT_EQ(read.state->at, c.versions.size() - 1);
    EXPECT_FALSE(read.state->tornTail);
  }
  EXPECT_LT(two.Push(2).size(), 200u) << "the edits far apart wrote what lies between them";
  EXPECT_EQ(one.Push(2), JournalPush(start, both, 2));
  // Cut short, the step is dropped and the history before it kept.
  const std::string cut = header + two.Push(2);
  const JournalRead torn = ReadJournal(cut.substr(0, cut.size() - 5), "/disc");
  ASSERT_TRUE(torn.state.has_value());
  EXPECT_TRUE(torn.state->tornTail);
  EXPECT_EQ(torn.state->versions, std::vector<std::string>{start});
}

// Whatever the steps, the journal read back is the history as it stands after each of them.
TEST(DesignJournal, EveryStepIsInTheJournalBeforeItIsAnswered) {
  JournalledDisc d;
  std::mt19937 random(20270105);
  int drag = 0;
  for (int step = 0; step < 120; ++step) {
    const int kind = static_cast<int>(random() % 8);
    json change;
    if (kind <= 2) {
      change = Move(random() % 2 ? "button1" : "button2", static_cast<int>(random() % 200), static_cast<int>(random() % 100),
                    kind == 0 ? nullptr : (kind == 1 ? "drag" : ("drag" + std::to_string(++drag)).c_str()));
    } else if (kind == 3) {
      change = Set("button1", "tooltip", "第" + std::to_string(step) + "步");
    } else if (kind == 4) {
      change = {{"op", "undo"}};
    } else if (kind == 5) {
      change = {{"op", "redo"}};
    } else if (kind == 6 && step % 3 == 0) {
      ASSERT_EQ(d.Post("/api/save").status, 200);
      continue;
    } else {
      change = Move("button1", 20, 60, "back");
    }
    ASSERT_EQ(d.Change(change).status, 200) << change;
    if (!fs::exists(d.journal)) {
      EXPECT_EQ(d.State().body["dirty"], false) << "unsaved changes with no journal, step " << step;
      continue;
    }
    const JournalRead read = ReadJournal(ReadFile(d.journal), d.History().discPath);
    ASSERT_TRUE(read.state) << read.fault << ", step " << step;
    ExpectSameHistory(*read.state, d.History());
  }
}

// Two designers on one disc would write one journal over the other: the second keeps none, and
// says so, while the first holds the disc.
TEST(DesignJournal, ASecondDesignerOnTheDiscKeepsNoJournalAndSaysWhy) {
  const fs::path state = fs::temp_directory_path() / ("tallix-journal-lock-" + std::to_string(getpid()));
  const char* was = getenv("XDG_STATE_HOME");
  const std::string before = was != nullptr ? was : "";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  std::string error;
  std::unique_ptr<JournalFile> first = JournalFile::ForDisc("/some/disc", &error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(fs::status(JournalFile::StateFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(JournalFile::ForDisc("/some/disc", &error), nullptr);
  EXPECT_NE(error.find("another Tallix Designer"), std::string::npos) << error;
  EXPECT_NE(JournalFile::ForDisc("/another/disc", &error), nullptr) << error;
  first.reset();
  EXPECT_NE(JournalFile::ForDisc("/some/disc", &error), nullptr) << "the lock outlived its designer: " << error;
  fs::remove_all(state);
  if (was != nullptr) {
    setenv("XDG_STATE_HOME", before.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

}  // namespace
}  // namespace tallix::designer::testing

namespace tallix::designer::testing {
namespace {

// Drawn pictures follow the history the journal gives back: gone from the disc meanwhile, they
// are drawn again, byte for byte, under the names the restored versions give them.
TEST(DesignJournal, DrawnPicturesComeBackWithTheRestoredHistory) {
  JournalledDisc d;
  ASSERT_EQ(d.Post("/api/text-button", {{"words", "安装"}}).status, 200);
  const json state = d.Change(Move("button3", 150, 60)).body;
  const std::string normal = Button(state, 3)["normal"], hover = Button(state, 3)["hover"];
  auto file = [&](const std::string& value) { return fs::path(d.disc.root()) / "pic" / value.substr(value.find('\\') + 1); };
  const std::string normalBytes = ReadFile(file(normal)), hoverBytes = ReadFile(file(hover));
  ASSERT_FALSE(normalBytes.empty());
  d.End();
  for (const auto& entry : fs::directory_iterator(fs::path(d.disc.root()) / "pic")) {
    if (entry.path().filename().string().rfind("words-", 0) == 0) fs::remove(entry.path());
  }

  d.Start();
  const Answer restored = d.Post("/api/journal", {{"restore", true}});
  ASSERT_EQ(restored.status, 200) << restored.body;
  EXPECT_EQ(Button(restored.body, 3)["normal"], normal);
  EXPECT_EQ(ReadFile(file(normal)), normalBytes);
  EXPECT_EQ(ReadFile(file(hover)), hoverBytes);
  EXPECT_EQ(restored.body["findings"].dump().find("words-"), std::string::npos) << restored.body["findings"];
}

}  // namespace
}  // namespace tallix::designer::testing
