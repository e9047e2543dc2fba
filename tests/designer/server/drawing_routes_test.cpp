// What the designer draws, as the page asks for it: starting designs that open whole and clean,
// text buttons whose recipe lives in their own section (saved, reopened, renumbered, undone) and
// whose pictures follow their place, and the refusals of what cannot be drawn.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "designer_test_disc.h"
#include "gdi/dib_decoder.h"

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

// Whether UTF-8 text holds a Chinese character (U+4E00 to U+9FFF).
bool HasChinese(const std::string& text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if ((lead & 0xF0) != 0xE0) continue;
    const unsigned code = (lead & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                          (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    if (code >= 0x4E00 && code <= 0x9FFF) return true;
  }
  return false;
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
  // The exit button's symbol becomes words, or the other symbol.
  const std::string circle = fixture.State().body["exit"]["normal"];
  const Answer words = PostJson(fixture, "/api/text-button", {{"item", "exit"}, {"words", "关闭"}, {"shape", "pill"}});
  ASSERT_EQ(words.status, 200) << words.body;
  EXPECT_EQ(words.body["exit"]["drawn"]["words"], "关闭");
  EXPECT_EQ(words.body["exit"]["drawn"]["symbol"], "");
  const Answer square = PostJson(fixture, "/api/text-button", {{"item", "exit"}, {"symbol", "square"}});
  ASSERT_EQ(square.status, 200) << square.body;
  EXPECT_EQ(square.body["exit"]["drawn"]["symbol"], "square");
  EXPECT_NE(square.body["exit"]["normal"], circle);
  EXPECT_NE(square.body["exit"]["normal"], words.body["exit"]["normal"]);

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
  // A new one goes below the last, in line with it, where the face has room (else at the corner).
  const json& last = Button(second.body, 2);
  EXPECT_EQ(Button(second.body, 3)["x"], last["x"]);
  EXPECT_EQ(Button(second.body, 3)["y"], last["y"].get<int>() + last["height"].get<int>() + 8);
  EXPECT_EQ(Button(second.body, 4)["y"], 16);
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
  EXPECT_EQ(Button(deleted.body, 3)["tooltip"], "打开光盘") << "the tooltip that said the old words";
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

  // A copy of a text button is one too, drawn for its own place.
  const Answer copied = fixture.Change({{"op", "add"}, {"from", 3}});
  ASSERT_EQ(copied.status, 200) << copied.body;
  EXPECT_EQ(Button(copied.body, 4)["drawn"]["words"], "打开光盘");
  EXPECT_NE(Button(copied.body, 4)["normal"], Button(copied.body, 3)["normal"]);
  ASSERT_EQ(fixture.Change({{"op", "undo"}}).status, 200);

  // A picture chosen for a text button makes it a picture button: nothing draws over it.
  const Answer chosen = fixture.Change(Set("button3", "normal", "pic\\b2n.bmp"));
  ASSERT_EQ(chosen.status, 200) << chosen.body;
  EXPECT_EQ(Button(fixture.Change(Move("button3", 9, 150)).body, 3)["normal"], "pic\\b2n.bmp");
}

// A drawn picture changed outside the designer is kept and said, until the author has the
// button drawn again.
TEST(DrawingRoutes, ADrawnPictureChangedOutsideIsKeptUntilDrawnAgain) {
  DesignerOnTestDisc fixture;
  const json words = {{"words", "Setup"}};
  const Answer made = PostJson(fixture, "/api/text-button", words);
  ASSERT_EQ(made.status, 200) << made.body;
  const fs::path file = PictureFile(fixture.disc.root(), Button(made.body, 3)["normal"]);
  const std::string drawn = ReadFile(file);
  std::string edited = drawn;
  edited[edited.size() - 1] ^= 0x7F;
  { std::ofstream(file, std::ios::binary | std::ios::trunc) << edited; }
  auto changedOutside = [](const json& state) {
    for (const json& f : state["findings"]) {
      if (f["item"] == "button3" && f["text"].get<std::string>().find("changed outside") != std::string::npos) return true;
    }
    return false;
  };
  const Answer moved = fixture.Change(Move("button3", 200, 10));
  ASSERT_EQ(moved.status, 200);
  EXPECT_FALSE(changedOutside(moved.body)) << "a new place names new files";
  const Answer back = fixture.Change({{"op", "undo"}});
  EXPECT_TRUE(changedOutside(back.body)) << back.body["findings"];
  EXPECT_EQ(ReadFile(file), edited);
  const Answer again = PostJson(fixture, "/api/text-button", With(words, {{"item", "button3"}}));
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_FALSE(changedOutside(again.body));
  EXPECT_EQ(ReadFile(file), drawn);
}

// The places a drag passed through leave no pictures behind once saved; those of every version
// undo can reach stay.
TEST(DrawingRoutes, ASaveTakesAwayWhatNoVersionNames) {
  DesignerOnTestDisc fixture;
  ASSERT_EQ(PostJson(fixture, "/api/text-button", {{"words", "Go"}}).status, 200);
  for (int x = 100; x <= 140; x += 10) ASSERT_EQ(fixture.Change(Move("button3", x, 20, "drag")).status, 200);
  auto drawnFiles = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(fixture.disc.root()) / "pic")) {
      if (entry.path().filename().string().rfind("words-", 0) == 0) names.insert(entry.path().filename().string());
    }
    return names;
  };
  EXPECT_EQ(drawnFiles().size(), 12u);
  ASSERT_EQ(fixture.Post("/api/save").status, 200);
  // The button as added, and as the drag left it.
  EXPECT_EQ(drawnFiles().size(), 4u);
  const Answer undone = fixture.Change({{"op", "undo"}});
  ASSERT_EQ(undone.status, 200);
  EXPECT_TRUE(drawnFiles().count(Button(undone.body, 3)["normal"].get<std::string>().substr(4)));
  EXPECT_TRUE(fs::exists(fs::path(fixture.disc.root()) / "pic" / "b1n.bmp"));
}

