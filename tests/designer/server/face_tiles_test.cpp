// The face the page composes from the tiles of each change is the one the launcher draws whole
// for the same Config.ini: after any sequence of moves (onto, off and past other buttons and the
// face's edges), picture changes (in the file, and of a file on disk), additions, deletions,
// undo and redo, and with a button lit.
// And which parts of the face a change touches, from the launcher's view of the items.
#include <gtest/gtest.h>

#include <random>

#include "designer_test_disc.h"
#include "face_view.h"
#include "host.h"
#include "import/picture_decoders.h"
#include "preview.h"

namespace tallix::designer::testing {
namespace {

FaceItem Item(int number, FaceBox box, const char* hover = "h.bmp") {
  return FaceItem{number, box.left, box.top, "n.bmp", hover, box};
}

TEST(FaceView, AChangeTouchesTheBoxesOfTheItemsThatDiffer) {
  const FaceBox face{0, 0, 400, 300};
  const std::vector<FaceItem> before = {Item(0, {300, 10, 340, 34}), Item(1, {20, 40, 100, 80}), Item(2, {20, 100, 100, 140})};
  auto with = [&](size_t i, FaceItem item) {
    std::vector<FaceItem> after = before;
    after[i] = std::move(item);
    return after;
  };
  const struct {
    const char* what;
    std::vector<FaceItem> after;
    std::optional<std::vector<FaceBox>> areas;
  } cases[] = {
      {"nothing drawn differs", before, std::vector<FaceBox>{}},
      {"a move by a pixel: old and new box as one", with(1, Item(1, {21, 40, 101, 80})),
       std::vector<FaceBox>{{20, 40, 101, 80}}},
      {"a move away: both boxes", with(1, Item(1, {200, 200, 280, 240})),
       std::vector<FaceBox>{{20, 40, 100, 80}, {200, 200, 280, 240}}},
      {"a move by more than its size: old and new box apart", with(1, Item(1, {30, 90, 110, 130})),
       std::vector<FaceBox>{{20, 40, 100, 80}, {30, 90, 110, 130}}},
      {"past the face's edge: cut to it", with(2, Item(2, {370, 280, 450, 320})),
       std::vector<FaceBox>{{20, 100, 100, 140}, {370, 280, 400, 300}}},
      {"a new picture in place", with(2, Item(2, {20, 100, 100, 140}, "other.bmp")),
       std::vector<FaceBox>{{20, 100, 100, 140}}},
      {"a button gone", {before[0], before[1]}, std::vector<FaceBox>{{20, 100, 100, 140}}},
      {"renumbered: each number's old and new box",
       {before[0], before[2], before[1]}, std::vector<FaceBox>{{20, 40, 100, 80}, {20, 100, 100, 140}}},
      {"most of the face: drawn whole", with(1, Item(1, {0, 0, 400, 200})), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangedAreas(before, c.after, face), c.areas) << c.what;
  // A picture redrawn in its file, the item itself as it was.
  EXPECT_EQ(ChangedAreas(before, before, face, {2}), (std::vector<FaceBox>{{20, 100, 100, 140}}));
}

std::string DecodeBase64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const size_t value = alphabet.find(c);
    if (value == std::string::npos) break;  // the padding
    bits = (bits << 6) | static_cast<unsigned>(value);
    if ((count += 6) >= 8) bytes.push_back(static_cast<char>((bits >> (count -= 8)) & 0xFF));
  }
  return bytes;
}

// Pixels 0x00RRGGBB, from a PNG as the page gets it (a data URL).
check::FacePicture Decode(const std::string& dataUrl) {
  const std::string prefix = "data:image/png;base64,";
  EXPECT_EQ(dataUrl.compare(0, prefix.size(), prefix), 0);
  const DecodedPicture decoded = DecodePng(DecodeBase64(dataUrl.substr(prefix.size())));
  check::FacePicture picture;
  if (!decoded.pixels) return picture;
  picture.width = decoded.pixels->width;
  picture.height = decoded.pixels->height;
  for (size_t i = 0; i + 3 < decoded.pixels->rgba.size(); i += 4) {
    const std::uint8_t* p = &decoded.pixels->rgba[i];
    picture.pixels.push_back((std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
  }
  return picture;
}

// The face as the page holds it: whole pictures, and tiles over the version they name.
struct PageFace {
  check::FacePicture picture;
  long long version = -1;

  void Take(const json& face, const std::function<json()>& askWhole) {
    if (face["shown"] != true) {
      version = face["version"];
      picture = {};
      return;
    }
    if (face.contains("image")) {
      picture = Decode(face["image"]);
    } else if (face.contains("tiles") && face["base"] == version) {
      for (const json& tile : face["tiles"]) {
        const check::FacePicture part = Decode(tile["image"]);
        const int x = tile["x"], y = tile["y"];
        ASSERT_EQ(part.width, tile["width"]);
        for (int row = 0; row < part.height; ++row) {
          std::copy_n(part.pixels.begin() + row * part.width, part.width,
                      picture.pixels.begin() + (y + row) * picture.width + x);
        }
      }
    } else if (face["version"] != version) {
      return Take(askWhole(), askWhole);
    }
    version = face["version"];
  }
};

class TiledFace : public ::testing::Test {
 protected:
  TiledFace()
      : fixture([](check::testing::TestDisc& disc) {
          using check::testing::ButtonPicture;
          using check::testing::Pixels;
          // Pictures of several sizes, each with see-through corners, and a second background.
          disc.WritePicture("pic/wide.bmp", ButtonPicture(120, 30, 0x30A0A0));
          disc.WritePicture("pic/small.bmp", ButtonPicture(24, 24, 0xA030A0));
          Pixels other(check::testing::TestDisc::kFaceWidth, check::testing::TestDisc::kFaceHeight, 0x202020);
          other.Fill(0, 0, 180, 100, 0x705020);
          disc.WritePicture("pic/bg2.bmp", other);
          disc.lines.back() = "ButtonY=60";  // overlapping button 1
          for (const char* line : {"", "[Button3]", "Buttonbmp1=pic\\small.bmp", "Buttonbmp2=pic\\wide.bmp", "ButtonX=330",
                                   "ButtonY=180", "", "[Button4]", "Buttonbmp1=pic\\wide.bmp", "ButtonX=200", "ButtonY=20"}) {
            disc.lines.push_back(line);
          }
          disc.lines[1] = "ButtonNum=4";
        }) {}

  json Face() { return fixture.State().body["face"]; }
  json WholeFace() { return AnswerOf(fixture.page->Get("/api/face")).body; }

  // The disc's text as the session holds it, drawn by a launcher window of its own; with the
  // pointer over `lit` when given.
  check::FacePicture Fresh(std::optional<int> lit = std::nullopt) {
    return fixture.designer->platform().Run([&] {
      const std::string bytes = fixture.designer->session()->document().Serialize();
      fixture.disc.WriteFile("fresh/Config.ini", bytes);
      const DiscLocation disc{DiscInFolder(check::host::DiscFolder(fixture.disc.root() + "/fresh")).configFile,
                              DiscInFolder(check::host::DiscFolder(fixture.disc.root())).programDirectory};
      const check::LauncherFace window(disc);
      check::FacePicture picture;
      if (lit) {
        EXPECT_EQ(window.CaptureButtonStates(*lit, &picture, nullptr), check::LauncherFace::StateCapture::kCaptured);
      } else {
        EXPECT_TRUE(window.CaptureNormal(&picture));
      }
      return picture;
    });
  }

  DesignerOnTestDisc fixture;
};

// Where two pictures differ, for the failure message.
std::string FirstDifference(const check::FacePicture& a, const check::FacePicture& b) {
  if (a.width != b.width || a.height != b.height) {
    return std::to_string(a.width) + " x " + std::to_string(a.height) + " against " + std::to_string(b.width) + " x " +
           std::to_string(b.height);
  }
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (a.pixels[i] != b.pixels[i]) {
      return "first at (" + std::to_string(i % a.width) + ", " + std::to_string(i / a.width) + ")";
    }
  }
  return "none";
}

TEST_F(TiledFace, TheComposedFaceIsTheWholeDrawingAfterEveryChange) {
  const char* const pictures[] = {"pic\\b1n.bmp", "pic\\b2h.bmp", "pic\\wide.bmp", "pic\\small.bmp", "pic\\missing.bmp", ""};
  PageFace page;
  page.Take(Face(), [&] { return WholeFace(); });
  int tiled = 0;
  for (const unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int step = 0; step < 40; ++step) {
      const json state = fixture.State().body;
      const int count = static_cast<int>(state["buttons"].size());
      const std::string button = "button" + std::to_string(pick(1, std::max(count, 1)));
      const std::string item = pick(0, 5) == 0 || count == 0 ? "exit" : button;
      json change;
      switch (pick(0, 9)) {
        case 0: case 1: case 2: {  // anywhere, past the edges too
          const int x = pick(-60, 380), y = pick(-40, 220);
          change = Move(item.c_str(), x, y, pick(0, 1) ? "drag" : nullptr);
          break;
        }
        case 3: {  // onto another item
          const json& other = count > 0 ? Button(state, pick(1, count)) : state["exit"];
          const int dx = pick(-10, 10), dy = pick(-10, 10);
          change = Move(item.c_str(), other["x"].get<int>() + dx, other["y"].get<int>() + dy);
          break;
        }
        case 4: change = Set(item.c_str(), pick(0, 1) ? "normal" : "hover", pictures[pick(0, 5)]); break;
        case 5: change = count < 8 ? json{{"op", "add"}, {"from", pick(1, std::max(count, 1))}} : json{{"op", "undo"}}; break;
        case 6: change = count > 0 ? json{{"op", "delete"}, {"item", button}} : json{{"op", "add"}}; break;
        case 7: change = {{"op", pick(0, 2) ? "undo" : "redo"}}; break;
        case 8:  // a picture redrawn on disk meanwhile, then a change that draws nothing
          if (pick(0, 1)) {
            const std::uint32_t colour = static_cast<std::uint32_t>(pick(0, 0xFFFFFE));
            fixture.disc.WritePicture("pic/small.bmp", check::testing::ButtonPicture(24, 24, colour));
          }
          change = Set(item.c_str(), "tooltip", "提示 " + std::to_string(step));
          break;
        default: {
          const int x = pick(0, 300), y = pick(0, 160);
          change = pick(0, 3) ? Move(item.c_str(), x, y)
                              : Set("main", "background", pick(0, 1) ? "pic\\bg2.bmp" : "pic\\bg.bmp");
        }
      }
      const Answer answer = fixture.Change(change);
      ASSERT_EQ(answer.status, 200) << change << answer.body;
      if (answer.body["face"].contains("tiles")) ++tiled;
      page.Take(answer.body["face"], [&] { return WholeFace(); });
      const check::FacePicture fresh = Fresh();
      ASSERT_TRUE(page.picture.pixels == fresh.pixels && page.picture.width == fresh.width)
          << "seed " << seed << ", step " << step << ", " << change << ": " << FirstDifference(page.picture, fresh);
    }
  }
  // Most changes here are local: the tiles, not the whole face, must have carried many of them.
  EXPECT_GT(tiled, 30);
}

TEST_F(TiledFace, AButtonLitIsTheWholeWindowsButtonLit) {
  // Over another button, and partly off the face, after the face was drawn in parts.
  ASSERT_EQ(fixture.Change(Move("button2", 60, 50)).status, 200);
  ASSERT_EQ(fixture.Change(Move("button3", 300, 185)).status, 200);
  for (const auto& [item, number] : {std::pair{"button1", 1}, {"button2", 2}, {"button3", 3}, {"exit", 0}}) {
    const Answer lit = AnswerOf(fixture.page->Get(std::string("/api/hover?item=") + item));
    ASSERT_EQ(lit.status, 200) << lit.body;
    const check::FacePicture shown = Decode(lit.body["image"]), fresh = Fresh(number);
    EXPECT_TRUE(shown.pixels == fresh.pixels) << item << ": " << FirstDifference(shown, fresh);
  }
}

}  // namespace
}  // namespace tallix::designer::testing
