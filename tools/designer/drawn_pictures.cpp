/*
 * Keeps the BMP files on the disc and the configuration keys that name them in step with the
 * recipes and originals stored in the configuration. Update is the way in: it draws the background
 * first, then the buttons that have a recipe, then imported originals blended over the background,
 * since both kinds of button picture depend on the pixels beneath them. Each picture is named
 * after a hash of its bytes, so changed content gets a new name, and WriteMissing puts the file in
 * place before a key points to it. Memory caches keyed by all inputs save repeated drawing, and
 * problems are gathered as notes instead of stopping the update. RemoveUnnamed later deletes drawn
 * files that no given version of the configuration names.
 */
#include "drawn_pictures.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>

#include "check_context.h"
#include "disc_image.h"
#include "drawing/background_drawing.h"
#include "drawing/button_drawing.h"
#include "drawing/recipe.h"
#include "file_writing.h"
#include "gdi/dib_decoder.h"
#include "launcher_paths.h"
#include "picture_import.h"
#include "text_codec.h"

namespace tallix::designer {
namespace {

namespace fs = std::filesystem;
using drawing::Raster;

// FNV-1a, 64 bits: the same on every build, and plenty to tell a menu's pictures apart.
std::uint64_t Fnv(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  // Passing an earlier result as the starting hash continues it, so Fnv(b, Fnv(a)) equals the hash
  // of a followed by b. The cast to unsigned char keeps bytes above 127 from being sign-extended
  // where char is signed, which would change the names.
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Writes the lowest digits * 4 bits, padded with zeros, from the last digit back: Hex(0x1a2b, 3)
// is "a2b". With 12 digits a file name carries 48 of the hash's 64 bits.
std::string Hex(std::uint64_t value, int digits) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kHex[value & 15];
  return text;
}

// Whether the name is one the designer gives what it draws: "words-", "exit-", "picture-" or
// "background-", 12 hexadecimal digits, "-1" or "-2" for a button's two, ".bmp".
bool IsDrawnName(std::string_view name) {
  // RemoveUnnamed deletes by this test, so it must stay exact and must match the names built in
  // DrawItem, Compose and Update; a picture of the author's own should not pass it.
  for (std::string_view stem : {"words-", "exit-", "picture-", "background-"}) {
    if (name.substr(0, stem.size()) != stem) continue;
    std::string_view rest = name.substr(stem.size());
    // Sixteen is 12 digits plus ".bmp"; the length test comes first because substr would throw on
    // a start past the end.
    if (rest.size() < 16 || rest.substr(rest.size() - 4) != ".bmp") return false;
    rest.remove_suffix(4);
    // "words-0123456789ab-1.bmp" leaves 18 characters after the stem, 14 without ".bmp", and 12
    // once "-1" is gone. Upper-case digits fail, as Hex writes lower case only.
    if (rest.size() == 14 && (rest.substr(12) == "-1" || rest.substr(12) == "-2")) rest.remove_suffix(2);
    return rest.size() == 12 && rest.find_first_not_of("0123456789abcdef") == std::string_view::npos;
  }
  return false;
}

// The launcher's reading of a coordinate: blanks, a sign, the digits up to the first other byte.
// Read as 64 bits on every system (a long is 32 on Windows), so that both draw a far-off button
// at the same place.
int LauncherNumber(const std::optional<std::string>& text) {
  // A missing value and one without leading digits both give 0, and "-12px" gives -12. The
  // narrowing keeps the low 32 bits, so 4294967301 becomes 5.
  if (!text) return 0;
  return static_cast<int>(std::strtoll(text->c_str(), nullptr, 10));
}

// Makes a missing key and an empty one look alike, which the rest of the code relies on: Forget
// empties keys and does not remove them.
std::string Get(const ConfigDocument& document, const std::string& section, const char* key) {
  return document.Get(section, key).value_or("");
}

// Stands for the background's pixels in the cache keys. The dimensions are added because a 2x3 and
// a 3x2 picture can have the same bytes in a row.
std::string RasterKey(const Raster& raster) {
  std::string bytes;
  bytes.reserve(raster.pixels.size() * 3);
  for (const drawing::Colour& c : raster.pixels) {
    bytes += static_cast<char>(c.r);
    bytes += static_cast<char>(c.g);
    bytes += static_cast<char>(c.b);
  }
  return Hex(Fnv(bytes), 16) + std::to_string(raster.width) + "x" + std::to_string(raster.height);
}

// The keys an item's recipe and pictures live in.
struct RecipeKeys {
  const char* words;
  const char* symbol;  // the exit button's alternative to words
  const char* style;
  const char* colours;
  const char* normal;
  const char* hover;
  const char* x;
  const char* y;
};

// Only the exit button and numbered buttons belong here; the main item would be given a button's
// keys.
RecipeKeys KeysOf(const ItemRef& item) {
  if (item.kind == ItemRef::Kind::kExit) {
    return {check::kDesignerExitWords, check::kDesignerExitSymbol, check::kDesignerExitStyle, check::kDesignerExitColours,
            check::kExitNormal,        check::kExitHover,          check::kExitX,              check::kExitY};
  }
  return {check::kDesignerWords, nullptr,       check::kDesignerStyle, check::kDesignerColours,
          check::kNormal,        check::kHover, check::kButtonX,       check::kButtonY};
}

}  // namespace

// The disc is kept by address and must outlive this object. Fonts are not opened here but at the
// first drawing that needs them.
DrawnPictures::DrawnPictures(const DiscPaths& disc, std::vector<std::string> fontFolders)
    : disc_(&disc), discNative_(disc.native()), discWindows_(disc.windows()), fontFolders_(std::move(fontFolders)) {}

// Gives the native path of a picture named in the configuration, or nothing, with a note, if the
// disc refuses it. The value is UTF-8 while the Windows path is in code page 936, so it is
// converted before the two are joined and mapped.
std::optional<std::string> DrawnPictures::InsideDisc(const ItemRef& item, const std::string& value) {
  if (const std::optional<check::Phrase> why = disc_->RefusePath(value)) {
    AddNote(item, "the picture " + value + " is not read: " + why->en, "不读取图片 " + value + "：" + why->zh);
    return std::nullopt;
  }
  return MapWindowsPathToNative(discWindows_ + check::Utf8ToCp936(value));
}

DrawnPictures::~DrawnPictures() = default;

// Finds the folder as it is really spelt, since on a case-sensitive file system writing to "Pic"
// beside an existing "PIC" would make a second folder. An exact "Pic" wins; otherwise the first in
// sorted order does, because directory order is not fixed. A folder that can't be listed gives
// "Pic" too.
std::string PictureFolderName(const std::string& discNative) {
  std::vector<std::string> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(discNative, error)) {
    const std::string name = entry.path().filename().string();
    if (check::SameProfileName(name, "pic")) found.push_back(name);
  }
  if (found.empty() || std::find(found.begin(), found.end(), "Pic") != found.end()) return "Pic";
  std::sort(found.begin(), found.end());
  return found.front();
}

