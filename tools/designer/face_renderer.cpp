#include "face_renderer.h"

#include <time.h>
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "check_context.h"
#include "config_document.h"
#include "config_encoding.h"
#include "file_version.h"
#include "launcher_paths.h"
#include "host.h"
#include "partial_face.h"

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

FaceRenderer::~FaceRenderer() = default;

std::string FaceRenderer::BackgroundCopy(check::Findings& findings) {
  const check::Phrase gone = {"the background picture changed while the face was being drawn, and does not load now; "
                              "the face is drawn again at the next change",
                              "绘制界面时背景图片被改动，现在无法加载；下次更改时会重新绘制界面"};
  copyRewritten_ = false;
  const std::string native = MapWindowsPathToNative(ReadBackgroundPicturePathFrom(disc_));
  // A file the copy was made from, unchanged (and settled) since, is not read again.
  const std::optional<FileVersion> version = RegularFileVersion(native);
  const bool same = version && !lastCopy_.empty() && *version == lastCopyVersion_ &&
                    lastCopyVersion_.SettledBy(lastCopyRead_, kFileTimeSettle);
  std::string copy = same ? lastCopy_ : "";
  if (!same && version) {
    timespec readStart{};
    clock_gettime(CLOCK_REALTIME, &readStart);
    if (std::optional<RegularFileContent> picture = ReadRegularFile(native, kLargestPicture)) {
      std::string error;
      // Written again only when it changed, so that the loaders' cache knows the copy.
      if (lastCopy_.empty() || picture->bytes != lastCopyBytes_) {
        lastCopy_ = scratch_->WriteBeside("Background.bmp", picture->bytes, &error);
        lastCopyBytes_ = lastCopy_.empty() ? std::string() : std::move(picture->bytes);
        copyRewritten_ = true;
        backgroundOf_.clear();
      }
      lastCopyVersion_ = picture->version;
      lastCopyRead_ = readStart;
      copy = lastCopy_;
    }
  }
  // The copy is private: once it loaded, it loads again until it is written anew.
  if (copy.empty() || ((copyRewritten_ || copy != loadedCopy_) && !LoadsAsBackground(copy))) {
    loadedCopy_.clear();
    findings.Error(0, "face-background-changed", gone);
    return "";
  }
  loadedCopy_ = copy;
  return copy;
}

