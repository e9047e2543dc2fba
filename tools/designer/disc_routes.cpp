#include "disc_routes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "answer_language.h"
#include "config_lines.h"
#include "design_change.h"
#include "design_session.h"
#include "disc_file_routes.h"
#include "drawn_pictures.h"
#include "designer_server.h"
#include "disc_image.h"
#include "file_writing.h"
#include "json_answers.h"
#include "disc_paths.h"
#include "recent_discs.h"
#include "picture_import.h"
#include "platform_thread.h"
#include "starting_designs.h"

namespace tallix::designer {
namespace {

namespace fs = std::filesystem;
using httplib::Request;
using httplib::Response;
using nlohmann::json;

constexpr std::string_view kImportPath = "/api/import";
// Where the originals of composed pictures are kept: a folder of the disc that no launcher reads.
constexpr char kOriginalsFolder[] = "Designer";

// A route's answer, made on the platform thread and sent from the server's.
struct Outcome {
  int status = 200;
  json body;
};

// Changes not saved would go with the disc they belong to: another disc does not take its place
// while there are any.
std::optional<Outcome> UnsavedInTheWay(const std::unique_ptr<DesignSession>& session, const check::Phrase& next,
                                       bool chinese) {
  if (session == nullptr || !session->dirty()) return std::nullopt;
  const check::Phrase said = check::Compose(
      {"save this disc first, or undo its changes: the page then opens {0}", "请先保存这张光盘，或撤销它的修改：然后本页会打开{0}"}, {next});
  return Outcome{409, {{"error", TextOf(said, chinese)}}};
}

// The path as one word of a POSIX shell, for a command the author copies.
std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// A member of the object, or null when it has none.
json Member(const json& object, const char* name) {
  const auto found = object.find(name);
  return found == object.end() ? json() : *found;
}

const check::Phrase kNoDisc{"no disc is open", "没有打开的光盘"};

const std::string& RefusalIn(const SavedPicture& saved, bool chinese) {
  return chinese && !saved.refusalZh.empty() ? saved.refusalZh : saved.refusal;
}

bool IsPictureField(const ItemRef& item, std::string_view field) {
  // "logo": a picture placed on a background the designer draws.
  return item.kind == ItemRef::Kind::kMain ? field == "background" || field == "logo" : field == "normal" || field == "hover";
}


// A name the page gives for something made beside the disc: one plain name, never a path.
std::optional<check::Phrase> RefuseBesideName(const std::string& name) {
  if (name.empty()) return check::Phrase{"give a name", "请给出名字"};
  if (name.size() > 200) return check::Phrase{"that name is too long", "这个名字太长了"};
  if (name.front() == '.') return check::Phrase{"a name may not begin with a dot", "名字不能以点开头"};
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    return check::Phrase{"a name may not hold control characters", "名字里不能有控制字符"};
  }
  if (name.find_first_of("/\\:") != std::string::npos) {
    return check::Phrase{"give a name only, not a path: it is made beside the disc's folder",
                         "只给出名字，不要给路径：它会建在光盘文件夹旁边"};
  }
  return std::nullopt;
}

json ImageFindingsJson(const std::vector<ImageFinding>& findings, bool chinese) {
  json list = json::array();
  for (const ImageFinding& f : findings) {
    list.push_back({{"severity", f.severity == check::Severity::kError ? "error" : "warning"},
                    {"path", f.path},
                    {"line", f.line > 0 ? json(f.line) : json(nullptr)},
                    {"code", f.code},
                    {"text", TextOf(f.text, chinese)}});
  }
  return list;
}

}  // namespace

std::size_t BodyCapOf(std::string_view path, std::size_t jsonCap) {
  if (path == kImportPath) return kPictureBodyCap;
  if (path == kAddPath) return kAddedFileCap;
  return jsonCap;
}

DiscRoutes::DiscRoutes(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese)
    : platform_(platform), session_(session), chinese_(chinese) {}

json DiscRoutes::TakeSession(std::unique_ptr<DesignSession> opened, const std::string& shownFolder) {
  session_ = std::move(opened);
  const std::string& folder = session_->disc().native();
  RememberDisc(folder);
  // The terminal names the disc being designed, as it did at the start.
  std::printf("Tallix Designer: now designing %s\n", folder.c_str());
  std::fflush(stdout);
  return {{"folder", shownFolder.empty() ? folder : shownFolder}, {"disc", session_->disc().name()}};
}

DiscRoutes::~DiscRoutes() {
  cancelImage_ = true;
  if (imageThread_.joinable()) imageThread_.join();
}