// Holds the recipe alone: not the keys of the finished pictures, nor those of imported originals,
// so Forget leaves both in place.
std::vector<const char*> RecipeKeysOf(const ItemRef& item) {
  switch (item.kind) {
    case ItemRef::Kind::kMain:
      return {check::kDesignerBackground, check::kDesignerTitle, check::kDesignerSubtitle, check::kDesignerLogo};
    case ItemRef::Kind::kExit:
      return {check::kDesignerExitWords, check::kDesignerExitSymbol, check::kDesignerExitStyle, check::kDesignerExitColours};
    case ItemRef::Kind::kButton: break;
  }
  return {check::kDesignerWords, check::kDesignerStyle, check::kDesignerColours};
}

// An empty value counts as no recipe, which is what makes emptying the keys in Forget enough.
bool DrawnPictures::HasRecipe(const ConfigDocument& document, const ItemRef& item) {
  const std::string section = item.Section();
  // The words may be empty (a shape alone); the style is what every recipe has.
  switch (item.kind) {
    case ItemRef::Kind::kMain: return !Get(document, section, check::kDesignerBackground).empty();
    case ItemRef::Kind::kExit: return !Get(document, section, check::kDesignerExitStyle).empty();
    case ItemRef::Kind::kButton: break;
  }
  return !Get(document, section, check::kDesignerStyle).empty();
}

