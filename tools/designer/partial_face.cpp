#include "partial_face.h"

#include <climits>

#include <windows.h>

#include <cstdint>

#include "bitmap_file.h"
#include "check_context.h"
#include "launcher_paths.h"

namespace tallix::designer {
namespace {

// Where the exit button goes when it is not one of the items: its 70 x 30 place-holder far
// above and left of the face, where it covers nothing.
constexpr int kAway = INT_MIN / 2;

// A place moved by the frame's corner; past the launcher's range it cannot be carried (the
// read-back below then refuses the window).
long long Shifted(int at, int by) { return static_cast<long long>(at) - by; }

// The value the launcher read, as written after the disc's folder it joined it to.
std::string Written(const std::string& programDirectory, const std::string& joined) {
  return joined.compare(0, programDirectory.size(), programDirectory) == 0 ? joined.substr(programDirectory.size())
                                                                            : joined;
}

void Line(std::string& text, const char* key, const std::string& value) {
  text.append(key).append("=").append(value).append("\r\n");
}

// The frame's part of the background as a 24-bit bitmap file.
std::string FrameBitmap(const check::FacePicture& background, const FaceBox& frame) {
  return Bmp24File(static_cast<size_t>(frame.Width()), static_cast<size_t>(frame.Height()), [&](size_t x, size_t y) {
    const std::uint32_t p = background.pixels[(static_cast<size_t>(frame.top) + y) * static_cast<size_t>(background.width) +
                                              static_cast<size_t>(frame.left) + x];
    return Bgr{static_cast<std::uint8_t>(p & 0xFF), static_cast<std::uint8_t>((p >> 8) & 0xFF),
               static_cast<std::uint8_t>((p >> 16) & 0xFF)};
  });
}

// Whether the launcher's loader takes the picture, at the size it should have: the launcher
// ends when its background does not load.
bool LoadsAtSize(const std::string& windowsPath, int width, int height) {
  const auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, windowsPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (bitmap == nullptr) return false;
  BITMAP info{};
  const bool fits = GetObjectA(bitmap, sizeof info, &info) != 0 && info.bmWidth == width && info.bmHeight == height;
  DeleteObject(bitmap);
  return fits;
}

}  // namespace

std::string RelativeToDisc(const std::string& discFolder, const std::string& file) {
  auto components = [](const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = path.find('\\', start)) != std::string::npos; start = end + 1) {
      parts.push_back(path.substr(start, end - start));
    }
    if (start < path.size()) parts.push_back(path.substr(start));
    return parts;
  };
  const std::vector<std::string> disc = components(discFolder), to = components(file);
  if (disc.empty() || to.empty() || !EqualsIgnoringAsciiCase(disc[0], to[0])) return "";
  size_t common = 1;
  while (common < disc.size() && common + 1 < to.size() && EqualsIgnoringAsciiCase(disc[common], to[common])) {
    ++common;
  }
  std::string value;
  for (size_t i = common; i < disc.size(); ++i) value += "..\\";
  for (size_t i = common; i < to.size(); ++i) value += to[i] + (i + 1 < to.size() ? "\\" : "");
  return value.size() <= check::kLongestValue ? value : "";
}

