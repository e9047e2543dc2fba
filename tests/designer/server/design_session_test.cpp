// The session as the page drives it: a change and the state it gives, the history (undo, redo,
// a drag as one step), saving and what it keeps, and the refusals that leave the document and
// the author's file as they were.
#include <errno.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "designer_test_disc.h"

namespace tallix::designer::testing {
namespace {

TEST(DesignSession, StateIsTheDiscAsTheLauncherMakesIt) {
  DesignerOnTestDisc fixture;
  const Answer state = fixture.State();
  ASSERT_EQ(state.status, 200);
  const json& s = state.body;
  EXPECT_EQ(s["encoding"], "cp936");
  EXPECT_EQ(s["dirty"], false);
  EXPECT_EQ(s["opens"], true);
  EXPECT_EQ(s["face"]["width"], check::testing::TestDisc::kFaceWidth);
  EXPECT_EQ(s["face"]["height"], check::testing::TestDisc::kFaceHeight);
  // rfind with position 0 matches only at the start, so this is a starts-with test.
  EXPECT_EQ(s["face"]["image"].get<std::string>().rfind("data:image/png;base64,iVBORw0KGgo", 0), 0u);
  // The objects are compared whole, so a missing or an extra member fails too. The inner
  // parentheses are needed because the macro would otherwise split its arguments at the commas
  // between braces.
  EXPECT_EQ(s["main"], (json{{"background", "pic\\bg.bmp"}}));
  EXPECT_EQ(s["exit"], (json{{"tooltip", "退出"}, {"normal", "pic\\exit1.bmp"}, {"hover", "pic\\exit2.bmp"},
                             {"x", 300}, {"y", 10}, {"width", 40}, {"height", 24}}));
  EXPECT_EQ(Button(s, 2), (json{{"item", "button2"}, {"number", 2}, {"tooltip", "说明"}, {"target", "docs\\readme.txt"},
                                {"normal", "pic\\b2n.bmp"}, {"hover", "pic\\b2h.bmp"}, {"x", 20}, {"y", 100},
                                {"width", 80}, {"height", 40}}));
  EXPECT_EQ(s["findings"], json::array());
}

TEST(DesignSession, AChangeGivesTheNewStateAndFaceWithoutTouchingTheFile) {
  DesignerOnTestDisc fixture;
  const std::string file = ReadFile(fixture.ConfigPath());
  const json before = fixture.State().body;
  const Answer moved = fixture.Change(Move("button1", 37, 52));
  ASSERT_EQ(moved.status, 200) << moved.body;
  EXPECT_EQ(Button(moved.body, 1)["x"], 37);
  EXPECT_EQ(Button(moved.body, 1)["y"], 52);
  EXPECT_EQ(moved.body["dirty"], true);
  EXPECT_GT(moved.body["revision"], before["revision"]);
  // The face comes as the parts the move drew again, over the face the page holds.
  EXPECT_EQ(moved.body["face"]["base"], before["face"]["version"]);
  EXPECT_GT(moved.body["face"]["version"], before["face"]["version"]);
  EXPECT_FALSE(moved.body["face"]["tiles"].empty());
  EXPECT_NE(fixture.State().body["face"]["image"], before["face"]["image"]);
  EXPECT_EQ(ReadFile(fixture.ConfigPath()), file);

  // Chinese typed in the page, written in the file's code page.
  const Answer typed = fixture.Change(Set("button2", "tooltip", "阅读说明"));
  ASSERT_EQ(typed.status, 200) << typed.body;
  EXPECT_EQ(Button(typed.body, 2)["tooltip"], "阅读说明");
  // A tooltip is not drawn on the face: the page keeps the one it has.
  EXPECT_EQ(typed.body["face"]["version"], moved.body["face"]["version"]);
  EXPECT_FALSE(typed.body["face"].contains("image"));
  EXPECT_FALSE(typed.body["face"].contains("tiles"));
}

TEST(DesignSession, UndoAndRedoWalkTheHistoryAndADragIsOneStep) {
  DesignerOnTestDisc fixture;
  // Five moves under one key, x from 20 to 25, make a single step. The next move has another key
  // and starts a second step, and the tooltip is the third.
  for (int x = 21; x <= 25; ++x) ASSERT_EQ(fixture.Change(Move("button1", x, 40, "drag-1")).status, 200);
  ASSERT_EQ(fixture.Change(Move("button1", 60, 40, "drag-2")).status, 200);
  ASSERT_EQ(fixture.Change(Set("exit", "tooltip", "关闭")).status, 200);

  // Each row gives a request and the whole outcome expected after it, and starts where the row
  // before ended. Undo at the oldest step and redo at the newest are still answered with 200 and
  // change nothing, which is why those rows come twice.
  const struct {
    const char* op;
    int x;
    const char* exitTooltip;
    bool canUndo, canRedo, dirty;
  } steps[] = {
      {"undo", 60, "退出", true, true, true},    // the tooltip
      {"undo", 25, "退出", true, true, true},    // the second drag
      {"undo", 20, "退出", false, true, false},  // the whole first drag: back to the file
      {"undo", 20, "退出", false, true, false},  // nothing more to undo
      {"redo", 25, "退出", true, true, true},
      {"redo", 60, "退出", true, true, true},
      {"redo", 60, "关闭", true, false, true},
      {"redo", 60, "关闭", true, false, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.op) + " to x " + std::to_string(step.x));
    const Answer a = fixture.Change({{"op", step.op}});
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(Button(a.body, 1)["x"], step.x);
    EXPECT_EQ(a.body["exit"]["tooltip"], step.exitTooltip);
    EXPECT_EQ(a.body["canUndo"], step.canUndo);
    EXPECT_EQ(a.body["canRedo"], step.canRedo);
    // Undoing every step makes the document clean again without a save, and redoing makes it dirty
    // once more.
    EXPECT_EQ(a.body["dirty"], step.dirty);
  }
  // A change after an undo drops what could be redone, and a merge key does not reach across
  // the undo into an older step.
  ASSERT_EQ(fixture.Change({{"op", "undo"}}).status, 200);
  // The undo just before took back the tooltip, so the newest step left is the one made under
  // "drag-2". Were this move merged into it, the next undo would go to 25 and not to 60.
  ASSERT_EQ(fixture.Change(Move("button1", 70, 40, "drag-2")).status, 200);
  const Answer after = fixture.Change({{"op", "undo"}});
  EXPECT_EQ(Button(after.body, 1)["x"], 60);
  EXPECT_EQ(after.body["canRedo"], true);
  // One redo brings back the move to 70 and nothing is left after it. The undone tooltip would
  // still be waiting here had the move not dropped it.
  EXPECT_EQ(fixture.Change({{"op", "redo"}}).body["canRedo"], false);
}

TEST(DesignSession, AddingCopiesTheButtonAndDeletingRenumbersTheRest) {
  DesignerOnTestDisc fixture;
  const Answer added = fixture.Change({{"op", "add"}, {"from", 1}});
  ASSERT_EQ(added.status, 200) << added.body;
  ASSERT_EQ(added.body["buttons"].size(), 3u);
  EXPECT_EQ(added.body["added"], "button3");
  const json& copy = Button(added.body, 3);
  EXPECT_EQ(copy["tooltip"], "安装");
  EXPECT_EQ(copy["normal"], "pic\\b1n.bmp");
  // Beside the original, where it is hidden by no button (below it stands button 2).
  EXPECT_EQ(copy["x"], 20 + 80 + 8);
  EXPECT_EQ(copy["y"], 40);
  EXPECT_EQ(copy["width"], 80);

  // A copy of a button near the face's edge, with no room below or beside it, goes to the
  // free place nearest to it.
  ASSERT_EQ(fixture.Change(Move("button2", 270, 150)).status, 200);
  const Answer nearEdge = fixture.Change({{"op", "add"}, {"from", 2}});
  ASSERT_EQ(nearEdge.status, 200) << nearEdge.body;
  EXPECT_EQ(nearEdge.body["added"], "button4");
  EXPECT_EQ(Button(nearEdge.body, 4)["x"], 272);
  EXPECT_EQ(Button(nearEdge.body, 4)["y"], 104);
  ASSERT_EQ(fixture.Change({{"op", "undo"}}).status, 200);
  ASSERT_EQ(fixture.Change({{"op", "undo"}}).status, 200);

  const Answer deleted = fixture.Change({{"op", "delete"}, {"item", "button1"}});
  ASSERT_EQ(deleted.status, 200) << deleted.body;
  ASSERT_EQ(deleted.body["buttons"].size(), 2u);
  EXPECT_EQ(Button(deleted.body, 1)["tooltip"], "说明");
  EXPECT_EQ(Button(deleted.body, 2)["tooltip"], "安装");
  EXPECT_EQ(Button(deleted.body, 2)["x"], 108);
}

json Batch(std::vector<json> parts, const char* merge = nullptr) {
  json change = {{"op", "batch"}, {"changes", parts}};
  if (merge != nullptr) change["merge"] = merge;
  return change;
}

json Order(const char* item, int to) { return {{"op", "order"}, {"item", item}, {"to", to}}; }

// Positions and tooltips of every button, as the launcher makes them.
std::vector<std::string> Layout(const json& state) {
  std::vector<std::string> layout;
  for (const json& b : state["buttons"]) {
    layout.push_back(b["tooltip"].get<std::string>() + "@" + std::to_string(b["x"].get<int>()) + "," +
                     std::to_string(b["y"].get<int>()));
  }
  return layout;
}

TEST(DesignSession, ABatchIsOneStepOfTheHistory) {
  DesignerOnTestDisc fixture;
  const json before = fixture.State().body;
  struct Case {
    const char* name;
    json batch;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"moves and a field of two buttons", Batch({Move("button1", 50, 10), Move("button2", 150, 10), Set("button2", "tooltip", "读我")}),
       {"安装@50,10", "读我@150,10"}},
      {"several deleted, each numbered as the part before left them",
       Batch({Set("button2", "tooltip", "先改"), {{"op", "delete"}, {"item", "button1"}}, {{"op", "delete"}, {"item", "button1"}}}),
       {}},
      {"moved and put first", Batch({Move("button2", 20, 40), Order("button2", 1)}), {"说明@20,40", "安装@20,40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer done = fixture.Change(c.batch);
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_EQ(Layout(done.body), c.after);
    const Answer undone = fixture.Change({{"op", "undo"}});
    EXPECT_EQ(Layout(undone.body), Layout(before));
    EXPECT_EQ(undone.body["canUndo"], false) << "one undo takes the whole batch back";
    EXPECT_EQ(fixture.State().body["face"]["image"], before["face"]["image"]);
  }

  // Batches with one merge key in a row (a group nudged by arrow keys) are one step.
  for (int x = 21; x <= 23; ++x) {
    ASSERT_EQ(fixture.Change(Batch({Move("button1", x, 40), Move("button2", x, 100)}, "keys-1")).status, 200);
  }
  const Answer undone = fixture.Change({{"op", "undo"}});
  EXPECT_EQ(Layout(undone.body), Layout(before));
  EXPECT_EQ(undone.body["canUndo"], false);
}

TEST(DesignSession, ABatchWithAnyPartRefusedChangesNothing) {
  DesignerOnTestDisc fixture;
  const std::string file = ReadFile(fixture.disc.root() + "/Config.ini");
  ASSERT_EQ(fixture.Change(Move("button1", 30, 40)).status, 200);
  const json before = fixture.State().body;
  struct Case {
    const char* name;
    json batch;
    int status;
    const char* item;  // 422: the part's item and field, for the page to mark
    const char* field;
  };
  const Case cases[] = {
      {"text the file cannot hold, after parts that were fine",
       Batch({Move("button1", 1, 1), Set("button2", "tooltip", "한")}), 422, "button2", "tooltip"},
      {"a part naming a button an earlier part deleted",
       Batch({{{"op", "delete"}, {"item", "button2"}}, Move("button2", 1, 1)}), 400, nullptr, nullptr},
      {"a place past the buttons", Batch({Move("button1", 1, 1), Order("button1", 3)}), 400, nullptr, nullptr},
      {"a change of the history inside", Batch({Move("button1", 1, 1), {{"op", "undo"}}}), 400, nullptr, nullptr},
      {"an add inside", Batch({{{"op", "add"}}}), 400, nullptr, nullptr},
      {"a batch inside", Batch({Batch({Move("button1", 1, 1)})}), 400, nullptr, nullptr},
      {"no parts", Batch({}), 400, nullptr, nullptr},
      {"a part that is no change", Batch({Move("button1", 1, 1), json("move")}), 400, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer refused = fixture.Change(c.batch);
    EXPECT_EQ(refused.status, c.status) << refused.body;
    if (c.item != nullptr) {
      EXPECT_EQ(refused.body["item"], c.item);
      EXPECT_EQ(refused.body["field"], c.field);
    }
    const json now = fixture.State().body;
    EXPECT_EQ(now["revision"], before["revision"]);
    EXPECT_EQ(Layout(now), Layout(before));
  }
  EXPECT_EQ(ReadFile(fixture.disc.root() + "/Config.ini"), file);
}

TEST(DesignSession, OrderIsTheLaunchersStackingAndOneStep) {
  DesignerOnTestDisc fixture;
  // Button 2 over button 1, shifted: the launcher paints button 1 over it.
  ASSERT_EQ(fixture.Change(Move("button2", 40, 50)).status, 200);
  const json under = fixture.State().body;
  const Answer front = fixture.Change(Order("button2", 1));
  ASSERT_EQ(front.status, 200) << front.body;
  EXPECT_EQ(Layout(front.body), (std::vector<std::string>{"说明@40,50", "安装@20,40"}));
  EXPECT_NE(fixture.State().body["face"]["image"], under["face"]["image"]) << "the face shows the new stacking";
  const Answer undone = fixture.Change({{"op", "undo"}});
  EXPECT_EQ(Layout(undone.body), Layout(under));
  EXPECT_EQ(fixture.State().body["face"]["image"], under["face"]["image"]);
  for (const json& bad : {Order("button1", 3), Order("button3", 1), json{{"op", "order"}, {"item", "exit"}, {"to", 1}},
                          json{{"op", "order"}, {"item", "button1"}}, json{{"op", "order"}, {"item", "button1"}, {"to", 0}}}) {
    EXPECT_EQ(fixture.Change(bad).status, 400) << bad;
  }
}

TEST(DesignSession, ACopyOnAFaceWithNoFreePlaceGoesOnTop) {
  // Twenty-five buttons over every part of the face: the copy must overlap one, so it goes
  // first, where the launcher paints it over them.
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) {
    disc.lines.resize(8);
    disc.lines[1] = "ButtonNum=25";
    for (int n = 0; n < 25; ++n) {
      const std::string number = std::to_string(n + 1);
      for (const std::string& line : {"[Button" + number + "]", "BntTooltip=b" + number, std::string("Buttonbmp1=pic\\b1n.bmp"),
                                      std::string("Buttonbmp2=pic\\b1h.bmp"), "ButtonX=" + std::to_string(std::min(n % 5 * 80, 280)),
                                      "ButtonY=" + std::to_string(n / 5 * 40)}) {
        disc.lines.push_back(line);
      }
    }
  });
  const Answer added = fixture.Change({{"op", "add"}, {"from", 25}});
  ASSERT_EQ(added.status, 200) << added.body;
  EXPECT_EQ(added.body["added"], "button1");
  EXPECT_EQ(Button(added.body, 1)["tooltip"], "b25");
  EXPECT_EQ(Button(added.body, 2)["tooltip"], "b1");
  EXPECT_EQ(Button(added.body, 26)["tooltip"], "b25");
  const Answer undone = fixture.Change({{"op", "undo"}});
  EXPECT_EQ(undone.body["buttons"].size(), 25u);
  EXPECT_EQ(Button(undone.body, 1)["tooltip"], "b1");
}

TEST(DesignSession, FindingsPointAtTheItemAndFieldTheyAreAbout) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) { disc.Remove("pic/b2h.bmp"); });
  const json findings = fixture.State().body["findings"];
  ASSERT_EQ(findings.size(), 1u) << findings;
  EXPECT_EQ(findings[0]["line"], 22);
  EXPECT_EQ(findings[0]["item"], "button2");
  EXPECT_EQ(findings[0]["field"], "hover");
  EXPECT_EQ(findings[0]["severity"], "error");

  // Mended in the page, the finding goes; the exit button's picture lives in [MainSet].
  const Answer mended = fixture.Change(Set("button2", "hover", "pic\\b1h.bmp"));
  EXPECT_EQ(mended.body["findings"], json::array());
  const Answer broken = fixture.Change(Set("exit", "normal", "pic\\gone.bmp"));
  ASSERT_EQ(broken.body["findings"].size(), 1u) << broken.body["findings"];
  EXPECT_EQ(broken.body["findings"][0]["item"], "exit");
  EXPECT_EQ(broken.body["findings"][0]["field"], "normal");

  // A picture removed on the disc shows at the next look at the state, as a new revision.
  fixture.disc.Remove("pic/b1n.bmp");
  // No change was posted since the last answer, so the higher revision can only come from the
  // session looking at the disc again.
  const Answer looked = fixture.State();
  EXPECT_GT(looked.body["revision"], broken.body["revision"]);
  ASSERT_EQ(looked.body["findings"].size(), 2u) << looked.body["findings"];
  EXPECT_EQ(looked.body["findings"][1]["item"], "button1");
  EXPECT_EQ(looked.body["findings"][1]["field"], "normal");
  // Looking alone must not raise the revision; only a difference found on the disc does.
  EXPECT_EQ(fixture.State().body["revision"], looked.body["revision"]) << "nothing changed since";
}