DiscLocation FaceRenderer::FaceDisc(const std::string& configBytes, const std::string& copy) {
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

namespace {

// A window's rectangle as the view has it: one without area is only that.
bool SameBox(const RECT& rect, const FaceBox& box) {
  const FaceBox window{rect.left, rect.top, rect.right, rect.bottom};
  return box.Empty() ? window.Empty() : window == box;
}

bool SamePixels(const check::FacePicture& face, const FaceBox& area, const check::FacePicture& part) {
  for (int y = 0; y < area.Height(); ++y) {
    const std::uint32_t* row = face.pixels.data() + static_cast<size_t>(area.top + y) * face.width + area.left;
    if (!std::equal(row, row + area.Width(), part.pixels.data() + static_cast<size_t>(y) * part.width)) return false;
  }
  return true;
}

void Paste(check::FacePicture& face, const FaceBox& area, const check::FacePicture& part, int fromX, int fromY) {
  for (int y = 0; y < area.Height(); ++y) {
    const std::uint32_t* from = part.pixels.data() + static_cast<size_t>(fromY + y) * part.width + fromX;
    std::copy(from, from + area.Width(), face.pixels.data() + static_cast<size_t>(area.top + y) * face.width + area.left);
  }
}

std::vector<const FaceItem*> Everything(const std::vector<FaceItem>& items) {
  std::vector<const FaceItem*> all;
  all.reserve(items.size());
  for (const FaceItem& item : items) all.push_back(&item);
  return all;
}

std::optional<FileVersion> VersionOf(const std::string& joined) {
  return RegularFileVersion(MapWindowsPathToNative(joined));
}

}  // namespace

bool FaceRenderer::PicturesUnchanged(const std::vector<const FaceItem*>& items) const {
  for (const FaceItem* item : items) {
    for (const std::string* path : {&item->normalPicture, &item->hoverPicture}) {
      const auto drawn = pictureVersions_.find(*path);
      if (drawn != pictureVersions_.end() && drawn->second != VersionOf(*path)) return false;
    }
  }
  return true;
}

void FaceRenderer::NotePictures(const std::vector<const FaceItem*>& items) {
  for (const FaceItem* item : items) {
    for (const std::string* path : {&item->normalPicture, &item->hoverPicture}) pictureVersions_[*path] = VersionOf(*path);
  }
}

bool FaceRenderer::DrawWhole(const std::string& configBytes, const std::string& copy, Rendition& rendition) {
  check::FacePicture picture;
  {
    const check::LauncherFace window(FaceDisc(configBytes, copy));
    if (!window.made() || !window.CaptureNormal(&picture)) {
      rendition.report.findings.Error(0, "face-not-drawn",
                                      {"the launcher's window was made, but its face could not be read back",
                                       "已创建启动器窗口，但无法读取其界面"});
      return false;
    }
    // Parts are drawn apart only while every window lies where the checker placed it.
    itemsKnown_ = true;
    for (const FaceItem& item : items_) {
      RECT rect{};
      if (!window.ButtonRect(item.number, &rect) || !SameBox(rect, item.box)) {
        itemsKnown_ = false;
        break;
      }
    }
  }
  pictureVersions_.clear();
  NotePictures(Everything(items_));
  if (!hasFace_ || picture.width != face_.width || picture.height != face_.height || picture.pixels != face_.pixels) {
    face_ = std::move(picture);
    ++faceVersion_;
  }
  hasFace_ = true;
  return true;
}

bool FaceRenderer::DrawAreas(const std::vector<FaceBox>& areas, Rendition& rendition) {
  const std::vector<const FaceItem*> over = ItemsOver(items_, areas);
  if (areas.empty()) return true;
  // Past half of a large face's buttons one window of them all costs less.
  if (over.size() > 16 && over.size() * 2 > items_.size()) return false;
  const check::FacePicture* background = Background();
  if (background == nullptr) return false;
  FaceBox frame;
  for (const FaceBox& area : areas) frame = frame.Union(area);
  const std::unique_ptr<PartialFace> partial = OpenPartial(*background, frame, over);
  if (partial == nullptr) return false;
  std::vector<std::pair<FaceBox, check::FacePicture>> drawn;
  for (const FaceBox& area : areas) {
    check::FacePicture part;
    if (!partial->Capture(area, &part)) return false;
    if (!SamePixels(face_, area, part)) drawn.emplace_back(area, std::move(part));
  }
  NotePictures(over);
  if (drawn.empty()) return true;
  rendition.tilesBase = faceVersion_;
  for (auto& [area, part] : drawn) {
    Paste(face_, area, part, 0, 0);
    rendition.tiles.push_back(FaceTile{area.left, area.top, area.Width(), area.Height(), FacePng(part)});
  }
  ++faceVersion_;
  return true;
}

Rendition FaceRenderer::Render(const std::string& configBytes) {
  // The check and the window look up the same thousands of paths: each is looked for once.
  const PathLookupMemo lookups;
  Rendition rendition;
  rendition.report = check::CheckDisc(disc_, &checkMemo_);
  // The check read the text just written from `configBytes`: its lines are theirs.
  rendition.lines = std::move(rendition.report.lines);
  const long long versionBefore = faceVersion_;
  auto done = [&](bool hasFace) {
    if (!hasFace && hasFace_) ++faceVersion_;
    hasFace_ = hasFace;
    if (!hasFace) itemsKnown_ = false;
    rendition.hasFace = hasFace;
    rendition.faceVersion = faceVersion_;
    rendition.faceRedrawn = faceVersion_ != versionBefore;
    if (!hasFace) rendition.tiles.clear();
    return std::move(rendition);
  };
  // Only a window that opens may be made: the launcher ends the process when its background
  // does not load.
  if (!rendition.report.windowOpens) return done(false);
  const std::string copy = BackgroundCopy(rendition.report.findings);
  if (copy.empty()) return done(false);

  std::vector<FaceItem> items = FaceItems(rendition.report.config, rendition.report.buttons);
  const std::string background = RelativeToDisc(disc_.programDirectory, copy);
  const FaceBox face{0, 0, rendition.report.faceWidth, rendition.report.faceHeight};
  // Parts are drawn over the face as it was only while it stands on the same background.
  const bool comparable = hasFace_ && itemsKnown_ && !copyRewritten_ && !background.empty() && background == background_ &&
                          face.Width() == face_.width && face.Height() == face_.height;
  if (comparable) {
    // A picture whose file changed on disk (redrawn in place) is drawn again where it stands;
    // the check has just looked at every one, so this costs no second look.
    std::vector<size_t> repainted;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!PicturesUnchanged({&items[i]})) repainted.push_back(i);
    }
    if (const std::optional<std::vector<FaceBox>> areas = ChangedAreas(items_, items, face, repainted)) {
      std::vector<FaceItem> before = std::exchange(items_, std::move(items));
      if (DrawAreas(*areas, rendition)) {
        config_ = configBytes;
        return done(true);
      }
      items = std::exchange(items_, std::move(before));
      rendition.tiles.clear();
      rendition.tilesBase = -1;
    }
  }
  items_ = std::move(items);
  background_ = background;
  config_ = configBytes;
  return done(DrawWhole(configBytes, copy, rendition));
}

