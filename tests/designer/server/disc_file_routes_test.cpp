// The pickers' routes: the disc's pictures with their sizes and thumbnails, whatever bytes a
// picture file holds, and files brought into the disc from elsewhere, written whole under the
// name asked about, never over a file unasked and never out of the disc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "added_name.h"
#include "answer_language.h"
#include "designer_test_disc.h"
#include "disc_file_routes.h"
#include "picture_thumbnail.h"

namespace tallix::designer::testing {
namespace {

namespace fs = std::filesystem;

Answer Add(const DesignerOnTestDisc& fixture, const std::string& name, const std::string& bytes, bool replace = false,
           const httplib::Headers& headers = {}) {
  const std::string path = "/api/add?name=" + httplib::detail::encode_query_param(name) + (replace ? "&replace=1" : "");
  return AnswerOf(fixture.page->Post(path, headers, bytes, "application/octet-stream"));
}

Answer Ask(const DesignerOnTestDisc& fixture, const std::string& name, const httplib::Headers& headers = {}) {
  return AnswerOf(fixture.page->Get("/api/added?name=" + httplib::detail::encode_query_param(name), headers));
}

// The files of a folder whose names begin with what a temporary file of an addition begins with.
int LeftOver(const std::string& folder) {
  int count = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(".tallix-add-", 0) == 0) ++count;
  }
  return count;
}

TEST(DiscFileRoutes, PicturesAreListedWithTheirSizesAndGivenAsSmallPngsOrAPlaceholder) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) {
    disc.WriteFile("pic/broken.bmp", "BM this is no bitmap");
  });
  const Answer listed = AnswerOf(fixture.page->Get("/api/pictures"));
  ASSERT_EQ(listed.status, 200) << listed.body;
  json background, broken;
  for (const json& p : listed.body["pictures"]) {
    if (p["file"] == "pic\\bg.bmp") background = p;
    if (p["file"] == "pic\\broken.bmp") broken = p;
  }
  ASSERT_TRUE(background.is_object()) << listed.body;
  EXPECT_EQ(background["width"], 360);
  EXPECT_EQ(background["height"], 200);
  ASSERT_TRUE(broken.is_object()) << listed.body;
  EXPECT_EQ(broken["width"], 0);

  const struct {
    const char* file;
    const char* loads;
  } cases[] = {{"pic\\bg.bmp", "yes"}, {"PIC\\BG.BMP", "yes"}, {"pic\\broken.bmp", "no"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const httplib::Result got = fixture.page->Get("/api/thumbnail?file=" + httplib::detail::encode_query_param(c.file));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(got->get_header_value("X-Picture-Loads"), c.loads);
    ASSERT_GE(got->body.size(), 24u);
    EXPECT_EQ(got->body.substr(1, 3), "PNG");
    // Width and height of the PNG's header: scaled to fit 64, the background's 360 x 200 to 64 x 35.
    auto be32 = [&](size_t at) {
      const auto* b = reinterpret_cast<const unsigned char*>(got->body.data() + at);
      return (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    };
    EXPECT_LE(be32(16), kThumbnailSide);
    EXPECT_LE(be32(20), kThumbnailSide);
    if (std::string(c.loads) == "yes") {
      EXPECT_EQ(be32(16), 64);
      EXPECT_EQ(be32(20), 35);
    }
  }
  EXPECT_EQ(AnswerOf(fixture.page->Get("/api/thumbnail?file=pic%5Cnone.bmp")).status, 404);

  // A picture changed on the disc is a new version: its thumbnail is made again, not the kept one.
  const std::string before = fixture.page->Get("/api/thumbnail?file=pic%5Cb1n.bmp")->body;
  fixture.disc.WriteFile("pic/b1n.bmp", ReadFile(fixture.disc.root() + "/pic/bg.bmp"));
  const std::string after = fixture.page->Get("/api/thumbnail?file=pic%5Cb1n.bmp")->body;
  EXPECT_NE(before, after);
  EXPECT_EQ(after, fixture.page->Get("/api/thumbnail?file=pic%5Cbg.bmp")->body);
}

TEST(DiscFileRoutes, AnAddedFileIsWrittenWholeUnderTheNameAskedAboutAndReplacedOnlyWhenAsked) {
  DesignerOnTestDisc fixture;
  const std::string root = fixture.disc.root();

  // Asked first: what the target will be, in the disc's own spelling of its folder.
  Answer asked = Ask(fixture, "Setup/Install.exe");
  ASSERT_EQ(asked.status, 200) << asked.body;
  EXPECT_EQ(asked.body["value"], "setup\\Install.exe");
  EXPECT_EQ(asked.body["exists"], false);
  EXPECT_FALSE(fs::exists(root + "/Setup"));

  // Larger than any other route takes, and arriving in many pieces.
  const std::string program = "MZ" + std::string((std::size_t{70} << 20) + 13, 'x');
  Answer added = Add(fixture, "Setup/Install.exe", program);
  ASSERT_EQ(added.status, 200) << added.body;
  EXPECT_EQ(added.body["value"], "setup\\Install.exe");
  EXPECT_EQ(ReadFile(root + "/setup/Install.exe"), program);
  EXPECT_EQ(LeftOver(root), 0);

  // A folder comes as its files, its folders made on the way.
  ASSERT_EQ(Add(fixture, "manuals/en/guide.txt", "guide\n").status, 200);
  ASSERT_EQ(Add(fixture, "manuals/说明.txt", "说明\n").status, 200);
  EXPECT_EQ(ReadFile(root + "/manuals/en/guide.txt"), "guide\n");
  EXPECT_EQ(ReadFile(root + "/manuals/说明.txt"), "说明\n");

  // Again under the same name, in other letters too: refused, the file as it was, until the
  // author says to replace it.
  asked = Ask(fixture, "SETUP/install.EXE");
  EXPECT_EQ(asked.body["exists"], true);
  EXPECT_EQ(asked.body["value"], "setup\\Install.exe");
  const Answer refused = Add(fixture, "SETUP/install.EXE", "MZ new");
  EXPECT_EQ(refused.status, 409) << refused.body;
  EXPECT_EQ(refused.body["exists"], true);
  EXPECT_EQ(ReadFile(root + "/setup/Install.exe"), program);
  ASSERT_EQ(Add(fixture, "SETUP/install.EXE", "MZ new", true).status, 200);
  EXPECT_EQ(ReadFile(root + "/setup/Install.exe"), "MZ new");
  EXPECT_FALSE(fs::exists(root + "/setup/install.EXE"));
  EXPECT_EQ(LeftOver(root), 0);

  // The page's language: refusals in Chinese when it asks in Chinese.
  const Answer chinese = Add(fixture, "setup/Install.exe", "MZ", false, {{"Accept-Language", "zh-CN,zh;q=0.9,en;q=0.8"}});
  EXPECT_EQ(chinese.status, 409);
  EXPECT_NE(chinese.body["error"].get<std::string>().find("光盘上已经有"), std::string::npos) << chinese.body;
}

TEST(DiscFileRoutes, WhereAnAddedFileWouldBeAFolderOrALinkNothingIsWritten) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) {
    ASSERT_EQ(symlink("/tmp", (disc.root() + "/elsewhere").c_str()), 0);
    ASSERT_EQ(symlink("/etc/hostname", (disc.root() + "/docs/linked.txt").c_str()), 0);
  });
  const auto files = Snapshot(fixture.disc.root());
  for (const char* name : {"elsewhere/a.txt", "docs/linked.txt", "docs", "docs/readme.txt/inside.txt"}) {
    SCOPED_TRACE(name);
    const int expected = 422;
    EXPECT_EQ(Ask(fixture, name).status, expected);
    const Answer answer = Add(fixture, name, "x", true);
    EXPECT_EQ(answer.status, expected) << answer.body;
    EXPECT_FALSE(answer.body.value("error", "").empty());
    EXPECT_EQ(Snapshot(fixture.disc.root()), files);
  }
}