TEST(DesignSession, AConfigIniSpelledInOtherCaseIsFoundAndSaidAsTallixCheckSaysIt) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) {
    // Keeps the disc from writing its usual Config.ini, so the only config is the one in capitals,
    // with the same bytes.
    disc.writeConfig = false;
    disc.WriteFile("CONFIG.INI", disc.ConfigBytes());
  });
  const json findings = fixture.State().body["findings"];
  ASSERT_EQ(findings.size(), 1u) << findings;
  EXPECT_EQ(findings[0]["code"], "case-only");
  EXPECT_EQ(findings[0]["item"], "main");
  EXPECT_NE(findings[0]["text"].get<std::string>().find("\"CONFIG.INI\""), std::string::npos) << findings[0];
}

TEST(DesignSession, AButtonLitIsDrawnByTheLauncherAndADiscWithoutAFaceHasNone) {
  DesignerOnTestDisc fixture;
  const json state = fixture.State().body;
  const Answer lit = AnswerOf(fixture.page->Get("/api/hover?item=button1"));
  ASSERT_EQ(lit.status, 200) << lit.body;
  EXPECT_NE(lit.body["image"], state["face"]["image"]);
  EXPECT_EQ(AnswerOf(fixture.page->Get("/api/hover?item=button7")).status, 400);
  // "main" is an item that changes can name, but it is not a button that can be lit, so it is
  // refused like a number that does not exist.
  EXPECT_EQ(AnswerOf(fixture.page->Get("/api/hover?item=main")).status, 400);

  // The launcher would end at once: no window, no face, and no call that would make one.
  const Answer gone = fixture.Change(Set("main", "background", "pic\\missing.bmp"));
  // The change is accepted although the disc can no longer open; the trouble is reported as a
  // finding and can be mended by a further change.
  ASSERT_EQ(gone.status, 200) << gone.body;
  EXPECT_EQ(gone.body["opens"], false);
  EXPECT_TRUE(gone.body["face"]["image"].is_null());
  EXPECT_EQ(gone.body["findings"][0]["item"], "main");
  EXPECT_EQ(gone.body["findings"][0]["field"], "background");
  // The same request was good above. The item still exists, so the answer is 409 for the state of
  // the design and not 400 for the request.
  EXPECT_EQ(AnswerOf(fixture.page->Get("/api/hover?item=button1")).status, 409);
}