// Empties only keys that are present, so no blank entries are added to the configuration. The
// pictures already drawn stay named and on the disc.
void DrawnPictures::Forget(ConfigDocument& document, const ItemRef& item) {
  if (!HasRecipe(document, item)) return;
  for (const char* key : RecipeKeysOf(item)) {
    if (document.Get(item.Section(), key)) document.Set(item.Section(), key, "");
  }
}

// Null for the main item and for a field other than "normal" and "hover". Callers must either test
// for that, as ForgetOriginal does, or pass only buttons and those two fields, as Update does.
const char* DrawnPictures::OriginalKey(const ItemRef& item, const std::string& field) {
  const bool hover = field == "hover";
  if (!hover && field != "normal") return nullptr;
  switch (item.kind) {
    case ItemRef::Kind::kMain: return nullptr;
    case ItemRef::Kind::kExit: return hover ? check::kDesignerExitHoverPicture : check::kDesignerExitPicture;
    case ItemRef::Kind::kButton: break;
  }
  return hover ? check::kDesignerHoverPicture : check::kDesignerPicture;
}

// Writes only where there is something to clear, so a call for a field without an original leaves
// the document untouched.
void DrawnPictures::ForgetOriginal(ConfigDocument& document, const ItemRef& item, const std::string& field) {
  const char* key = OriginalKey(item, field);
  if (key != nullptr && !Get(document, item.Section(), key).empty()) document.Set(item.Section(), key, "");
}

// Turns an imported picture with transparency into an opaque BMP for the button's present place,
// and returns its file name and bytes. Nothing is returned when the original is refused, gone or
// unreadable; a note then says why.
std::optional<std::pair<std::string, std::string>> DrawnPictures::Compose(const ConfigDocument& document, const ItemRef& item,
                                                                          const std::string& original,
                                                                          const Raster* background,
                                                                          const std::string& backgroundKey) {
  const std::string section = item.Section();
  const RecipeKeys keys = KeysOf(item);
  const int x = LauncherNumber(document.Get(section, keys.x)), y = LauncherNumber(document.Get(section, keys.y));
  const std::optional<std::string> inside = InsideDisc(item, original);
  if (!inside) return std::nullopt;
  const std::string& native = *inside;
  std::error_code error;
  // The time is asked for only if the size was read, because a successful second call would clear
  // the first one's error.
  const auto size = fs::file_size(native, error);
  const auto time = error ? fs::file_time_type() : fs::last_write_time(native, error);
  if (error) {
    AddNote(item, "the original picture " + original + " is gone, so the designer cannot compose this button's picture again",
            "原图 " + original + " 已不存在，设计器无法重新合成此按钮的图片");
    return std::nullopt;
  }
  // Everything the result depends on is in the key: an original saved again changes size or time,
  // a moved button changes the place, and a new background changes its key. A hit therefore needs
  // no reading or decoding.
  const std::string key = native + "|" + std::to_string(size) + "|" + std::to_string(time.time_since_epoch().count()) + "|" +
                          std::to_string(x) + "," + std::to_string(y) + "|" + backgroundKey;
  if (const auto found = composed_.find(key); found != composed_.end()) return found->second;
  const std::optional<PicturePixels> pixels = ReadOriginal(item, original);
  if (!pixels) return std::nullopt;
  // Each pixel over the background's own pixel under it, as the launcher will show it: fully
  // transparent ones become the see-through white, the soft edge mixes with the face.
  const drawing::Placement placement{background, x, y};
  // Starts out wholly see-through, so pixels with alpha 0 can simply be skipped below.
  Raster picture(pixels->width, pixels->height, drawing::kSeeThrough);
  for (int py = 0; py < picture.height; ++py) {
    for (int px = 0; px < picture.width; ++px) {
      // Four bytes a pixel, row by row: in a picture 100 wide, pixel (3, 2) starts at (2 * 100 +
      // 3) * 4 = 812. The sum is done in size_t so that a large picture does not overflow int.
      const std::uint8_t* p = &pixels->rgba[(static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px)) * 4];
      if (p[3] == 0) continue;
      const drawing::Colour c = drawing::Blend(drawing::Under(placement, px, py, {0, 0, 0}), {p[0], p[1], p[2]}, p[3]);
      // A pixel that is meant to be seen but blends to exactly the see-through colour is moved to
      // kVisibleWhite, or it would show as a hole.
      picture.at(px, py) = c == drawing::kSeeThrough ? drawing::kVisibleWhite : c;
    }
  }
  std::string bmp = drawing::EncodeBmp24(picture);
  std::string name = "picture-" + Hex(Fnv(bmp), 12) + ".bmp";
  // Emptied as a whole once past 4096 entries, which bounds the memory; the cost is composing
  // again. It is done before the insertion, so the new entry is not lost.
  if (composed_.size() > 4096) composed_.clear();
  return composed_.emplace(key, std::make_pair(std::move(name), std::move(bmp))).first->second;
}