// What the designer says reaches the page in the page's language: refusals beside a field,
// the checker's findings, and the gate's default when the page names none.
TEST(DiscFileRoutes, TheDesignerAnswersInThePagesLanguage) {
  DesignerOnTestDisc fixture([](check::testing::TestDisc& disc) { disc.WriteFile("pic/b2h.bmp", "not a bitmap"); });
  const httplib::Headers chinese = {{"Accept-Language", "zh-CN,zh;q=0.9"}};
  const httplib::Headers english = {{"Accept-Language", "en-US,en;q=0.9"}};
  const struct {
    const char* name;
    json change;
    const char* zh;  // a piece of the Chinese refusal
    const char* en;  // and of the English one
  } cases[] = {
      {"a tooltip past 98 bytes", Set("button1", "tooltip", std::string(50, 'x') + std::string(25, 'y') + "说说说说说说说说说说说说说说说"),
       "字节", "bytes"},
      {"a target out of the disc", Set("button1", "target", "..\\setup.exe"), "光盘文件夹", "disc's folder"},
      {"a character code page 936 lacks", Set("exit", "tooltip", "\xF0\x9F\x98\x80"), "容纳不了", "cannot hold"},
      {"a coordinate that is no number", Set("button1", "x", "left"), "整数", "whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [headers, piece] : {std::pair{chinese, c.zh}, std::pair{english, c.en}}) {
      const Answer refused = AnswerOf(fixture.page->Post("/api/change", headers, c.change.dump(), "application/json"));
      EXPECT_EQ(refused.status, 422) << refused.body;
      EXPECT_NE(refused.body.value("error", "").find(piece), std::string::npos) << refused.body;
    }
  }
  // A picture refused at its import.
  for (const auto& [headers, piece] : {std::pair{chinese, "不是图片"}, std::pair{english, "not a picture"}}) {
    const Answer refused = AnswerOf(fixture.page->Post("/api/import?item=main&field=background&name=notes.png", headers,
                                                       "these are notes\n", "application/octet-stream"));
    EXPECT_EQ(refused.status, 422) << refused.body;
    EXPECT_NE(refused.body.value("error", "").find(piece), std::string::npos) << refused.body;
  }
  auto findingText = [&](const httplib::Headers& headers) {
    const json state = AnswerOf(fixture.page->Get("/api/state", headers)).body;
    for (const json& f : state["findings"]) {
      if (f["item"] == "button2") return f["text"].get<std::string>();
    }
    return std::string();
  };
  const std::string zh = findingText(chinese), en = findingText(english);
  EXPECT_NE(zh.find("不是 BMP 文件"), std::string::npos) << zh;  // as the checker says it
  EXPECT_NE(en.find("not a BMP"), std::string::npos) << en;
}