// A PNG of a yellow disc whose edge fades out over `fade` pixels: alpha from 255 inside to 0.
std::string SoftDiscPng(int size, int fade, std::vector<std::uint8_t>* rgba) {
  rgba->assign(static_cast<size_t>(size * size * 4), 0);
  const int middle = size * 8;  // in 1/16 pixel
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int dx = x * 16 + 8 - middle, dy = y * 16 + 8 - middle;
      int d = 0;
      while ((d + 1) * (d + 1) <= dx * dx + dy * dy) ++d;  // whole sixteenths from the middle
      const int inside = (middle - d) * 255 / (fade * 16);
      std::uint8_t* p = &(*rgba)[static_cast<size_t>((y * size + x) * 4)];
      p[0] = 255, p[1] = 200, p[2] = 0, p[3] = static_cast<std::uint8_t>(std::clamp(inside, 0, 255));
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t bytes = 0;
  png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba->data(), 0, nullptr);
  std::string png(bytes, '\0');
  EXPECT_NE(png_image_write_to_memory(&image, png.data(), &bytes, 0, rgba->data(), 0, nullptr), 0);
  png.resize(bytes);
  return png;
}

// A soft-edged picture imported for a button on a dark background is composed over the
// background under the button, before and after a move: every edge pixel is the background
// mixed with the picture at its own alpha, none near white, and nothing is warned of.
TEST(DrawingRoutes, ASoftEdgedImportIsComposedOverTheBackgroundUnderIt) {
  DesignerOnTestDisc fixture;
  const std::uint8_t dark[3] = {0x10, 0x18, 0x20};
  ASSERT_EQ(PostJson(fixture, "/api/background", {{"width", 360}, {"height", 240}, {"fill", "plain"}, {"from", "#101820"}}).status,
            200);
  std::vector<std::uint8_t> rgba;
  const int size = 24;
  const std::string png = SoftDiscPng(size, 4, &rgba);
  const Answer imported = AnswerOf(fixture.page->Post("/api/import?item=button1&field=normal&name=Soft%20Logo.png", png,
                                                      "application/octet-stream"));
  ASSERT_EQ(imported.status, 200) << imported.body;
  EXPECT_EQ(imported.body["original"], "Designer\\soft_logo.png");
  EXPECT_TRUE(fs::exists(fs::path(fixture.disc.root()) / "Designer" / "soft_logo.png"));

  auto expectComposed = [&](const std::string& value, const char* when) {
    SCOPED_TRACE(when);
    const std::string bmp = ReadFile(PictureFile(fixture.disc.root(), value));
    const auto picture = win32::DecodeBmpFile(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size());
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, size);
    int soft = 0;
    for (int i = 0; i < size * size; ++i) {
      const std::uint32_t p = picture->pixels[static_cast<size_t>(i)];
      const int r = static_cast<int>(p >> 16) & 0xFF, g = static_cast<int>(p >> 8) & 0xFF, b = static_cast<int>(p) & 0xFF;
      const std::uint8_t* source = &rgba[static_cast<size_t>(i) * 4];
      if (source[3] == 0) {
        ASSERT_EQ(p, 0xFFFFFFu) << "pixel " << i;
        continue;
      }
      ASSERT_FALSE(r >= 252 && g >= 252 && b >= 252) << "pixel " << i << " is near white";
      if (source[3] == 255) continue;
      ++soft;
      auto mix = [&](int under, int over) { return (under * (255 - source[3]) + over * source[3] + 127) / 255; };
      ASSERT_EQ(std::vector<int>({r, g, b}),
                std::vector<int>({mix(dark[0], source[0]), mix(dark[1], source[1]), mix(dark[2], source[2])}))
          << "pixel " << i;
    }
    EXPECT_GT(soft, 20);
  };
  const json state = fixture.State().body;
  const std::string before = Button(state, 1)["normal"];
  expectComposed(before, "imported");
  const Answer moved = fixture.Change(Move("button1", 120, 150));
  ASSERT_EQ(moved.status, 200) << moved.body;
  expectComposed(Button(moved.body, 1)["normal"], "moved");
  for (const json& finding : moved.body["findings"]) {
    EXPECT_NE(finding["code"], "pale-fringe") << finding;
    EXPECT_NE(finding["code"], "picture-pale-fringe") << finding;
  }
}