std::unique_ptr<PartialFace> FaceRenderer::OpenPartial(const check::FacePicture& background, const FaceBox& frame,
                                                      const std::vector<const FaceItem*>& items) {
  if (std::unique_ptr<PartialFace> partial = PartialFace::Open(disc_.programDirectory, background, frame, items, scratch_)) {
    return partial;
  }
  // A button without its hover picture keeps edges the launcher fixed in the face, (426, 43):
  // moved with the frame it would change its size, so the frame starts at the face's corner.
  if (frame.left == 0 && frame.top == 0) return nullptr;
  return PartialFace::Open(disc_.programDirectory, background, FaceBox{0, 0, frame.right, frame.bottom}, items, scratch_);
}

const check::FacePicture* FaceRenderer::Background() {
  if (backgroundOf_ != lastCopy_) {
    backgroundOf_.clear();
    if (lastCopy_.empty() || !PartialFace::LoadPicture(lastCopy_, &backgroundPicture_)) return nullptr;
    backgroundOf_ = lastCopy_;
  }
  return &backgroundPicture_;
}

const std::string& FaceRenderer::WholePng() const {
  static const std::string none;
  if (!hasFace_) return none;
  if (pngVersion_ != faceVersion_) {
    png_ = FacePng(face_);
    pngVersion_ = faceVersion_;
  }
  return png_;
}

FaceRenderer::Lit FaceRenderer::Light(int button, std::string* png, bool pressed) {
  if (!hasFace_) return Lit::kNoFace;
  const auto item = std::find_if(items_.begin(), items_.end(), [&](const FaceItem& i) { return i.number == button; });
  if (item == items_.end()) return Lit::kUnreachable;
  check::FacePicture hovered, held;
  if (!itemsKnown_ || background_.empty()) {
    // Where the view does not hold, the whole window shows the button lit.
    const check::LauncherFace window(FaceDisc(config_, lastCopy_));
    switch (window.CaptureButtonStates(button, &hovered, pressed ? &held : nullptr)) {
      case check::LauncherFace::StateCapture::kUnreachable: return Lit::kUnreachable;
      case check::LauncherFace::StateCapture::kFailed: return Lit::kFailed;
      case check::LauncherFace::StateCapture::kCaptured: break;
    }
    *png = FacePng(pressed ? held : hovered);
    return png->empty() ? Lit::kFailed : Lit::kLit;
  }
  const FaceBox lit = item->box.Intersect(FaceBox{0, 0, face_.width, face_.height});
  if (lit.Empty()) return Lit::kUnreachable;
  const check::FacePicture* background = Background();
  const std::unique_ptr<PartialFace> partial =
      background == nullptr ? nullptr : OpenPartial(*background, lit, ItemsOver(items_, {lit}));
  if (partial == nullptr) return Lit::kFailed;
  switch (partial->CaptureLit(button, &hovered, pressed ? &held : nullptr)) {
    case check::LauncherFace::StateCapture::kUnreachable: return Lit::kUnreachable;
    case check::LauncherFace::StateCapture::kFailed: return Lit::kFailed;
    case check::LauncherFace::StateCapture::kCaptured: break;
  }
  // Held down, the button draws its picture lower within its own area: the same tile.
  const check::FacePicture& shown = pressed ? held : hovered;
  check::FacePicture whole = face_;
  const FaceBox frame = partial->frame();
  if (shown.width != frame.Width() || shown.height != frame.Height()) return Lit::kFailed;
  Paste(whole, lit, shown, lit.left - frame.left, lit.top - frame.top);
  *png = FacePng(whole);
  return png->empty() ? Lit::kFailed : Lit::kLit;
}

}  // namespace tallix::designer