// Deletes drawn pictures that none of the given configuration texts name and returns how many
// went. The texts must include each version that may still be restored, as a version left out can
// lose its pictures. The pointers must not be null.
int DrawnPictures::RemoveUnnamed(const std::vector<const std::string*>& versions) {
  const fs::path folder = fs::path(discNative_) / PictureFolderName(discNative_);
  std::vector<std::string> candidates;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    // Names are collected first and deleted after the walk, so the folder does not change while it
    // is being listed. Directories are passed over even if their names fit.
    const std::string name = entry.path().filename().string();
    if (IsDrawnName(name) && entry.is_regular_file(error)) candidates.push_back(name);
  }
  if (candidates.empty()) return 0;
  // Every file name a version gives, read from the text once: what ends in ".bmp", back to the
  // folder's backslash.
  std::set<std::string_view> named;
  for (const std::string* text : versions) {
    for (size_t end = text->find(".bmp"); end != std::string::npos; end = text->find(".bmp", end + 4)) {
      // Walks back to a backslash, an equals sign or a line break: a value of
      // Pic\exit-0123456789ab-1.bmp gives exit-0123456789ab-1.bmp. The folder is ignored, so the
      // same name in another folder keeps the file as well. The views point into the caller's
      // strings, which outlive the set.
      size_t begin = end;
      while (begin > 0 && (*text)[begin - 1] != '\\' && (*text)[begin - 1] != '=' && (*text)[begin - 1] != '\n') --begin;
      named.insert(std::string_view(*text).substr(begin, end + 4 - begin));
    }
  }
  int removed = 0;
  for (const std::string& name : candidates) {
    // A file that could not be removed is not counted and does not stop the others.
    if (named.count(name) == 0 && fs::remove(folder / name, error)) ++removed;
  }
  return removed;
}