void DiscRoutes::AddTo(httplib::Server& server) {
  // A picture from the author's machine, as the bytes of the body: the page never names a file
  // to read. It becomes a new file of the disc's picture folder and the field's value.
  server.Post(std::string(kImportPath), [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    if (request.body.size() > kPictureBodyCap) {
      return SendError(response, 413, check::Phrase{"the picture is too large to send", "图片太大，无法传送"}, chinese);
    }
    const std::string itemName = request.get_param_value("item");
    const std::string field = request.get_param_value("field");
    const std::optional<ItemRef> item = ItemRef::Parse(itemName);
    if (!item || !IsPictureField(*item, field)) {
      return SendError(response, 400, "\"item\" and \"field\" name a picture field (background, logo, normal, hover)");
    }
    const std::string uploadedName = request.get_param_value("name");
    const Outcome outcome = platform_.Run([&]() -> Outcome {
      if (session_ == nullptr) return {409, {{"error", TextOf(kNoDisc, chinese)}}};
      // Nothing may be written for a button that is not there, and the count comes from the
      // drawing, which an upload can be the first request to need.
      session_->EnsureShown();
      if (item->kind == ItemRef::Kind::kButton && item->number > session_->buttonCount()) {
        return {400, {{"error", TextOf({"there is no " + item->Name(), "没有" + item->ChineseName()}, chinese)}}};
      }
      // A logo is kept as it came and composed onto the drawn background, soft edges and all.
      if (field == "logo") {
        if (!DrawnPictures::HasRecipe(session_->document(), *item)) {
          return {422, {{"error", TextOf({"a picture is placed on a background the designer draws: draw one first (New background)",
                                        "图片只能放在设计器画的背景上：请先画一个（新建背景）"}, chinese)},
                        {"item", itemName}, {"field", field}}};
        }
        const fs::path originals = fs::path(session_->disc().native()) / kOriginalsFolder;
        const SavedPicture kept = SaveOriginal(originals, uploadedName, request.body);
        if (kept.fileName.empty()) return {422, {{"error", RefusalIn(kept, chinese)}, {"item", itemName}, {"field", field}}};
        const std::string original = std::string(kOriginalsFolder) + "\\" + kept.fileName;
        if (const std::optional<Refusal> refusal = session_->SetRecipe(*item, false, {{check::kDesignerLogo, original}})) {
          std::error_code ignored;
          fs::remove(originals / kept.fileName, ignored);
          return {422, {{"error", refusal->MessageIn(chinese)}, {"item", itemName}, {"field", field}}};
        }
        return {200, {{"value", session_->document().Get(check::kMainSet, check::kBackground).value_or("")}, {"original", original}}};
      }
      // A button's picture with soft edges is kept as it came and composed over the background
      // under the button, again whenever it moves: no pale fringe, and nothing to warn of.
      if (item->kind != ItemRef::Kind::kMain) {
        const PictureImport probe = ImportPicture(request.body);
        if (probe.picture && probe.picture->partlyTransparentPixels > 0) {
          const fs::path originals = fs::path(session_->disc().native()) / kOriginalsFolder;
          const SavedPicture kept = SaveOriginal(originals, uploadedName, request.body);
          if (kept.fileName.empty()) return {422, {{"error", RefusalIn(kept, chinese)}, {"item", itemName}, {"field", field}}};
          const std::string original = std::string(kOriginalsFolder) + "\\" + kept.fileName;
          if (const std::optional<Refusal> refusal = session_->ComposeOriginal(*item, field, original)) {
            std::error_code ignored;
            fs::remove(originals / kept.fileName, ignored);
            return {refusal->kind == Refusal::Kind::kUnacceptable ? 422 : 400,
                    {{"error", refusal->MessageIn(chinese)}, {"item", itemName}, {"field", field}}};
          }
          const FieldKey key = *FindField(*item, field);
          return {200, {{"value", session_->document().Get(item->Section(), key.key).value_or("")}, {"original", original}}};
        }
      }
      const std::string folderName = PictureFolderName(session_->disc().native());
      const fs::path folder = fs::path(session_->disc().native()) / folderName;
      const SavedPicture saved = SavePicture(folder, uploadedName, request.body);
      if (!saved.picture) {
        return {422, {{"error", RefusalIn(saved, chinese)}, {"item", itemName}, {"field", field}}};
      }
      const std::string value = folderName + "\\" + saved.fileName;
      DesignChange change;
      change.op = DesignChange::Op::kSet;
      change.item = *item;
      change.field = field;
      change.value = value;
      // Undo takes the field back but leaves the file: the author brought that picture and may
      // want it again, and a redo must find it where it was.
      if (const std::optional<Refusal> refusal = session_->Apply(change)) {
        std::error_code ignored;
        fs::remove(folder / saved.fileName, ignored);  // never named by the disc: nothing to keep
        return {refusal->kind == Refusal::Kind::kUnacceptable ? 422 : 400,
                {{"error", refusal->MessageIn(chinese)}, {"item", itemName}, {"field", field}}};
      }
      if (saved.picture->partlyTransparentPixels > 0) {
        const std::string count = std::to_string(saved.picture->partlyTransparentPixels);
        const FieldKey key = *FindField(*item, field);
        session_->NotePicture(*item, key.field, value,
                             check::Finding{check::Severity::kWarning, 0, "picture-pale-fringe",
                                            {value + ": " + count +
                                                 " partly transparent pixels were composed over white and show as a "
                                                 "pale fringe on the face; give the picture an opaque edge",
                                             value + "：" + count + " 个半透明像素已与白色合成，在界面上会显出浅色毛边；请让图片边缘不透明"}});
      }
      return {200, {{"value", value}}};
    });
    SendJson(response, outcome.status, outcome.body);
  });

  // A new disc in the author's folder of discs (~/Tallix), which the page then designs in place
  // of this one. The page gives its name only: nothing else of the machine is named.
  server.Post("/api/new", [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    const std::optional<json> body = ReadJsonObject(request, response);
    if (!body) return;
    const json name = Member(*body, "name");
    if (!name.is_string()) return SendError(response, 400, "\"name\" is the new disc folder's name");
    if (const std::optional<check::Phrase> why = RefuseBesideName(name.get<std::string>())) {
      return SendError(response, 422, TextOf(*why, chinese));
    }
    // A starting design by name, or none: a disc without pictures yet.
    const json design = Member(*body, "design");
    std::optional<std::string> designConfig;
    if (!design.is_null()) {
      if (design.is_string()) designConfig = StartingDesignConfig(design.get<std::string>());
      if (!designConfig) return SendError(response, 400, "\"design\" is one of the starting designs: dark, light, colour");
    }
    const Outcome outcome = platform_.Run([&]() -> Outcome {
      if (std::optional<Outcome> refused = UnsavedInTheWay(session_, {"the new one", "新光盘"}, chinese)) return *refused;
      std::string error;
      const std::optional<std::string> discs = NewDiscsFolder(&error);
      if (!discs) return {422, {{"error", error}}};
      const fs::path folder = fs::path(*discs) / name.get<std::string>();
      if (const std::optional<check::Phrase> refusal = NewDisc(folder, designConfig.value_or(""))) {
        return {422, {{"error", TextOf(*refusal, chinese)}}};
      }
      if (designConfig) {
        if (const std::optional<check::Phrase> refusal = MakeStartingTargets(folder)) return {422, {{"error", TextOf(*refusal, chinese)}}};
      }
      std::unique_ptr<DesignSession> opened = DesignSession::OpenFolder(folder.string(), &error);
      // The design's pictures are drawn and saved before the page sees it, so it opens whole.
      if (opened != nullptr && designConfig) {
        if (const std::optional<Refusal> refusal = opened->DrawAndSave()) error = refusal->MessageIn(chinese), opened.reset();
      }
      if (opened == nullptr) {
        // Made but not opened: the author can still open it on its own.
        const std::string run = "tallix-designer " + ShellWord(folder.string());
        return {500, {{"error", TextOf({"made " + folder.string() + " but cannot open it (" + error + "); to design it, run: " + run,
                                        "已建好 " + folder.string() + "，但无法打开（" + error + "）；要设计它，请运行：" + run},
                                       chinese)}}};
      }
      return {200, TakeSession(std::move(opened), folder.string())};
    });
    SendJson(response, outcome.status, outcome.body);
  });

  // A disc folder the author names (typed on the welcome page, a path of their machine): opening
  // it is the request, as on the command line.
  server.Post("/api/open", [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    const std::optional<json> body = ReadJsonObject(request, response);
    if (!body) return;
    const json path = Member(*body, "path");
    if (!path.is_string() || path.get<std::string>().empty()) return SendError(response, 400, "\"path\" is a disc folder");
    const Outcome outcome = platform_.Run([&]() -> Outcome {
      if (std::optional<Outcome> refused = UnsavedInTheWay(session_, {"the other one", "另一张光盘"}, chinese)) return *refused;
      std::string folder = path.get<std::string>();
      if (folder == "~" || folder.rfind("~/", 0) == 0) folder = HomeFolder() + folder.substr(1);
      std::string error;
      std::unique_ptr<DesignSession> opened = DesignSession::OpenFolder(folder, &error);
      if (opened == nullptr) return {422, {{"error", error}}};
      return {200, TakeSession(std::move(opened), "")};
    });
    SendJson(response, outcome.status, outcome.body);
  });

  // The real launcher on the disc as saved, in a window of its own: what is not saved is not in
  // it, and the answer says so.
  server.Post("/api/try", [this](const Request& request, Response& response) {
    if (!ReadJsonObject(request, response, true)) return;
    struct Disc {
      bool open = false;
      std::string folder;
      bool dirty = false;
    };
    const Disc disc = platform_.Run([this] {
      return session_ == nullptr ? Disc{} : Disc{true, session_->disc().native(), session_->dirty()};
    });
    if (!disc.open) return SendError(response, 409, kNoDisc, AnswersInChinese(request, chinese_));
    std::string error;
    const std::optional<pid_t> pid = trials_.Start(DefaultLaunchersFolder() / "tallix", disc.folder, &error);
    if (!pid) return SendError(response, 422, error);
    SendJson(response, 200, {{"pid", *pid}, {"unsaved", disc.dirty}});
  });

  // The image: checked first (what would break is said, and errors stop it), then written on a
  // thread of its own while the page asks how far it is.
  server.Post("/api/image", [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    const std::optional<json> body = ReadJsonObject(request, response);
    if (!body) return;
    const json name = Member(*body, "name");
    const json label = Member(*body, "label");
    if (!name.is_string() || !(label.is_null() || label.is_string())) {
      return SendError(response, 400, "\"name\" is the image file's name, \"label\" the volume label");
    }
    if (const std::optional<check::Phrase> why = RefuseBesideName(name.get<std::string>())) {
      return SendError(response, 422, TextOf(*why, chinese));
    }
    const check::Phrase busy{"an image is being written already", "已经在写入一个镜像"};
    ImageRequest asked;
    if (label.is_string() && !label.get<std::string>().empty()) asked.label = label.get<std::string>();
    {
      std::lock_guard lock(imageMutex_);
      if (image_.running) return SendError(response, 409, TextOf(busy, chinese));
    }
    struct Checked {
      bool dirty = false;
      std::vector<ImageFinding> findings;
    };
    const Checked checked = platform_.Run([&] {
      if (session_ == nullptr) return Checked{true, {}};
      asked.disc = session_->disc().native();
      // Beside the disc's folder: an image inside it would go onto the next image.
      asked.output = asked.disc.parent_path() / name.get<std::string>();
      // The image takes Config.ini as saved; the unsaved version would not be on it.
      if (session_->dirty()) return Checked{true, {}};
      return Checked{false, CheckImage(asked)};
    });
    if (checked.dirty) {
      return SendError(response, 409, TextOf({"save the disc first: the image holds Config.ini as saved",
                                              "请先保存光盘：镜像中放的是已保存的 Config.ini"}, chinese));
    }
    const bool blocked = std::any_of(checked.findings.begin(), checked.findings.end(),
                                     [](const ImageFinding& f) { return f.severity == check::Severity::kError; });
    json answer = {{"findings", ImageFindingsJson(checked.findings, chinese)}, {"output", asked.output.string()}};
    if (blocked) {
      answer["error"] = TextOf({"the image was not written: mend the errors first", "镜像没有写入：请先改正错误"}, chinese);
      return SendJson(response, 422, answer);
    }
    std::lock_guard lock(imageMutex_);
    if (image_.running) return SendError(response, 409, TextOf(busy, chinese));
    if (imageThread_.joinable()) imageThread_.join();  // the last one, finished
    image_ = ImageJob{true, false, false, 0, asked.output.string(), std::nullopt};
    cancelImage_ = false;
    asked.withChecker = false;
    imageThread_ = std::thread([this, asked] {
      ImageProgress progress;
      progress.cancel = &cancelImage_;
      progress.onPercent = [this](double percent) {
        std::lock_guard lock(imageMutex_);
        image_.percent = percent;
      };
      const ImageResult result = BuildDiscImage(asked, progress);
      std::lock_guard lock(imageMutex_);
      image_.running = false;
      image_.done = true;
      image_.written = result.written;
      if (result.written) {
        image_.percent = 100;
      } else {
        image_.failure = result.failure.value_or(check::Phrase{"the image was not written", "镜像没有写成"});
      }
    });
    SendJson(response, 202, answer);
  });

  server.Get("/api/image", [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    std::lock_guard lock(imageMutex_);
    SendJson(response, 200,
         {{"running", image_.running},
          {"percent", static_cast<int>(image_.percent)},
          {"done", image_.done},
          {"written", image_.written},
          {"output", image_.output},
          {"error", image_.failure ? json(TextOf(*image_.failure, chinese)) : json(nullptr)}});
  });
}

}  // namespace tallix::designer
