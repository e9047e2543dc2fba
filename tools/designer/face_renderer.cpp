#include "face_renderer.h"

#include <time.h>
#include <windows.h>

#include <vector>

#include "check_context.h"
#include "config_document.h"
#include "config_encoding.h"
#include "kernel/path_mapping.h"
#include "kernel/regular_file.h"
#include "host.h"

namespace tallix::designer {

std::string FacePng(const check::FacePicture& picture) {
  std::string png, error;
  if (!check::host::EncodePng(picture.width, picture.height, picture.pixels.data(), check::host::PngEffort::kFastest,
                              &png, &error)) {
    png.clear();
  }
  return png;
}

namespace {

std::vector<std::string> Components(const std::string& windowsPath) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = windowsPath.find('\\', start)) != std::string::npos; start = end + 1) {
    parts.push_back(windowsPath.substr(start, end - start));
  }
  if (start < windowsPath.size()) parts.push_back(windowsPath.substr(start));
  return parts;
}

// The copy's name as a value of BmpBackgroundPath: relative to the disc's folder, as the
// launcher joins it, climbing out of it to the scratch folder; "" when the two are on different
// drives or the value would not fit the launcher's lookup.
std::string RelativeToDisc(const std::string& discFolder, const std::string& copy) {
  const std::vector<std::string> disc = Components(discFolder), file = Components(copy);
  // The first is the drive ("" for a path from the root): shared, or there is no way across.
  if (disc.empty() || file.empty() || !win32::EqualsIgnoringAsciiCase(disc[0], file[0])) return "";
  size_t common = 1;
  while (common < disc.size() && common + 1 < file.size() && win32::EqualsIgnoringAsciiCase(disc[common], file[common])) {
    ++common;
  }
  std::string value;
  for (size_t i = common; i < disc.size(); ++i) value += "..\\";
  for (size_t i = common; i < file.size(); ++i) value += file[i] + (i + 1 < file.size() ? "\\" : "");
  return value.size() <= check::kLongestValue ? value : "";
}

// More than any picture the loader takes.
constexpr std::size_t kLargestPicture = std::size_t{1} << 28;

// Whether the launcher would size its window to the picture: it loads, and has an area.
bool LoadsAsBackground(const std::string& windowsPath) {
  const auto picture = static_cast<HBITMAP>(LoadImageA(nullptr, windowsPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (picture == nullptr) return false;
  BITMAP info{};
  const bool sized = GetObjectA(picture, sizeof info, &info) != 0 && info.bmWidth > 0 && info.bmHeight > 0;
  DeleteObject(picture);
  return sized;
}

}  // namespace

FaceRenderer::FaceRenderer(DiscLocation disc, ScratchConfig* scratch) : disc_(std::move(disc)), scratch_(scratch) {}

std::optional<DiscLocation> FaceRenderer::FaceDisc(const std::string& configBytes, check::Findings& findings) {
  const check::Phrase gone = {"the background picture changed while the face was being drawn, and does not load now; "
                              "the face is drawn again at the next change",
                              "绘制界面时背景图片被改动，现在无法加载；下次更改时会重新绘制界面"};
  const std::string native = win32::MapWindowsPathToNative(ReadBackgroundPicturePathFrom(disc_));
  // A file the copy was made from, unchanged (and settled) since, is not read again.
  const std::optional<win32::FileVersion> version = win32::RegularFileVersion(native);
  const bool same = version && !lastCopy_.empty() && *version == lastCopyVersion_ &&
                    lastCopyVersion_.SettledBy(lastCopyRead_, win32::kFileTimeSettle);
  std::string copy = same ? lastCopy_ : "";
  if (!same && version) {
    timespec readStart{};
    clock_gettime(CLOCK_REALTIME, &readStart);
    if (std::optional<win32::RegularFileContent> picture = win32::ReadRegularFile(native, kLargestPicture)) {
      std::string error;
      // Written again only when it changed, so that the loaders' cache knows the copy.
      if (lastCopy_.empty() || picture->bytes != lastCopyBytes_) {
        lastCopy_ = scratch_->WriteBeside("Background.bmp", picture->bytes, &error);
        lastCopyBytes_ = lastCopy_.empty() ? std::string() : std::move(picture->bytes);
      }
      lastCopyVersion_ = picture->version;
      lastCopyRead_ = readStart;
      copy = lastCopy_;
    }
  }
  if (copy.empty() || !LoadsAsBackground(copy)) {
    findings.Error(0, "face-background-changed", gone);
    return std::nullopt;
  }
  ConfigDocument document = ConfigDocument::Parse(configBytes);
  const std::string value = RelativeToDisc(disc_.programDirectory, copy);
  if (value.empty() || document.Set(check::kMainSet, check::kBackground, value)) {
    // No way to name the copy: the window reads the author's file, just checked.
    return disc_;
  }
  std::string error;
  const std::string config = scratch_->WriteBeside("Face.ini", document.Serialize(), &error);
  if (config.empty()) return disc_;
  return DiscLocation{config, disc_.programDirectory};
}

FaceRenderer::~FaceRenderer() = default;

Rendition FaceRenderer::Render(const std::string& configBytes) {
  // One launcher window at a time: the old one goes before the new one reads the file.
  face_.reset();
  // The check and the window look up the same thousands of paths: each is looked for once.
  const win32::PathLookupMemo lookups;
  Rendition rendition;
  check::Findings ignored;  // the check reports the encoding's findings itself
  rendition.lines = check::ConfigLines::Scan(check::CheckConfigEncoding(configBytes, ignored));
  rendition.report = check::CheckDisc(disc_);
  // Only a window that opens may be made: the launcher ends the process when its background
  // does not load.
  if (!rendition.report.windowOpens) return rendition;
  const std::optional<DiscLocation> faceDisc = FaceDisc(configBytes, rendition.report.findings);
  if (!faceDisc) return rendition;
  face_ = std::make_unique<check::LauncherFace>(*faceDisc);
  check::FacePicture picture;
  if (!face_->made() || !face_->CaptureNormal(&picture)) {
    face_.reset();
    rendition.report.findings.Error(0, "face-not-drawn", {"the launcher's window was made, but its face could not be read back",
                                                           "已创建启动器窗口，但无法读取其界面"});
    return rendition;
  }
  if (picture.width != lastFace_.width || picture.height != lastFace_.height || picture.pixels != lastFace_.pixels) {
    lastPng_ = FacePng(picture);
    lastFace_ = std::move(picture);
  }
  rendition.facePng = lastPng_;
  return rendition;
}

FaceRenderer::Lit FaceRenderer::Light(int button, std::string* png, bool pressed) const {
  if (face_ == nullptr) return Lit::kNoFace;
  check::FacePicture lit, held;
  switch (face_->CaptureButtonStates(button, &lit, pressed ? &held : nullptr)) {
    case check::LauncherFace::StateCapture::kUnreachable: return Lit::kUnreachable;
    case check::LauncherFace::StateCapture::kFailed: return Lit::kFailed;
    case check::LauncherFace::StateCapture::kCaptured: break;
  }
  *png = FacePng(pressed ? held : lit);
  return png->empty() ? Lit::kFailed : Lit::kLit;
}

}  // namespace tallix::designer
