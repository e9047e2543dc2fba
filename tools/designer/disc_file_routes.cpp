#include "disc_file_routes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <optional>

#include "added_name.h"
#include "answer_language.h"
#include "bounded_http_server.h"
#include "design_session.h"
#include "file_version.h"
#include "json_answers.h"
#include "launcher_paths.h"
#include "added_file.h"
#include "disc_paths.h"
#include "picture_thumbnail.h"
#include "platform_thread.h"
#include "request_gate.h"
#include "text_codec.h"

namespace tallix::designer {
namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

// A picture larger than this is a placeholder in its picker: reading it whole for 64 pixels is
// not worth it. Well past a full-screen background of 1920 x 1080 at 32 bits.
constexpr std::size_t kThumbnailSourceCap = std::size_t{64} << 20;
// Thumbnails kept before the cache starts again: a few pickers' worth of a large disc.
constexpr std::size_t kThumbnailsKept = 4096;
// How slowly an added file may arrive, at the least, once the page is known to be sending it.
constexpr std::size_t kSlowestBytesPerSecond = std::size_t{2} << 20;

std::string VersionText(const FileVersion& v) {
  return std::to_string(v.device) + "-" + std::to_string(v.inode) + "-" + std::to_string(v.size) + "-" +
         std::to_string(v.modified.tv_sec) + "." + std::to_string(v.modified.tv_nsec) + "-" +
         std::to_string(v.changed.tv_sec) + "." + std::to_string(v.changed.tv_nsec);
}

// The size a BMP's header says, without decoding it; 0 x 0 when the header is no bitmap's.
void HeaderSize(const std::string& head, int* width, int* height) {
  *width = *height = 0;
  if (head.size() < 26 || head.compare(0, 2, "BM") != 0) return;
  const auto* b = reinterpret_cast<const unsigned char*>(head.data());
  auto le32 = [b](size_t at) { return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24)); };
  auto le16 = [b](size_t at) { return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8)); };
  const bool core = le32(14) == 12;
  const std::int64_t w = core ? le16(18) : le32(18);
  const std::int64_t h = core ? le16(20) : le32(22);
  if (w <= 0 || h == 0) return;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h < 0 ? -h : h);
}

// The disc-relative Windows path of a real path inside `disc`.
std::string DiscValue(const std::string& disc, const std::string& folder, const std::string& name) {
  std::string value = folder.size() > disc.size() ? folder.substr(disc.size() + 1) + "/" : "";
  value += name;
  std::replace(value.begin(), value.end(), '/', '\\');
  return value;
}

void Refuse(Response& response, int status, const check::Phrase& why, bool chinese, json more = json::object()) {
  more["error"] = TextOf(why, chinese);
  SendJson(response, status, more);
}

}  // namespace

DiscFileRoutes::DiscFileRoutes(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese)
    : platform_(platform), session_(session), chinese_(chinese) {}

DiscFileRoutes::Disc DiscFileRoutes::CurrentDisc() const {
  return platform_.Run([this] {
    return session_ == nullptr ? Disc{} : Disc{session_->disc().native(), session_->disc().windows()};
  });
}