TEST(DesignSession, TextTheFileCannotHoldIsRefusedForItsField) {
  DesignerOnTestDisc fixture;
  const json before = fixture.State().body;
  const struct {
    const char* name;
    json change;
    const char* field;
  } cases[] = {
      {"outside code page 936", Set("button1", "tooltip", "smile 😀"), "tooltip"},
      {"a line break", Set("button1", "tooltip", "two\nlines"), "tooltip"},
      {"not a number", Set("exit", "x", "left"), "x"},
      // More than the launcher's 98 bytes, which it would cut unseen.
      {"50 Chinese characters", Set("button1", "tooltip", [] {
         std::string text;
         for (int i = 0; i < 50; ++i) text += "说";
         return text;
       }()), "tooltip"},
      {"99 letters in a path", Set("button1", "target", std::string(99, 'a')), "target"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer refused = fixture.Change(c.change);
    EXPECT_EQ(refused.status, 422);
    EXPECT_FALSE(refused.body["error"].get<std::string>().empty());
    EXPECT_EQ(refused.body["field"], c.field);
    EXPECT_EQ(fixture.State().body, before);
  }
  std::string longest;
  for (int i = 0; i < 49; ++i) longest += "说";
  EXPECT_EQ(fixture.Change(Set("button1", "tooltip", longest)).status, 200) << "49 Chinese characters fit";
}

TEST(DesignSession, SavingWritesTheFileAndKeepsTheFirstVersionReplaced) {
  DesignerOnTestDisc fixture;
  const std::string original = ReadFile(fixture.ConfigPath());
  // The backup is put in beforehand, as the one new name a save may add. The comparison at the end
  // then fails both for a leftover file and for a missing backup.
  std::set<std::string> namesBefore = {"/Config.ini.bak"};
  for (const auto& [name, bytes] : Snapshot(fixture.disc.root())) namesBefore.insert(name);
  ASSERT_EQ(fixture.Change(Move("button1", 37, 52)).status, 200);
  const Answer saved = fixture.Post("/api/save");
  ASSERT_EQ(saved.status, 200) << saved.body;
  EXPECT_EQ(saved.body["dirty"], false);
  const std::string first = ReadFile(fixture.ConfigPath());
  EXPECT_NE(first.find("ButtonX=37\r\nButtonY=52\r\n"), std::string::npos) << first;
  EXPECT_EQ(ReadFile(fixture.ConfigPath() + ".bak"), original);

  ASSERT_EQ(fixture.Change(Move("button1", 38, 52)).status, 200);
  ASSERT_EQ(fixture.Post("/api/save").status, 200);
  EXPECT_NE(ReadFile(fixture.ConfigPath()).find("ButtonX=38\r\n"), std::string::npos);
  // The second save replaced a file with ButtonX=37. A backup made on every save would now hold
  // that version, and the author's own would be lost.
  EXPECT_EQ(ReadFile(fixture.ConfigPath() + ".bak"), original) << "the backup is kept once a session";
  // Nothing of the saving is left behind but the backup.
  std::set<std::string> names;
  for (const auto& [name, bytes] : Snapshot(fixture.disc.root())) names.insert(name);
  EXPECT_EQ(names, namesBefore);
}

TEST(DesignSession, AFileChangedOnDiskIsNotOverwrittenAndCanBeReadAgain) {
  DesignerOnTestDisc fixture;
  ASSERT_EQ(fixture.Change(Move("button1", 37, 52)).status, 200);
  // Another editor saves the file meanwhile.
  std::string theirs = ReadFile(fixture.ConfigPath());
  // The text replaced is 11 characters long and belongs to button2. If the disc did not hold it,
  // find would give npos and replace would throw.
  theirs.replace(theirs.find("ButtonY=100"), 11, "ButtonY=140");
  fixture.disc.WriteFile("Config.ini", theirs);

  const Answer refused = fixture.Post("/api/save");
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.body["conflict"], true);
  EXPECT_EQ(ReadFile(fixture.ConfigPath()), theirs);
  // The conflict is found before anything is written, so not even a backup appears.
  EXPECT_FALSE(std::filesystem::exists(fixture.ConfigPath() + ".bak"));

  const Answer reloaded = fixture.Post("/api/reload");
  ASSERT_EQ(reloaded.status, 200);
  // Reloading gives up the unsaved move to 37 and takes the other editor's 140. The history goes
  // with it, since its steps belong to the document that was dropped.
  EXPECT_EQ(Button(reloaded.body, 1)["x"], 20);
  EXPECT_EQ(Button(reloaded.body, 2)["y"], 140);
  EXPECT_EQ(reloaded.body["canUndo"], false);
  EXPECT_EQ(reloaded.body["dirty"], false);
}