// Reads and decodes the whole file anew at each call; Compose and the background's key keep it
// from being called without need. Each way to fail leaves a note for the item.
std::optional<PicturePixels> DrawnPictures::ReadOriginal(const ItemRef& item, const std::string& original) {
  const std::optional<std::string> native = InsideDisc(item, original);
  if (!native) return std::nullopt;
  std::ifstream in(*native, std::ios::binary);
  if (!in) {
    AddNote(item, "the original picture " + original + " is gone, so the designer cannot compose it again",
            "原图 " + original + " 已不存在，设计器无法重新合成");
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string refusal;
  std::optional<PicturePixels> pixels = DecodePicturePixels(bytes, &refusal);
  if (!pixels) AddNote(item, "the original picture " + original + " cannot be read: " + refusal, "无法读取原图 " + original + "：" + refusal);
  return pixels;
}

// Blends the picture into the finished background in place. If it is missing or unreadable the
// background is kept without it, with a note from ReadOriginal.
void DrawnPictures::PlaceLogo(const std::string& original, Raster& raster) {
  if (original.empty()) return;
  const std::optional<PicturePixels> logo = ReadOriginal(ItemRef{ItemRef::Kind::kMain, 0}, original);
  if (!logo) return;
  // Centred across, and as far above the bottom edge as the title is below the top.
  const int left = (raster.width - logo->width) / 2;
  // On a 640x400 background a 200x100 picture goes to left 220 and top 400 - 100 - 40 = 260, which
  // leaves 40 pixels below it.
  const int top = raster.height - logo->height - raster.height / 10;
  for (int y = 0; y < logo->height; ++y) {
    for (int x = 0; x < logo->width; ++x) {
      const int rx = left + x, ry = top + y;
      // A picture larger than the background is cut, not scaled: one 800 wide on 640 starts at -80
      // and loses 80 columns on each side.
      if (rx < 0 || ry < 0 || rx >= raster.width || ry >= raster.height) continue;
      const std::uint8_t* p = &logo->rgba[(static_cast<size_t>(y) * static_cast<size_t>(logo->width) + static_cast<size_t>(x)) * 4];
      raster.at(rx, ry) = drawing::Blend(raster.at(rx, ry), {p[0], p[1], p[2]}, p[3]);
    }
  }
}

// The text comes in English first, then Chinese. Notes are warnings that pile up during one
// Update; the next one clears them.
void DrawnPictures::AddNote(const ItemRef& item, std::string en, std::string zh) {
  notes_.push_back({item, check::Finding{check::Severity::kWarning, 0, "designer-drawing", {std::move(en), std::move(zh)}}});
}

// Opens the fonts on first need and only once, even if that fails; the stored error is then noted
// for each item that asks. The library stays owned by this object, and null means the item cannot
// be drawn.
const drawing::FontLibrary* DrawnPictures::Fonts(const ItemRef& item) {
  if (!fontsTried_) {
    fontsTried_ = true;
    fonts_ = drawing::FontLibrary::Open(fontFolders_, &fontError_);
  }
  if (fonts_ == nullptr) {
    AddNote(item, "the designer cannot draw this item's pictures: " + fontError_, "设计器无法绘制此项的图片：" + fontError_);
  }
  return fonts_.get();
}

// Makes sure a file of this name exists in the picture folder. True means it is there and the
// configuration may name it, even if someone else's changed bytes were left in it; false means
// that writing failed.
bool DrawnPictures::WriteMissing(const ItemRef& item, const std::string& pictureFolder, const std::string& name,
                                 const std::string& bytes) {
  const fs::path folder = fs::path(discNative_) / pictureFolder;
  std::error_code error;
  const fs::path path = folder / name;
  if (fs::exists(path, error)) {
    // Named after the bytes drawn: other bytes under that name were put there by someone else
    // (an image editor, say). They are kept, and said, unless the author asked to draw again.
    const auto size = fs::file_size(path, error);
    const auto time = error ? fs::file_time_type() : fs::last_write_time(path, error);
    const std::string stamp = std::to_string(size) + "|" + std::to_string(time.time_since_epoch().count());
    // A file whose size and time are as they were when its bytes last matched is not read again,
    // so repeated updates do not reread each picture.
    if (const auto known = verified_.find(path.string()); !error && known != verified_.end() && known->second == stamp) {
      return true;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (held == bytes) {
      if (verified_.size() > 4096) verified_.clear();
      verified_[path.string()] = stamp;
      return true;
    }
    // True although the bytes differ: the file is there and the button goes on showing it. Only
    // the item in drawAgain_ goes on to have it replaced.
    if (drawAgain_ != item) {
      AddNote(item,
              "the picture " + name +
                  " was changed outside the designer: draw it again (Make text button, then Draw), or choose it in its "
                  "field to keep it as the button's picture",
              "图片 " + name + " 已在设计器之外被修改：可以重新绘制（“改为文字按钮”后点“绘制”），或在其字段中选择它，"
              "作为按钮的图片保留");
      return true;
    }
    fs::remove(path, error);
  }
  fs::create_directories(folder, error);
  // Whole or not at all, and never over a file that appeared meanwhile: written aside, then
  // linked in under its name.
  TemporaryFile temporary((folder / (std::string(kDesignerTemporaryPrefix) + "XXXXXX")).string());
  // The order matters: the bytes are written and synced before link gives them their final name,
  // so a crash cannot leave a half-written picture under it. link does not replace an existing
  // file, and EEXIST counts as success because the name is then taken. The temporary file lies in
  // the same folder since a hard link cannot cross file systems.
  if (temporary.file().get() < 0 || !WriteAll(temporary.file().get(), bytes) || !SyncToDisk(temporary.path(), &error) ||
      (::link(temporary.path().c_str(), path.c_str()) != 0 && errno != EEXIST)) {
    const std::string why = error ? error.message() : std::strerror(errno);
    AddNote(item, "the picture " + name + " could not be written: " + why, "无法写入图片 " + name + "：" + why);
    return false;
  }
  return true;
}

// The background's pixels for buttons to be blended with: the one drawn here if there is one,
// otherwise the file the configuration names. Null when there is none, or it is refused, gone or
// undecodable. The pointer leads into a member and holds only until the background is next drawn
// or read.
const Raster* DrawnPictures::Background(const ConfigDocument& document) {
  if (drawnBackground_) return &*drawnBackground_;
  const std::string value = Get(document, check::kMainSet, check::kBackground);
  if (value.empty()) return nullptr;
  const std::optional<std::string> inside = InsideDisc(ItemRef{ItemRef::Kind::kMain, 0}, value);
  if (!inside) return nullptr;
  const std::string& native = *inside;
  std::error_code error;
  const auto size = fs::file_size(native, error);
  const auto time = error ? fs::file_time_type() : fs::last_write_time(native, error);
  if (error) return nullptr;
  const std::string key = native + "|" + std::to_string(size) + "|" + std::to_string(time.time_since_epoch().count());
  // An unchanged file that failed to decode is remembered as well: background_ is then empty, and
  // null comes back without another read. That is why the key is stored before decoding.
  if (key == backgroundKey_) return background_ ? &*background_ : nullptr;
  backgroundKey_ = key;
  background_.reset();
  std::ifstream in(native, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<win32::DecodedImage> image =
      win32::DecodeBmpFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (!image) return nullptr;
  Raster raster(image->width, image->height, {});
  for (size_t i = 0; i < raster.pixels.size(); ++i) {
    const std::uint32_t p = image->pixels[i];
    // Each decoded pixel is one number with red in bits 16 to 23, green in 8 to 15 and blue
    // lowest: 0x101C2C gives 16, 28, 44. The casts cut off the higher bits.
    raster.pixels[i] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
  }
  background_ = std::move(raster);
  return &*background_;
}

// Draws a button's two pictures from its recipe and names them, without writing files or keys.
// Nothing is returned if the style can't be read or there are no fonts, and Update then leaves the
// item's present pictures alone.
std::optional<DrawnPictures::Drawn> DrawnPictures::DrawItem(const ConfigDocument& document, const ItemRef& item,
                                                             const Raster* background, const std::string& backgroundKey) {
  const std::string section = item.Section();
  const RecipeKeys keys = KeysOf(item);
  const std::string words = Get(document, section, keys.words);
  const std::string symbolName = keys.symbol != nullptr ? Get(document, section, keys.symbol) : "";
  const std::string style = Get(document, section, keys.style), colours = Get(document, section, keys.colours);
  const int x = LauncherNumber(document.Get(section, keys.x)), y = LauncherNumber(document.Get(section, keys.y));
  // The place and the background are part of the key, as the drawing is given both: moving a
  // button can change its pixels even when the recipe is the same.
  const std::string key = item.Name() + "\n" + words + "\n" + symbolName + "\n" + style + "\n" + colours + "\n" +
                          std::to_string(x) + "," + std::to_string(y) + "\n" + backgroundKey;
  if (const auto found = cache_.find(key); found != cache_.end()) return found->second;

  drawing::ButtonStyle parsed;
  std::string error;
  // Failures are not cached, so the note comes back with each Update until the style is readable.
  if (!drawing::ParseButtonStyle(style, colours, parsed, &error)) {
    AddNote(item, "the designer cannot read the style of this item's pictures (" + error + "); they are left as they are",
         "设计器无法读取此项图片的样式（" + error + "），图片保持不变");
    return std::nullopt;
  }
  const drawing::FontLibrary* fonts = Fonts(item);
  if (fonts == nullptr) return std::nullopt;
  const drawing::Placement placement{background, x, y};
  // A symbol name that parses takes precedence over the words; buttons other than the exit have no
  // symbol key and come here with an empty name.
  const std::optional<drawing::ExitSymbol> symbol = drawing::ParseExitSymbol(symbolName);
  const drawing::DrawnButton drawn = symbol ? drawing::DrawExitSymbol(*fonts, *symbol, parsed, placement)
                                            : drawing::DrawTextButton(*fonts, drawing::SplitLines(words), parsed, placement);
  Drawn result;
  result.normal = drawing::EncodeBmp24(drawn.normal);
  result.hover = drawing::EncodeBmp24(drawn.hover);
  // One tag from both pictures, hashed one after the other, so the pair shares it: a change to the
  // hover colours alone renames both files.
  const std::string tag = Hex(Fnv(result.hover, Fnv(result.normal)), 12);
  const std::string stem = item.kind == ItemRef::Kind::kExit ? "exit-" : "words-";
  result.normalName = stem + tag + "-1.bmp";
  result.hoverName = stem + tag + "-2.bmp";
  if (cache_.size() > 4096) cache_.clear();
  cache_.emplace(key, result);
  return result;
}

// Brings pictures and keys up to date with the document and returns whether a key was changed. An
// item that fails gets a note and keeps its old keys, and the rest go on. The background must be
// settled first because the buttons are drawn over it.
bool DrawnPictures::Update(ConfigDocument& document, int buttonCount) {
  notes_.clear();
  const std::string kPictureFolder = PictureFolderName(discNative_);
  bool changed = false;
  // Writes only values that differ, so a document already up to date is reported as unchanged. Set
  // returns something that tests true when it did not take the value, and that is not counted as a
  // change.
  auto set = [&](const std::string& section, const char* key, const std::string& value) {
    if (document.Get(section, key) == value) return;
    if (!document.Set(section, key, value)) changed = true;
  };

  // The buttons drawn from a recipe or composed from an original; none: nothing to read.
  std::vector<ItemRef> items;
  // Zero stands for the exit button and the others count from 1: a buttonCount of 3 looks at the
  // exit button and buttons 1, 2 and 3.
  for (int n = 0; n <= buttonCount; ++n) {
    const ItemRef item = n == 0 ? ItemRef{ItemRef::Kind::kExit, 0} : ItemRef{ItemRef::Kind::kButton, n};
    if (HasRecipe(document, item) || !Get(document, item.Section(), OriginalKey(item, "normal")).empty() ||
        !Get(document, item.Section(), OriginalKey(item, "hover")).empty()) {
      items.push_back(item);
    }
  }

  const ItemRef main{ItemRef::Kind::kMain, 0};
  if (!HasRecipe(document, main)) {
    // Without a recipe the earlier drawn background must go, or Background() would keep returning
    // it in place of the file the configuration names.
    drawnBackground_.reset();
    drawnBackgroundKey_.clear();
  } else {
    const std::string logo = Get(document, check::kMainSet, check::kDesignerLogo);
    std::error_code error;
    // The time is part of the key so that a logo replaced under the same name, or one that turns
    // up later, has the background drawn again. An empty or refused name gives a fixed time and
    // does not touch the disc.
    const auto logoTime = logo.empty() || disc_->RefusePath(logo)
                              ? fs::file_time_type()
                              : fs::last_write_time(MapWindowsPathToNative(discWindows_ + check::Utf8ToCp936(logo)), error);
    const std::string key = Get(document, check::kMainSet, check::kDesignerBackground) + "\n" +
                            Get(document, check::kMainSet, check::kDesignerTitle) + "\n" +
                            Get(document, check::kMainSet, check::kDesignerSubtitle) + "\n" + logo + "\n" +
                            std::to_string(logoTime.time_since_epoch().count());
    drawing::BackgroundStyle style;
    std::string why;
    // Drawn for an earlier change from the same recipe, it is not drawn again.
    const bool drawnAlready = key == drawnBackgroundKey_ && drawnBackground_;
    // The parser is skipped for a background already drawn, so style stays at its defaults then;
    // the branch that draws is not entered in that case either.
    if (!drawnAlready && !drawing::ParseBackground(Get(document, check::kMainSet, check::kDesignerBackground), style, &why)) {
      AddNote(main, "the designer cannot read the background's recipe (" + why + ")", "设计器无法读取背景的配方（" + why + "）");
      drawnBackground_.reset();
      drawnBackgroundKey_.clear();
    } else if (const drawing::FontLibrary* fonts = drawnAlready ? nullptr : Fonts(main)) {
      Raster raster = drawing::DrawBackground(*fonts, style, Get(document, check::kMainSet, check::kDesignerTitle),
                                              Get(document, check::kMainSet, check::kDesignerSubtitle));
      PlaceLogo(logo, raster);
      // Encoded and named before the raster is moved into the member; the key is stored last, once
      // everything it stands for is in place.
      drawnBackgroundBytes_ = drawing::EncodeBmp24(raster);
      drawnBackgroundName_ = "background-" + Hex(Fnv(drawnBackgroundBytes_), 12) + ".bmp";
      drawnBackground_ = std::move(raster);
      drawnBackgroundKey_ = key;
    }
    // Runs for a background drawn earlier too, so a file deleted from the disc is written again
    // and a changed key is put back.
    if (drawnBackground_ && WriteMissing(main, kPictureFolder, drawnBackgroundName_, drawnBackgroundBytes_)) {
      set(check::kMainSet, check::kBackground, kPictureFolder + "\\" + drawnBackgroundName_);
    }
  }
  if (items.empty()) return changed;
  // Fetched after the main item is settled, so buttons are blended with the new background and not
  // the one before the change.
  const Raster* background = Background(document);
  // Hashed once here and shared, since going over all the background's pixels for each button
  // would be wasted work.
  const std::string backgroundKey = background != nullptr ? RasterKey(*background) : "";

  for (const ItemRef& item : items) {
    if (!HasRecipe(document, item)) continue;
    const std::optional<Drawn> drawn = DrawItem(document, item, background, backgroundKey);
    if (!drawn) continue;
    // Both files must be in place before either key is set, so a failed write cannot leave a
    // button with one new picture and one old.
    if (!WriteMissing(item, kPictureFolder, drawn->normalName, drawn->normal) ||
        !WriteMissing(item, kPictureFolder, drawn->hoverName, drawn->hover)) continue;
    const RecipeKeys keys = KeysOf(item);
    set(item.Section(), keys.normal, kPictureFolder + "\\" + drawn->normalName);
    set(item.Section(), keys.hover, kPictureFolder + "\\" + drawn->hoverName);
  }
  // Imported originals with soft edges, composed over the background under their place.
  for (const ItemRef& item : items) {
    for (const char* field : {"normal", "hover"}) {
      const std::string original = Get(document, item.Section(), OriginalKey(item, field));
      // The two fields are independent: a button may have an original for its normal picture only,
      // and its hover key is then not touched here.
      if (original.empty()) continue;
      const auto composed = Compose(document, item, original, background, backgroundKey);
      if (!composed || !WriteMissing(item, kPictureFolder, composed->first, composed->second)) continue;
      const RecipeKeys keys = KeysOf(item);
      set(item.Section(), std::string(field) == "hover" ? keys.hover : keys.normal,
          kPictureFolder + "\\" + composed->first);
    }
  }
  return changed;
}

}  // namespace tallix::designer