void DiscFileRoutes::AddTo(httplib::Server& server) {
  const check::Phrase noDisc{"no disc is open", "没有打开的光盘"};

  // The disc's pictures with the size each says it has, and a version that changes with the
  // file, which the page gives back when it asks for the thumbnail.
  server.Get("/api/pictures", [this, noDisc](const Request& request, Response& response) {
    const bool zh = AnswersInChinese(request, chinese_);
    struct Listed {
      bool open = false;
      std::vector<std::string> files;
      Disc disc;
    };
    const Listed listed = platform_.Run([this] {
      if (session_ == nullptr) return Listed{};
      return Listed{true, session_->disc().ListFiles(true), {session_->disc().native(), session_->disc().windows()}};
    });
    if (!listed.open) return Refuse(response, 409, noDisc, zh);
    json pictures = json::array();
    for (const std::string& file : listed.files) {
      const std::string native = MapWindowsPathToNative(listed.disc.windows + check::Utf8ToCp936(file));
      const std::optional<RegularFileContent> head = ReadRegularFileHead(native, 26);
      if (!head) continue;
      int width = 0, height = 0;
      HeaderSize(head->bytes, &width, &height);
      pictures.push_back({{"file", file}, {"width", width}, {"height", height}, {"version", VersionText(head->version)}});
    }
    SendJson(response, 200, {{"pictures", pictures}});
  });

  // One picture of the disc as a small PNG; a file that does not load as a bitmap is the
  // placeholder, said in X-Picture-Loads.
  server.Get("/api/thumbnail", [this, noDisc](const Request& request, Response& response) {
    const bool zh = AnswersInChinese(request, chinese_);
    const std::string file = request.get_param_value("file");
    struct Found {
      bool open = false;
      std::optional<check::Phrase> refusal;
      std::string native;
    };
    const Found found = platform_.Run([&] {
      if (session_ == nullptr) return Found{};
      if (file.empty()) return Found{true, check::Phrase{"\"file\" names a picture of the disc", "“file”应指明光盘上的一张图片"}, {}};
      if (std::optional<check::Phrase> why = session_->disc().RefusePath(file)) return Found{true, why, {}};
      return Found{true, std::nullopt,
                   MapWindowsPathToNative(session_->disc().windows() + check::Utf8ToCp936(file))};
    });
    if (!found.open) return Refuse(response, 409, noDisc, zh);
    if (found.refusal) return Refuse(response, 400, *found.refusal, zh);
    const std::optional<FileVersion> version = RegularFileVersion(found.native);
    if (!version) return Refuse(response, 404, {"there is no such picture on the disc", "光盘上没有这张图片"}, zh);
    const std::string versionText = VersionText(*version);
    std::string png;
    bool loads = true;
    {
      std::lock_guard lock(cacheMutex_);
      const auto cached = thumbnails_.find(found.native);
      if (cached != thumbnails_.end() && cached->second.version == versionText) png = cached->second.png;
    }
    if (png.empty()) {
      const std::optional<RegularFileContent> content = ReadRegularFile(found.native, kThumbnailSourceCap);
      PictureThumbnail thumbnail = content ? ThumbnailOf(content->bytes) : PlaceholderThumbnail();
      png = std::move(thumbnail.png);
      loads = thumbnail.loads;
      // Only a thumbnail of the version read is kept: the file may have changed since it was looked at.
      if (content && VersionText(content->version) == versionText && thumbnail.loads) {
        std::lock_guard lock(cacheMutex_);
        if (thumbnails_.size() >= kThumbnailsKept) thumbnails_.clear();
        thumbnails_[found.native] = {versionText, png};
      }
    }
    if (png.empty()) return SendError(response, 500, "the thumbnail could not be made");
    response.set_header("X-Picture-Loads", loads ? "yes" : "no");
    response.set_content(png, "image/png");
  });

  // What a file added under `name` becomes, asked before it is sent: the value a button's
  // target takes (in the disc's own spelling of its folders) and whether a file of that name
  // is there already, which is replaced only when the author says so.
  server.Get("/api/added", [this, noDisc](const Request& request, Response& response) {
    const bool zh = AnswersInChinese(request, chinese_);
    const AddedName name = ReadAddedName(request.get_param_value("name"));
    if (name.refusal) return Refuse(response, 422, *name.refusal, zh);
    const Disc disc = CurrentDisc();
    if (disc.native.empty()) return Refuse(response, 409, noDisc, zh);
    const AddedPlace place = PlaceOfAddedFile(disc.native, name.components, false);
    if (place.refusal) return Refuse(response, 422, *place.refusal, zh);
    SendJson(response, 200, {{"value", DiscValue(disc.native, place.folder, place.name)}, {"exists", place.exists}});
  });

  // The file itself, as the body, written as it arrives into a temporary file beside its name
  // and renamed there once it is whole. `replace=1`: the author agreed to replace the file of
  // that name. Refused before a byte is written: names that lead out of the disc or through a
  // link, reserved names, and a file of the name without `replace`.
  server.Post(std::string(kAddPath), [this, noDisc](const Request& request, Response& response,
                                                    const httplib::ContentReader& read) {
    const bool zh = AnswersInChinese(request, chinese_);
    // What the refused request still sends is not read.
    auto refuse = [&](int status, const check::Phrase& why, json more = json::object()) {
      response.set_header("Connection", "close");
      Refuse(response, status, why, zh, std::move(more));
    };
    const AddedName name = ReadAddedName(request.get_param_value("name"));
    if (name.refusal) return refuse(422, *name.refusal);
    const bool replace = request.get_param_value("replace") == "1";
    const Disc disc = CurrentDisc();
    if (disc.native.empty()) return refuse(409, noDisc);
    const AddedPlace looked = PlaceOfAddedFile(disc.native, name.components, false);
    if (looked.refusal) return refuse(422, *looked.refusal);
    const std::string value = DiscValue(disc.native, looked.folder, looked.name);
    if (looked.exists && !replace) {
      return refuse(409, check::Compose({"{0} is on the disc already: replace it, or give another name",
                                         "光盘上已经有 {0}：替换它，或换一个名字"},
                                        {check::Same(value)}),
                    {{"exists", true}, {"value", value}});
    }
    const AddedPlace place = PlaceOfAddedFile(disc.native, name.components, true);
    if (place.refusal) return refuse(422, *place.refusal);
    const std::optional<std::size_t> length = PlainLength(request.get_header_value("Content-Length"));
    if (!length) return refuse(411, {"send the file with its Content-Length", "请带上文件的 Content-Length 发送"});
    // The gate has let the page in: a large file may take longer than any other request.
    BoundedHttpServer::AllowTimeForBody(std::chrono::seconds(10 + *length / kSlowestBytesPerSecond));
    AddedFile file(place);
    read([&file](const char* data, std::size_t size) { return file.Write(std::string_view(data, size)); });
    if (!file.failed() && file.written() != *length) {
      return refuse(400, {"the file did not arrive whole: nothing was written", "文件没有完整送到：什么也没有写入"});
    }
    if (const std::optional<check::Phrase> why = file.Place(replace)) return refuse(422, *why);
    SendJson(response, 200, {{"value", DiscValue(disc.native, place.folder, place.name)}, {"bytes", file.written()}});
  });
}

}  // namespace tallix::designer