// Root may write into any folder, so a read-only folder is stood in for by a store whose
// temporary file cannot be made, failing as it does for other users (EROFS).
class ReadOnlyFolder : public ConfigStore {
 public:
  using ConfigStore::ConfigStore;
  // Atomic because the test changes it while the server's threads may read it during a save.
  std::atomic<bool> readOnly = true;

 protected:
  int CreateTemporary(const std::string& folder, std::string* path) const override {
    if (!readOnly) return ConfigStore::CreateTemporary(folder, path);
    // The caller learns of the failure from -1 and of its reason from errno, so nothing may come
    // between setting it and returning.
    errno = EROFS;
    return -1;
  }
};

TEST(DesignSession, AReadOnlyFolderIsAClearMessageAndTheEditStays) {
  // The factory hands the store over to its caller; this plain pointer is kept only to flip the
  // switch later and must not be used once the fixture is gone.
  ReadOnlyFolder* store = nullptr;
  DesignerOnTestDisc fixture({}, [&store](const std::string& configFile) {
    auto made = std::make_unique<ReadOnlyFolder>(configFile);
    store = made.get();
    return made;
  });
  const std::string original = ReadFile(fixture.ConfigPath());
  ASSERT_EQ(fixture.Change(Move("button1", 37, 52)).status, 200);
  const Answer refused = fixture.Post("/api/save");
  EXPECT_EQ(refused.status, 500);
  EXPECT_NE(refused.body["error"].get<std::string>().find("read-only"), std::string::npos) << refused.body;
  EXPECT_EQ(ReadFile(fixture.ConfigPath()), original);
  EXPECT_EQ(fixture.State().body["dirty"], true);

  // The edit is not posted again: the second save must write the one that the failed save left in
  // the session.
  store->readOnly = false;
  ASSERT_EQ(fixture.Post("/api/save").status, 200);
  EXPECT_NE(ReadFile(fixture.ConfigPath()).find("ButtonX=37\r\n"), std::string::npos);
}