namespace {

// The file of the partial window: only what changes the pixels (pictures, places, moved by the
// frame's corner); tooltips and targets are not drawn on the face.
std::string PartialConfig(const std::string& programDirectory, const std::string& background, const FaceBox& frame,
                          const std::vector<const FaceItem*>& items) {
  const FaceItem* exit = !items.empty() && items[0]->number == check::kExitButton ? items[0] : nullptr;
  const size_t buttons = items.size() - (exit != nullptr ? 1 : 0);
  std::string text = "[MainSet]\r\n";
  Line(text, check::kButtonNum, std::to_string(buttons));
  Line(text, check::kBackground, background);
  Line(text, check::kExitNormal, exit != nullptr ? Written(programDirectory, exit->normalPicture) : "");
  Line(text, check::kExitHover, exit != nullptr ? Written(programDirectory, exit->hoverPicture) : "");
  Line(text, check::kExitX, std::to_string(exit != nullptr ? Shifted(exit->x, frame.left) : kAway));
  Line(text, check::kExitY, std::to_string(exit != nullptr ? Shifted(exit->y, frame.top) : kAway));
  int n = 0;
  for (const FaceItem* item : items) {
    if (item == exit) continue;
    // Appended, not "[" + section: gcc 12 at -O3 reports a false overlapping copy.
    text.append("[").append(check::ButtonSection(++n)).append("]\r\n");
    Line(text, check::kNormal, Written(programDirectory, item->normalPicture));
    Line(text, check::kHover, Written(programDirectory, item->hoverPicture));
    Line(text, check::kButtonX, std::to_string(Shifted(item->x, frame.left)));
    Line(text, check::kButtonY, std::to_string(Shifted(item->y, frame.top)));
  }
  return text;
}

// Whether the launcher reads back from the partial file exactly what it read from the disc's.
bool ReadsBack(const LauncherConfig& read, const FaceBox& frame, const std::vector<const FaceItem*>& items) {
  const FaceItem* exit = !items.empty() && items[0]->number == check::kExitButton ? items[0] : nullptr;
  if (exit != nullptr && (read.exitX != Shifted(exit->x, frame.left) || read.exitY != Shifted(exit->y, frame.top) ||
                          read.exitNormalPicture != exit->normalPicture || read.exitHoverPicture != exit->hoverPicture)) {
    return false;
  }
  const size_t buttons = items.size() - (exit != nullptr ? 1 : 0);
  if (read.buttons.size() != buttons) return false;
  for (size_t i = 0; i < buttons; ++i) {
    const FaceItem& item = *items[i + (exit != nullptr ? 1 : 0)];
    const ButtonEntry& entry = read.buttons[i];
    if (entry.x != Shifted(item.x, frame.left) || entry.y != Shifted(item.y, frame.top) || entry.normalPicture != item.normalPicture ||
        entry.hoverPicture != item.hoverPicture) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<PartialFace> PartialFace::Open(const std::string& programDirectory, const check::FacePicture& background,
                                               const FaceBox& frame, const std::vector<const FaceItem*>& items,
                                               ScratchConfig* scratch) {
  if (frame.Empty() || frame.left < 0 || frame.top < 0 || frame.right > background.width || frame.bottom > background.height) {
    return nullptr;
  }
  std::string error;
  // Loaded only after it is checked below: the launcher ends when its background does not load.
  const std::string picture = scratch->WriteBeside("Part.bmp", FrameBitmap(background, frame), &error);
  if (picture.empty() || !LoadsAtSize(picture, frame.Width(), frame.Height())) return nullptr;
  const std::string value = RelativeToDisc(programDirectory, picture);
  if (value.empty()) return nullptr;
  const std::string config = scratch->WriteBeside("Part.ini", PartialConfig(programDirectory, value, frame, items), &error);
  if (config.empty()) return nullptr;
  const DiscLocation disc{config, programDirectory};
  if (!ReadsBack(LoadLauncherConfigFrom(disc.configFile, disc.programDirectory), frame, items)) return nullptr;

  std::unique_ptr<PartialFace> partial(new PartialFace);
  partial->frame_ = frame;
  partial->face_ = std::make_unique<check::LauncherFace>(disc);
  if (!partial->face_->made()) return nullptr;
  // A window the system made larger than its picture (a least size) would stretch it.
  RECT client{};
  if (!partial->face_->ClientRect(&client)) return nullptr;
  if (client.right - client.left != frame.Width() || client.bottom - client.top != frame.Height()) return nullptr;
  const bool exit = !items.empty() && items[0]->number == check::kExitButton;
  partial->numbers_.push_back(exit ? check::kExitButton : -1);
  for (const FaceItem* item : items) {
    if (item->number != check::kExitButton) partial->numbers_.push_back(item->number);
  }
  // Each item's window where the whole face has it: else what the checker placed is not what
  // the launcher made, and only the whole window tells.
  int n = 0;
  for (const FaceItem* item : items) {
    const int here = item->number == check::kExitButton ? check::kExitButton : ++n;
    RECT rect{};
    if (!partial->face_->ButtonRect(here, &rect)) return nullptr;
    const FaceBox box{rect.left + frame.left, rect.top + frame.top, rect.right + frame.left, rect.bottom + frame.top};
    if (box != item->box) return nullptr;
  }
  return partial;
}

bool PartialFace::Capture(const FaceBox& area, check::FacePicture* picture) const {
  return face_->CaptureArea(area.left - frame_.left, area.top - frame_.top, area.Width(), area.Height(), picture);
}

bool PartialFace::LoadPicture(const std::string& windowsPath, check::FacePicture* picture) {
  const auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, windowsPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (bitmap == nullptr) return false;
  BITMAP info{};
  bool read = GetObjectA(bitmap, sizeof info, &info) != 0 && info.bmWidth > 0 && info.bmHeight > 0;
  if (read) {
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;  // top row first
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    picture->width = info.bmWidth;
    picture->height = info.bmHeight;
    picture->pixels.assign(static_cast<size_t>(info.bmWidth) * info.bmHeight, 0);
    const HDC dc = CreateCompatibleDC(nullptr);
    read = dc != nullptr && GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), picture->pixels.data(), &header,
                                      DIB_RGB_COLORS) == info.bmHeight;
    if (dc != nullptr) DeleteDC(dc);
    for (std::uint32_t& p : picture->pixels) p &= 0xFFFFFF;
  }
  DeleteObject(bitmap);
  return read;
}

check::LauncherFace::StateCapture PartialFace::CaptureLit(int number, check::FacePicture* lit,
                                                          check::FacePicture* pressed) const {
  for (size_t here = 0; here < numbers_.size(); ++here) {
    if (numbers_[here] != number) continue;
    return face_->CaptureButtonStates(static_cast<int>(here), lit, pressed);
  }
  return check::LauncherFace::StateCapture::kUnreachable;
}

}  // namespace tallix::designer
