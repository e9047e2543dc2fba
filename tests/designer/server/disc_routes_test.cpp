// Pictures uploaded by the page become files of the disc and values of their fields, and what
// is refused leaves the disc as it was; the routes that make things beside the disc take names,
// never paths.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>

#include "designer_test_disc.h"
#include "disc_routes.h"

namespace tallix::designer::testing {
namespace {

// 2 x 2, RGBA: red, green, blue, and black at half opacity (which turns pale over white).
const std::string kTwoByTwoPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00"
    "\x00\x72\xb6\x0d\x24\x00\x00\x00\x13\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x0c\x81\x34\x88\x68\x00\x00"
    "\x40\x52\x06\x7b\xec\x04\x93\x00\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    76);

// An 8 x 8 RGBA picture: a dark square, a faint ring around it (as an editor smooths an edge into
// nothing) and see-through corners; over white, the ring turns nearly white.
std::string SoftEdgedPng() {
  std::vector<std::uint8_t> rgba(8 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = &rgba[(y * 8 + x) * 4];
      const bool inner = x >= 2 && x < 6 && y >= 2 && y < 6;
      const bool ring = x >= 1 && x < 7 && y >= 1 && y < 7;
      p[0] = 10, p[1] = 20, p[2] = 90;
      p[3] = inner ? 255 : ring ? 12 : 0;
    }
  }
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp w, png_bytep data, size_t size) {
        static_cast<std::string*>(png_get_io_ptr(w))->append(reinterpret_cast<const char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, 8, 8, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < 8; ++y) png_write_row(png, &rgba[y * 8 * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// New discs go to a folder of their own for the test (TALLIX_DISCS), as they go to ~/Tallix.
class DiscsFolder {
 public:
  DiscsFolder() : path_(std::filesystem::temp_directory_path() / ("tallix-new-discs-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path_);
    setenv("TALLIX_DISCS", path_.c_str(), 1);
  }
  ~DiscsFolder() {
    unsetenv("TALLIX_DISCS");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

Answer Upload(const DesignerOnTestDisc& fixture, const std::string& query, const std::string& bytes) {
  return AnswerOf(fixture.page->Post("/api/import?" + query, bytes, "application/octet-stream"));
}

TEST(DiscRoutes, AnUploadedPictureIsWrittenIntoThePictureFolderAndSetAsOneStep) {
  DesignerOnTestDisc fixture;
  const Answer imported = Upload(fixture, "item=button1&field=hover&name=Shiny%20Logo.png", kTwoByTwoPng);
  ASSERT_EQ(imported.status, 200) << imported.body;
  // Partly transparent: kept as it came, and composed over the background under the button,
  // into the disc's own spelling of the picture folder, not a second one beside it.
  const std::string value = imported.body["value"];
  EXPECT_EQ(value.rfind("pic\\picture-", 0), 0u) << value;
  EXPECT_EQ(imported.body["original"], "Designer\\shiny_logo.png");
  EXPECT_EQ(ReadFile(fixture.disc.root() + "/Designer/shiny_logo.png"), kTwoByTwoPng);
  const std::string written = ReadFile(fixture.disc.root() + "/pic/" + value.substr(4));
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(written.substr(0, 2), "BM");
  EXPECT_FALSE(std::filesystem::exists(fixture.disc.root() + "/Pic"));

  json state = fixture.State().body;
  EXPECT_EQ(Button(state, 1)["hover"], value);
  auto fringe = [](const json& s) {
    for (const json& f : s["findings"]) {
      if (f["item"] == "button1" && f["field"] == "hover") return true;
    }
    return false;
  };
  EXPECT_FALSE(fringe(state)) << state["findings"];

  // One undo takes the field back; the files stay for a redo.
  state = fixture.Change({{"op", "undo"}}).body;
  EXPECT_EQ(Button(state, 1)["hover"], "pic\\b1h.bmp");
  EXPECT_TRUE(std::filesystem::exists(fixture.disc.root() + "/pic/" + value.substr(4)));
  state = fixture.Change({{"op", "redo"}}).body;
  EXPECT_EQ(Button(state, 1)["hover"], value);
  EXPECT_FALSE(fringe(state));
}

// A soft edge is one fault, whichever way it is seen (the pixels composed over white at the
// import, the pale fringe the checker finds in the file): one finding, on the line that names
// the picture. A button's picture is composed over the background under it instead: no fringe,
// nothing to say.
TEST(DiscRoutes, ASoftEdgedPictureIsOneFindingOnItsLineOrNoneWhereItIsComposed) {
  const struct {
    const char* name;
    std::string png;
  } pictures[] = {{"a half-opaque pixel", kTwoByTwoPng}, {"a faint ring that turns nearly white", SoftEdgedPng()}};
  const struct {
    const char* item;
    const char* field;
    size_t findings;
  } places[] = {{"button2", "normal", 0}, {"main", "background", 1}};
  for (const auto& picture : pictures) {
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(picture.name) + " as " + place.item + "'s " + place.field);
      DesignerOnTestDisc fixture;
      const std::string query = std::string("item=") + place.item + "&field=" + place.field + "&name=soft.png";
      ASSERT_EQ(Upload(fixture, query, picture.png).status, 200);
      const json state = fixture.State().body;
      std::vector<json> about;
      for (const json& f : state["findings"]) {
        if (f["item"] == place.item && f["field"] == place.field &&
            f["code"].get<std::string>().find("fringe") != std::string::npos) {
          about.push_back(f);
        }
      }
      ASSERT_EQ(about.size(), place.findings) << state["findings"];
      if (about.empty()) continue;
      EXPECT_EQ(about[0]["severity"], "warning");
      // The line that names the picture: the background key of [MainSet].
      std::istringstream config(ReadFile(fixture.ConfigPath()));
      int line = 0, named = 0;
      for (std::string text; std::getline(config, text);) {
        ++line;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        if (text.rfind("bmpbackgroundpath=", 0) == 0) named = line;
      }
      EXPECT_EQ(about[0]["line"], named) << about[0];
    }
  }
}

TEST(DiscRoutes, RefusedUploadsLeaveTheDiscAndTheDocumentAsTheyWere) {
  DesignerOnTestDisc fixture;
  const json before = fixture.State().body;
  const auto files = Snapshot(fixture.disc.root());
  const struct {
    const char* name;
    std::string query;
    std::string bytes;
    int status;
  } cases[] = {
      {"text named .png", "item=main&field=background&name=notes.png", "this is not a picture\n", 422},
      {"a truncated PNG", "item=main&field=background&name=cut.png", kTwoByTwoPng.substr(0, 40), 422},
      {"a field that is no picture", "item=button1&field=target&name=a.png", kTwoByTwoPng, 400},
      {"a button that does not exist", "item=button9&field=normal&name=a.png", kTwoByTwoPng, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer answer = Upload(fixture, c.query, c.bytes);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    EXPECT_FALSE(answer.body.value("error", "").empty());
    if (c.status == 422) {
      EXPECT_EQ(answer.body["field"], "background");
    }
    EXPECT_EQ(Snapshot(fixture.disc.root()), files);
    EXPECT_EQ(fixture.State().body, before);
  }
  // Past the cap, refused from its declared length: the picture cap, not the JSON one.
  EXPECT_EQ(BodyCapOf("/api/import", kJsonBodyCap), kPictureBodyCap);
  EXPECT_EQ(BodyCapOf("/api/change", kJsonBodyCap), kJsonBodyCap);
}

TEST(DiscRoutes, NewDiscAndImageTakeANameNeverAPath) {
  const DiscsFolder discs;
  DesignerOnTestDisc fixture;
  const std::string parent = discs.path();
  for (const char* name : {"../escape", "/tmp/elsewhere", "a\\b", ".hidden", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AnswerOf(fixture.page->Post("/api/new", json{{"name", name}}.dump(), "application/json")).status, 422);
    EXPECT_EQ(AnswerOf(fixture.page->Post("/api/image", json{{"name", name}}.dump(), "application/json")).status, 422);
  }
  // In the folder of new discs (made when it is missing), never beside the disc designed.
  const std::string name = std::filesystem::path(fixture.disc.root()).filename().string() + "-second";
  const std::string ask = json{{"name", name}}.dump();
  // Unsaved changes would go with the disc the page leaves: nothing is made while they stand.
  ASSERT_EQ(fixture.Change({{"op", "set"}, {"item", "button1"}, {"field", "tooltip"}, {"value", "changed"}}).status, 200);
  EXPECT_EQ(AnswerOf(fixture.page->Post("/api/new", ask, "application/json")).status, 409);
  EXPECT_FALSE(std::filesystem::exists(parent + "/" + name));
  ASSERT_EQ(fixture.Post("/api/reload").status, 200);

  const Answer made = AnswerOf(fixture.page->Post("/api/new", ask, "application/json"));
  ASSERT_EQ(made.status, 200) << made.body;
  EXPECT_EQ(made.body["folder"], parent + "/" + name);
  EXPECT_TRUE(std::filesystem::exists(parent + "/" + name + "/Config.ini"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fixture.disc.root()).parent_path() / name));
  // The page now designs the new disc, from its empty start.
  const json state = fixture.State().body;
  EXPECT_EQ(state["disc"], name);
  EXPECT_TRUE(state["buttons"].empty()) << state["buttons"];
  EXPECT_FALSE(state["canUndo"]);
  // A folder that is there and holds something is not laid out again.
  EXPECT_EQ(AnswerOf(fixture.page->Post("/api/new", ask, "application/json")).status, 422);
  std::filesystem::remove_all(parent + "/" + name);
}

// A link in the place of a new disc or of an image is refused, not followed: what it leads to
// stays as it was.
TEST(DiscRoutes, NewDiscAndImageRefuseALinkInTheirPlace) {
  namespace fs = std::filesystem;
  const DiscsFolder discs;
  DesignerOnTestDisc fixture;
  const fs::path disc = fixture.disc.root();
  const fs::path elsewhere = disc.string() + "-elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directory(discs.path());
  const fs::path newLink = discs.path() + "/new-link", imageLink = disc.string() + "-image-link";
  fs::create_directory_symlink(elsewhere, newLink);
  fs::create_symlink(elsewhere / "target.iso", imageLink);
  const Answer made = AnswerOf(
      fixture.page->Post("/api/new", json{{"name", newLink.filename().string()}}.dump(), "application/json"));
  EXPECT_EQ(made.status, 422) << made.body;
  EXPECT_NE(made.body.value("error", "").find("link"), std::string::npos) << made.body;
  const Answer image = AnswerOf(
      fixture.page->Post("/api/image", json{{"name", imageLink.filename().string()}}.dump(), "application/json"));
  EXPECT_EQ(image.status, 422) << image.body;
  EXPECT_NE(image.body.dump().find("image-output-link"), std::string::npos) << image.body;
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_TRUE(fs::is_symlink(newLink) && fs::is_symlink(imageLink));
  EXPECT_EQ(fixture.State().body["disc"], disc.filename().string());
  for (const fs::path& p : {newLink, imageLink, elsewhere}) fs::remove_all(p);
}

// The image's findings reach the page as the disc's do: one row each, with its severity, the
// path whole (as Windows names it) and the text in the page's language, saying what to do.
TEST(DiscRoutes, TheImagesFindingsAreRowsInThePagesLanguage) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) {
    disc.WriteFile("docs/chapter-one/Overview.txt", "a");
    disc.WriteFile("docs/chapter-one/overview.txt", "b");
  });
  const std::string ask = json{{"name", "rows.iso"}}.dump();
  auto clash = [&](const char* language) {
    const Answer answer = AnswerOf(fixture.page->Post("/api/image", {{"Accept-Language", language}}, ask, "application/json"));
    EXPECT_EQ(answer.status, 422) << answer.body;
    for (const json& f : answer.body["findings"]) {
      if (f["code"] == "names-differ-only-in-case") return std::make_pair(f, answer.body.value("error", ""));
    }
    ADD_FAILURE() << answer.body;
    return std::make_pair(json(), std::string());
  };
  const auto [en, enVerdict] = clash("en");
  const auto [zh, zhVerdict] = clash("zh-CN");
  EXPECT_EQ(en["severity"], "error");
  EXPECT_EQ(en["path"], "docs\\chapter-one\\overview.txt");
  EXPECT_NE(en["text"].get<std::string>().find("rename or remove one of them"), std::string::npos) << en;
  EXPECT_NE(zh["text"].get<std::string>().find("请重命名或删除其中一个"), std::string::npos) << zh;
  EXPECT_NE(enVerdict.find("mend the errors"), std::string::npos);
  EXPECT_NE(zhVerdict.find("请先改正错误"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fixture.disc.root()).parent_path() / "rows.iso"));
}

// A designer with no disc open answers with its welcome page, takes no change, and opens the
// disc the author names or makes: the recent discs then name it.
TEST(DiscRoutes, WithoutADiscTheWelcomePageOpensOrMakesOne) {
  namespace fs = std::filesystem;
  const DiscsFolder discs;
  const fs::path state = discs.path() + "-state";
  const char* was = getenv("XDG_STATE_HOME");
  const std::string before = was != nullptr ? was : "";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  check::testing::TestDisc disc;
  disc.Build();
  RunningDesigner designer("");
  const std::unique_ptr<httplib::Client> page = designer.Page();
  const Answer welcome = AnswerOf(page->Get("/api/state"));
  ASSERT_EQ(welcome.status, 200);
  EXPECT_EQ(welcome.body["welcome"]["recent"], json::array());
  EXPECT_EQ(welcome.body["welcome"]["discsFolder"], discs.path());
  const std::string move = json{{"op", "move"}, {"item", "button1"}, {"x", 1}, {"y", 1}}.dump();
  EXPECT_EQ(AnswerOf(page->Post("/api/change", move, "application/json")).status, 409);
  EXPECT_EQ(AnswerOf(page->Post("/api/save", "{}", "application/json")).status, 409);
  EXPECT_EQ(AnswerOf(page->Post("/api/import?item=main&field=background&name=a.png", "x", "application/octet-stream")).status, 409);
  EXPECT_EQ(AnswerOf(page->Get("/api/hover?item=exit")).status, 409);
  EXPECT_EQ(AnswerOf(page->Post("/api/open", json{{"path", disc.root() + "/no-such"}}.dump(), "application/json")).status, 422);

  const Answer opened = AnswerOf(page->Post("/api/open", json{{"path", disc.root()}}.dump(), "application/json"));
  ASSERT_EQ(opened.status, 200) << opened.body;
  EXPECT_EQ(AnswerOf(page->Get("/api/state")).body["disc"], fs::path(disc.root()).filename().string());
  EXPECT_EQ(AnswerOf(page->Post("/api/change", move, "application/json")).status, 200);
  // With unsaved changes, another disc is not opened over them.
  EXPECT_EQ(AnswerOf(page->Post("/api/open", json{{"path", disc.root()}}.dump(), "application/json")).status, 409);

  RunningDesigner again("");
  const json recent = AnswerOf(again.Page()->Get("/api/state")).body["welcome"]["recent"];
  EXPECT_EQ(recent, json::array({fs::canonical(disc.root()).string()}));
  const Answer made = AnswerOf(again.Page()->Post("/api/new", json{{"name", "Fresh"}}.dump(), "application/json"));
  ASSERT_EQ(made.status, 200) << made.body;
  EXPECT_TRUE(fs::exists(discs.path() + "/Fresh/Config.ini"));
  if (was != nullptr) {
    setenv("XDG_STATE_HOME", before.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  fs::remove_all(state);
}

}  // namespace
}  // namespace tallix::designer::testing
