// What the designer draws, as the page asks for it: starting designs that open whole and clean,
// text buttons whose recipe lives in their own section (saved, reopened, renumbered, undone) and
// whose pictures follow their place, and the refusals of what cannot be drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "designer_test_disc.h"

namespace tallix::designer::testing {
namespace {

namespace fs = std::filesystem;

class DiscsFolder {
 public:
  DiscsFolder() : path_(fs::temp_directory_path() / ("tallix-drawn-discs-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    setenv("TALLIX_DISCS", path_.c_str(), 1);
  }
  ~DiscsFolder() {
    unsetenv("TALLIX_DISCS");
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// The style's choices with the words (and item) of one request.
json With(json style, const json& more) {
  style.update(more);
  return style;
}

Answer PostJson(const DesignerOnTestDisc& fixture, const char* path, const json& body) {
  return AnswerOf(fixture.page->Post(path, body.dump(), "application/json"));
}

// The disc's file a picture value names ("Pic\words-....bmp").
fs::path PictureFile(const std::string& disc, const std::string& value) {
  std::string relative = value;
  for (char& c : relative) c = c == '\\' ? '/' : c;
  return fs::path(disc) / relative;
}

TEST(DrawingRoutes, StartingDesignsOpenWholeWithNothingToMend) {
  const DiscsFolder discs;
  DesignerOnTestDisc fixture;
  for (const char* design : {"dark", "light", "colour"}) {
    SCOPED_TRACE(design);
    const std::string name = std::string("start-") + design;
    const Answer made = PostJson(fixture, "/api/new", {{"name", name}, {"design", design}});
    ASSERT_EQ(made.status, 200) << made.body;
    const json state = fixture.State().body;
    EXPECT_EQ(state["findings"], json::array());
    EXPECT_FALSE(state["dirty"]);
    EXPECT_FALSE(state["canUndo"]);
    ASSERT_EQ(state["buttons"].size(), 3u);
    const std::string folder = discs.path() + "/" + name;
    EXPECT_TRUE(fs::exists(PictureFile(folder, state["main"]["background"])));
    EXPECT_TRUE(fs::exists(PictureFile(folder, state["exit"]["hover"])));
    for (const json& button : state["buttons"]) EXPECT_TRUE(fs::exists(PictureFile(folder, button["normal"])));
  }
  EXPECT_EQ(PostJson(fixture, "/api/new", {{"name", "start-odd"}, {"design", "neon"}}).status, 400);
  EXPECT_FALSE(fs::exists(discs.path() + "/start-odd"));
}

TEST(DrawingRoutes, ARecipeSurvivesSaveReopenRenumberingAndUndoWithTheRestOfTheFileKept) {
  DesignerOnTestDisc fixture;
  const std::string original = ReadFile(fixture.ConfigPath());
  const json style = {{"shape", "pill"}, {"font", "dejavu-bold"}, {"text", 16}};
  ASSERT_EQ(PostJson(fixture, "/api/text-button", With(style, {{"words", "Install"}})).status, 200);
  const Answer second = PostJson(fixture, "/api/text-button", With(style, {{"words", "浏览\n光盘"}}));
  ASSERT_EQ(second.status, 200) << second.body;
  ASSERT_EQ(second.body["buttons"].size(), 4u);
  ASSERT_EQ(fixture.Post("/api/save").status, 200);
  ASSERT_EQ(fixture.Post("/api/reload").status, 200);

  // Every line of the file as it was is still there, in its order; ButtonNum alone changed.
  const std::string saved = ReadFile(fixture.ConfigPath());
  std::string expected = original;
  expected.replace(expected.find("ButtonNum=2"), 11, "ButtonNum=4");
  EXPECT_EQ(saved.substr(0, expected.size()), expected);
  EXPECT_NE(saved.find("DesignerWords=Install"), std::string::npos);

  // New words draw new pictures; the old ones stay for undo.
  const std::string oldNormal = Button(fixture.State().body, 4)["normal"];
  const Answer edited = PostJson(fixture, "/api/text-button", With(style, {{"item", "button4"}, {"words", "打开光盘"}}));
  ASSERT_EQ(edited.status, 200) << edited.body;
  const std::string newNormal = Button(edited.body, 4)["normal"];
  EXPECT_NE(newNormal, oldNormal);
  EXPECT_TRUE(fs::exists(PictureFile(fixture.disc.root(), newNormal)));

  // Deleting the first text button renumbers the second: its recipe goes with it.
  const Answer deleted = fixture.Change({{"op", "delete"}, {"item", "button3"}});
  ASSERT_EQ(deleted.status, 200) << deleted.body;
  EXPECT_EQ(Button(deleted.body, 3)["normal"], newNormal);
  EXPECT_EQ(Button(deleted.body, 3)["tooltip"], "浏览");
  // A move draws it again for its new place; undo puts back the pictures of the old one.
  const Answer moved = fixture.Change(Move("button3", 5, 150));
  ASSERT_EQ(moved.status, 200) << moved.body;
  const std::string movedNormal = Button(moved.body, 3)["normal"];
  EXPECT_NE(movedNormal, newNormal);
  const Answer back = fixture.Change({{"op", "undo"}});
  ASSERT_EQ(back.status, 200) << back.body;
  EXPECT_EQ(Button(back.body, 3)["normal"], newNormal);
  EXPECT_EQ(fixture.Change({{"op", "undo"}}).body["buttons"].size(), 4u);
  // Drawn against the background: nothing the checker says of how a picture looks.
  for (const json& finding : back.body["findings"]) {
    EXPECT_NE(finding["code"], "pale-fringe") << finding;
    EXPECT_NE(finding["code"], "white-holes") << finding;
  }

  // A picture chosen for a text button makes it a picture button: nothing draws over it.
  const Answer chosen = fixture.Change(Set("button3", "normal", "pic\\b2n.bmp"));
  ASSERT_EQ(chosen.status, 200) << chosen.body;
  EXPECT_EQ(Button(fixture.Change(Move("button3", 9, 150)).body, 3)["normal"], "pic\\b2n.bmp");
}

TEST(DrawingRoutes, WhatCannotBeDrawnIsRefusedAndChangesNothing) {
  DesignerOnTestDisc fixture;
  const json before = fixture.State().body;
  const struct {
    const char* path;
    json body;
    int status;
  } cases[] = {
      {"/api/text-button", {{"words", "x"}, {"shape", "star"}}, 422},
      {"/api/text-button", {{"words", "x"}, {"text", 500}}, 422},
      {"/api/text-button", {{"words", "x"}, {"face", "red"}}, 422},
      {"/api/text-button", {{"words", ""}}, 422},
      {"/api/text-button", {{"item", "main"}, {"words", "x"}}, 400},
      {"/api/text-button", {{"item", "button9"}, {"words", "x"}}, 400},
      {"/api/text-button", {{"item", "button1"}, {"symbol", "circle"}}, 422},
      {"/api/background", {{"width", 5}}, 422},
      {"/api/background", {{"fill", "spiral"}}, 422},
      {"/api/background", {{"title", "two\nlines"}}, 422},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.dump());
    EXPECT_EQ(PostJson(fixture, c.path, c.body).status, c.status);
  }
  EXPECT_EQ(fixture.State().body["revision"], before["revision"]);
}

}  // namespace
}  // namespace tallix::designer::testing
