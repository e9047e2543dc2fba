#include "partial_face.h"

#include <climits>

#include "check_context.h"

namespace tallix::designer {
namespace {

// Where the exit button goes when it is not one of the items: its 70 x 30 place-holder far
// above and left of the face, where it covers nothing.
constexpr int kAway = INT_MIN / 2;

// The value the launcher read, as written after the disc's folder it joined it to.
std::string Written(const std::string& programDirectory, const std::string& joined) {
  return joined.compare(0, programDirectory.size(), programDirectory) == 0 ? joined.substr(programDirectory.size())
                                                                            : joined;
}

void Line(std::string& text, const char* key, const std::string& value) {
  text.append(key).append("=").append(value).append("\r\n");
}

// The file of the partial window: only what changes the pixels (pictures, places); tooltips and
// targets are not drawn on the face.
std::string PartialConfig(const std::string& programDirectory, const std::string& background,
                          const std::vector<const FaceItem*>& items) {
  const FaceItem* exit = !items.empty() && items[0]->number == check::kExitButton ? items[0] : nullptr;
  const size_t buttons = items.size() - (exit != nullptr ? 1 : 0);
  std::string text = "[MainSet]\r\n";
  Line(text, check::kButtonNum, std::to_string(buttons));
  Line(text, check::kBackground, background);
  Line(text, check::kExitNormal, exit != nullptr ? Written(programDirectory, exit->normalPicture) : "");
  Line(text, check::kExitHover, exit != nullptr ? Written(programDirectory, exit->hoverPicture) : "");
  Line(text, check::kExitX, std::to_string(exit != nullptr ? exit->x : kAway));
  Line(text, check::kExitY, std::to_string(exit != nullptr ? exit->y : kAway));
  int n = 0;
  for (const FaceItem* item : items) {
    if (item == exit) continue;
    text += "[" + check::ButtonSection(++n) + "]\r\n";
    Line(text, check::kNormal, Written(programDirectory, item->normalPicture));
    Line(text, check::kHover, Written(programDirectory, item->hoverPicture));
    Line(text, check::kButtonX, std::to_string(item->x));
    Line(text, check::kButtonY, std::to_string(item->y));
  }
  return text;
}

// Whether the launcher reads back from the partial file exactly what it read from the disc's.
bool ReadsBack(const LauncherConfig& read, const std::vector<const FaceItem*>& items) {
  const FaceItem* exit = !items.empty() && items[0]->number == check::kExitButton ? items[0] : nullptr;
  if (exit != nullptr && (read.exitX != exit->x || read.exitY != exit->y || read.exitNormalPicture != exit->normalPicture ||
                          read.exitHoverPicture != exit->hoverPicture)) {
    return false;
  }
  const size_t buttons = items.size() - (exit != nullptr ? 1 : 0);
  if (read.buttons.size() != buttons) return false;
  for (size_t i = 0; i < buttons; ++i) {
    const FaceItem& item = *items[i + (exit != nullptr ? 1 : 0)];
    const ButtonEntry& entry = read.buttons[i];
    if (entry.x != item.x || entry.y != item.y || entry.normalPicture != item.normalPicture ||
        entry.hoverPicture != item.hoverPicture) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<PartialFace> PartialFace::Open(const std::string& programDirectory, const std::string& background,
                                               const std::vector<const FaceItem*>& items, ScratchConfig* scratch) {
  std::string error;
  const std::string config = scratch->WriteBeside("Part.ini", PartialConfig(programDirectory, background, items), &error);
  if (config.empty()) return nullptr;
  const DiscLocation disc{config, programDirectory};
  if (!ReadsBack(LoadLauncherConfigFrom(disc.configFile, disc.programDirectory), items)) return nullptr;

  std::unique_ptr<PartialFace> partial(new PartialFace);
  partial->face_ = std::make_unique<check::LauncherFace>(disc);
  if (!partial->face_->made()) return nullptr;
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
    if (FaceBox{rect.left, rect.top, rect.right, rect.bottom} != item->box) return nullptr;
  }
  return partial;
}

bool PartialFace::Capture(const FaceBox& area, check::FacePicture* picture) const {
  return face_->CaptureArea(area.left, area.top, area.Width(), area.Height(), picture);
}

check::LauncherFace::StateCapture PartialFace::CaptureLit(int number, check::FacePicture* lit) const {
  for (size_t here = 0; here < numbers_.size(); ++here) {
    if (numbers_[here] != number) continue;
    return face_->CaptureButtonStates(static_cast<int>(here), lit, nullptr);
  }
  return check::LauncherFace::StateCapture::kUnreachable;
}

}  // namespace tallix::designer