// A logo goes onto a background the designer draws, kept as it came and composed there; on a
// background of the author's it is refused.
TEST(DrawingRoutes, ALogoIsComposedOntoTheDrawnBackground) {
  DesignerOnTestDisc fixture;
  std::vector<std::uint8_t> rgba;
  const std::string png = SoftDiscPng(24, 4, &rgba);
  auto upload = [&] {
    return AnswerOf(fixture.page->Post("/api/import?item=main&field=logo&name=logo.png", png, "application/octet-stream"));
  };
  EXPECT_EQ(upload().status, 422);
  EXPECT_FALSE(fs::exists(fs::path(fixture.disc.root()) / "Designer"));
  ASSERT_EQ(PostJson(fixture, "/api/background", {{"width", 200}, {"height", 100}, {"fill", "plain"}, {"from", "#101820"}}).status,
            200);
  const std::string plain = fixture.State().body["main"]["background"];
  const Answer placed = upload();
  ASSERT_EQ(placed.status, 200) << placed.body;
  const json state = fixture.State().body;
  EXPECT_EQ(state["main"]["drawn"]["logo"], "Designer\\logo.png");
  const std::string bmp = ReadFile(PictureFile(fixture.disc.root(), state["main"]["background"]));
  const auto picture = win32::DecodeBmpFile(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size());
  ASSERT_TRUE(picture.has_value());
  // The logo's middle, centred across and a tenth of the height above the bottom.
  EXPECT_EQ(picture->pixels[static_cast<size_t>((100 - 10 - 12) * 200 + 100)], 0xFFC800u);
  // Drawn again without it, the background is the plain one again.
  ASSERT_EQ(PostJson(fixture, "/api/background", {{"width", 200}, {"height", 100}, {"fill", "plain"}, {"from", "#101820"}, {"logo", ""}})
                .status,
            200);
  EXPECT_EQ(fixture.State().body["main"]["background"], plain);
}

// An original named by a Config.ini from elsewhere is read only inside the disc: one that leads
// out is not composed, and the findings say why.
TEST(DrawingRoutes, AnOriginalOutsideTheDiscIsNotRead) {
  std::vector<std::uint8_t> rgba;
  const std::string png = SoftDiscPng(8, 2, &rgba);
  DesignerOnTestDisc fixture([&](check::testing::TestDisc& disc) {
    disc.lines.insert(disc.lines.begin() + 16, "DesignerPicture=..\\outside.png");
    disc.WriteFile("../outside.png", png);
  });
  const json state = fixture.State().body;
  EXPECT_EQ(Button(state, 1)["normal"], "pic\\b1n.bmp");
  EXPECT_NE(state["findings"].dump().find("outside.png is not read"), std::string::npos) << state["findings"];
  fs::remove(fs::path(fixture.disc.root()).parent_path() / "outside.png");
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
    const Answer english = PostJson(fixture, c.path, c.body);
    EXPECT_EQ(english.status, c.status);
    EXPECT_FALSE(HasChinese(english.body.value("error", ""))) << english.body;
    // Said to a Chinese page in Chinese, whichever check refused it.
    const Answer chinese = AnswerOf(fixture.page->Post(c.path, {{"Accept-Language", "zh-CN,zh;q=0.9"}}, c.body.dump(),
                                                       "application/json"));
    EXPECT_EQ(chinese.status, c.status);
    EXPECT_TRUE(HasChinese(chinese.body.value("error", ""))) << chinese.body;
  }
  EXPECT_EQ(fixture.State().body["revision"], before["revision"]);
}

}  // namespace
}  // namespace tallix::designer::testing