TEST(AddedName, RefusesWhatCannotBeAFileOfTheDiscOnBothSystems) {
  const struct {
    const char* name;
    const char* components;  // joined with '|'; nullptr: refused
  } cases[] = {
      {"setup/Setup.exe", "setup|Setup.exe"},
      {"docs\\manual.pdf", "docs|manual.pdf"},
      {"文档/说明.txt", "文档|说明.txt"},
      {"console.exe", "console.exe"},
      {"com10.txt", "com10.txt"},
      {"pic/config.ini", "pic|config.ini"},
      {"", nullptr},
      {"/etc/passwd", nullptr},
      {"\\setup.exe", nullptr},
      {"C:setup.exe", nullptr},
      {"a/../b.exe", nullptr},
      {"../b.exe", nullptr},
      {"a//b.exe", nullptr},
      {"a/", nullptr},
      {"NUL", nullptr},
      {"nul.txt", nullptr},
      {"Com1.exe", nullptr},
      {"lpt9", nullptr},
      {"aux .txt", nullptr},
      {"a<b.txt", nullptr},
      {"a|b.txt", nullptr},
      {"a?.txt", nullptr},
      {"tab\there.txt", nullptr},
      {"ends.", nullptr},
      {"ends ", nullptr},
      {"folder./a.txt", nullptr},
      {"Config.ini", nullptr},
      {"CONFIG.INI", nullptr},
      {"smile\xF0\x9F\x98\x80.txt", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AddedName read = ReadAddedName(c.name);
    if (c.components == nullptr) {
      EXPECT_TRUE(read.refusal.has_value());
      EXPECT_TRUE(read.components.empty());
      if (read.refusal) {
        EXPECT_FALSE(read.refusal->en.empty());
        EXPECT_FALSE(read.refusal->zh.empty());
      }
      continue;
    }
    ASSERT_FALSE(read.refusal.has_value()) << read.refusal->en;
    std::string joined;
    for (const std::string& part : read.components) joined += (joined.empty() ? "" : "|") + part;
    EXPECT_EQ(joined, c.components);
  }
  // The target a button names is a value the launcher reads: 98 bytes at most, a Chinese
  // character two of them.
  EXPECT_FALSE(ReadAddedName(std::string(94, 'a') + ".exe").refusal);
  EXPECT_TRUE(ReadAddedName(std::string(95, 'a') + ".exe").refusal);
  EXPECT_TRUE(ReadAddedName(std::string(93, 'a') + "文.exe").refusal);
}

TEST(AnswerLanguage, TheFirstLanguageTheDesignerSpeaksDecides) {
  const struct {
    const char* header;  // nullptr: none sent
    bool fallback;
    bool chinese;
  } cases[] = {
      {nullptr, true, true},
      {nullptr, false, false},
      {"zh-CN,zh;q=0.9,en;q=0.8", false, true},
      {"en-US,en;q=0.9,zh-CN;q=0.8", true, false},
      {"de-DE, zh-TW;q=0.5", false, true},
      {"ZH", false, true},
      {"fr, de", true, true},
      {"zh;q=0, en", true, false},
      {"", true, true},
      {",,;;", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header == nullptr ? "(none)" : c.header);
    const std::optional<std::string_view> header =
        c.header == nullptr ? std::nullopt : std::optional<std::string_view>(c.header);
    EXPECT_EQ(AnswersInChinese(header, c.fallback), c.chinese);
  }
}

}  // namespace
}  // namespace tallix::designer::testing