// Requests arrive on many threads at once; the session takes them one at a time, and none is
// lost.
TEST(DesignSession, ChangesFromManyRequestsAtOnceAreTakenOneAtATime) {
  DesignerOnTestDisc fixture;
  const long long first = fixture.State().body["revision"];
  constexpr int kThreads = 6, kEach = 4;
  std::vector<std::thread> threads;
  std::atomic<int> answered = 0;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread has a client of its own, so the requests do not queue behind one another on a
      // shared connection.
      const std::unique_ptr<httplib::Client> page = fixture.designer->Page();
      for (int i = 0; i < kEach; ++i) {
        // Every move gets its own x, from 100 to 123 (t = 5, i = 3 gives 100 + 20 + 3), and
        // carries no merge key, so 24 requests must make 24 steps.
        const httplib::Result r = page->Post("/api/change", Move("button1", 100 + t * kEach + i, 40).dump(), "application/json");
        // Only counted here, since a fatal assertion would leave just this lambda and not the
        // test. A result without an answer is false and must not be dereferenced.
        if (r && r->status == 200) ++answered;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(answered, kThreads * kEach);
  // One revision for each change; two changes taken at once from the same state would leave the
  // number short.
  EXPECT_EQ(fixture.State().body["revision"], first + kThreads * kEach);
  int undone = 0;
  // The bound lets one undo too many through, 25 in place of 24, and then stops. A history that
  // never ends thus fails the count below and does not hang the test.
  while (fixture.State().body["canUndo"] == true && undone <= kThreads * kEach) {
    ASSERT_EQ(fixture.Change({{"op", "undo"}}).status, 200);
    ++undone;
  }
  EXPECT_EQ(undone, kThreads * kEach);
}

// The author's background picture changes on disk all the time (an image editor saving it
// over and over, half-written files included): between the check and the drawing it may be
// anything. The launcher's code ends its process when its background does not load; the
// designer must go on answering, with a face or with a finding, never end.
TEST(DesignSession, ABackgroundChangingWhileItIsDrawnNeverEndsTheDesigner) {
  DesignerOnTestDisc fixture;
  const std::string background = fixture.disc.root() + "/pic/bg.bmp";
  const std::string good = ReadFile(background);
  const std::string bad = good.substr(0, 60);  // its header whole, its rows cut off
  std::atomic<bool> stop = false;
  std::thread editor([&] {
    for (int i = 0; !stop; ++i) {
      const std::string next = background + ".new";
      std::ofstream(next, std::ios::binary | std::ios::trunc) << (i % 2 ? bad : good);
      std::filesystem::rename(next, background);
      if (i % 3 == 0) std::filesystem::remove(background);
    }
  });
  int faces = 0, refusals = 0;
  for (int x = 0; x < 150; ++x) {
    const Answer moved = fixture.Change(Move("button1", x, 40));
    ASSERT_EQ(moved.status, 200) << moved.body;
    if (moved.body["face"]["shown"] == true) {
      ++faces;
    } else {
      ++refusals;
      EXPECT_FALSE(moved.body["findings"].empty()) << "no face, and nothing says why";
    }
  }
  stop = true;
  editor.join();
  std::ofstream(background, std::ios::binary | std::ios::trunc) << good;
  const json settled = fixture.Change(Move("button1", 7, 40)).body;
  EXPECT_EQ(settled["face"]["shown"], true) << settled["findings"];
  EXPECT_EQ(settled["findings"], json::array());
  RecordProperty("faces", faces);
  RecordProperty("without", refusals);
}

}  // namespace
}  // namespace tallix::designer::testing
