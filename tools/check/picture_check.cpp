#include "picture_check.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "check_memo.h"
#include "host.h"

namespace tallix::check {
namespace {

// Enough for the headers of any bitmap.
constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kFileHeader = 14;

// Little-endian on whatever host. The casts to unsigned char keep bytes from 0x80 up from being
// sign-extended: 0x36 0x80 gives 0x8036. There is no bounds check, so the caller makes sure that
// at + 1 lies inside b.
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (uint32_t{U16(b, at + 2)} << 16); }

bool StartsWith(const std::string& bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && std::memcmp(bytes.data(), mark.data(), mark.size()) == 0;
}

// The format of a file that is not a bitmap, by its signature; empty when unknown.
const char* OtherPictureFormat(const std::string& head) {
  if (StartsWith(head, "\x89PNG\r\n\x1A\n")) return "PNG";
  if (StartsWith(head, "\xFF\xD8\xFF")) return "JPEG";
  if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) return "GIF";
  // RIFF is a container for other formats too, so the type at byte 8, after the four-byte length,
  // decides.
  if (head.size() >= 12 && StartsWith(head, "RIFF") && head.compare(8, 4, "WEBP") == 0) return "WebP";
  if (StartsWith(head, "II*\0") || StartsWith(head, "MM\0*")) return "TIFF";
  if (StartsWith(head, std::string_view("\0\0\1\0", 4))) return "ICO";
  return "";
}

bool HasBmpName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".bmp";
}

const char* CompressionName(uint32_t compression) {
  switch (compression) {
    case 1: return "RLE8";
    case 2: return "RLE4";
    case 3: return "BITFIELDS";
    case 4: return "JPEG";
    case 5: return "PNG";
    case 6: return "ALPHABITFIELDS";
    default: return nullptr;
  }
}

void Fail(PictureVerdict* verdict, const char* code, Phrase text, Phrase fix = {}) {
  verdict->failureCode = code;
  verdict->failure = std::move(text);
  verdict->fix = std::move(fix);
}

const Phrase kSaveAsBmp = {"save it as a 24-bit BMP", "请另存为 24 位 BMP"};

void Unsupported(PictureVerdict* verdict, Phrase kind) {
  Fail(verdict, "unsupported",
       Compose({"is a BMP file of a kind that is not loaded as a bitmap ({0})", "是无法作为位图载入的 BMP 文件（{0}）"}, {kind}),
       kSaveAsBmp);
}

void Truncated(PictureVerdict* verdict, uint64_t have, uint64_t need) {
  Fail(verdict, "truncated",
       Compose({"is cut short (the file has {0} bytes, its header needs {1})", "不完整（文件只有 {0} 字节，文件头需要 {1} 字节）"},
               {Same(static_cast<long long>(have)), Same(static_cast<long long>(need))}),
       {"copy or save it again", "请重新复制或保存"});
}

// A file that starts like a bitmap: which of its promises the rest does not keep.
void DiagnoseBitmap(const std::string& head, uint64_t size, PictureVerdict* verdict) {
  if (size < kFileHeader + 4) return Truncated(verdict, size, kFileHeader + 40);
  const uint32_t infoSize = U32(head, kFileHeader);
  const bool core = infoSize == 12;
  // Windows reads only its own headers' sizes: 12, 40, 52, 56, 108 and 124 bytes (not OS/2 2.x's
  // 16 or 64, and nothing in between).
  if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124) {
    return Unsupported(verdict, Compose({"an information header of {0} bytes, where Windows reads only 12, 40, 52, 56, 108 or 124",
                                         "信息头为 {0} 字节，而 Windows 只读取 12、40、52、56、108 或 124 字节的信息头"},
                                        {Same(static_cast<long long>(infoSize))}));
  }
  if (size < kFileHeader + infoSize || head.size() < kFileHeader + infoSize) {
    return Truncated(verdict, size, kFileHeader + infoSize);
  }
  const size_t at = kFileHeader;
  const int64_t width = core ? U16(head, at + 4) : static_cast<int32_t>(U32(head, at + 4));
  const int64_t rawHeight = core ? U16(head, at + 6) : static_cast<int32_t>(U32(head, at + 8));
  const int bits = core ? U16(head, at + 10) : U16(head, at + 14);
  const uint32_t compression = !core && infoSize >= 20 ? U32(head, at + 16) : 0;
  const int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;

  if (compression > 6 || compression == 4 || compression == 5) {
    const char* name = CompressionName(compression);
    return Unsupported(verdict, name != nullptr
                                    ? Compose({"it holds a {0} picture inside", "内嵌 {0} 图片"}, {Same(name)})
                                    : Compose({"compression {0}", "压缩方式 {0}"}, {Same(static_cast<long long>(compression))}));
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return Unsupported(verdict, Compose({"{0} bits per pixel", "每像素 {0} 位"}, {Same(static_cast<long long>(bits))}));
  }
  if (width <= 0 || height <= 0) {
    return Unsupported(verdict, Compose({"a size of {0} x {1}", "尺寸 {0} x {1}"},
                                        {Same(static_cast<long long>(width)), Same(static_cast<long long>(rawHeight))}));
  }
  if (width > 32767 || height > 32767 || width * height > (int64_t{1} << 26)) {
    return Unsupported(verdict, Compose({"too large: {0} x {1}", "过大：{0} x {1}"},
                                        {Same(static_cast<long long>(width)), Same(static_cast<long long>(height))}));
  }
  const uint64_t offset = U32(head, 10);
  if (compression == 0 || compression == 3 || compression == 6) {
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    const uint64_t start = offset != 0 ? offset : kFileHeader + infoSize;
    const uint64_t need = start + stride * static_cast<uint64_t>(height);
    if (size < need) return Truncated(verdict, size, need);
  } else if (offset >= size) {
    return Truncated(verdict, size, offset + 1);
  }
  Fail(verdict, "damaged",
       {"is a damaged BMP file (its tables or compressed rows do not add up)", "是已损坏的 BMP 文件（颜色表或压缩数据不完整）"},
       kSaveAsBmp);
}

// Pixels of a loaded bitmap as 0x00RRGGBB, top row first.
std::vector<uint32_t> ReadPixels(HBITMAP bitmap, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // The negative height asks for the top row first. At 32 bits per pixel rows have no padding, so
  // the buffer of width * height fits exactly.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  if (rows != height) return {};
  // The top byte is not colour; left set, it would make the comparisons with kWhite fail.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

constexpr uint32_t kWhite = 0xFFFFFF;

// 0xC8C8C8 is pale, with 200 in each channel; 0xC7FFFF is not, because its red is 199.
bool IsPale(uint32_t p) {
  return p != kWhite && static_cast<int>((p >> 16) & 0xFF) >= kPaleChannelFloor &&
         static_cast<int>((p >> 8) & 0xFF) >= kPaleChannelFloor && static_cast<int>(p & 0xFF) >= kPaleChannelFloor;
}

// Fills inward from the white pixels of the border, then scans the whole picture. In a 3 x 3
// picture with a black rim and a white centre the fill finds no start, so the centre counts as one
// enclosed pixel at (1, 1).
void Analyse(const std::vector<uint32_t>& pixels, int width, int height, PictureVerdict* verdict) {
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
  // The white reachable from the edge through white (4-neighbours) is the outside of the shape.
  std::vector<uint8_t> outside(pixels.size(), 0);
  // An explicit stack, because recursion over a large white area could exhaust the call stack.
  std::vector<int> stack;
  auto visit = [&](int x, int y) {
    const size_t i = static_cast<size_t>(y) * width + x;
    if (pixels[i] == kWhite && !outside[i]) {
      // Marked when pushed rather than when popped, so a pixel enters the stack at most once.
      outside[i] = 1;
      stack.push_back(static_cast<int>(i));
    }
  };
  for (int x = 0; x < width; ++x) {
    visit(x, 0);
    visit(x, height - 1);
  }
  for (int y = 0; y < height; ++y) {
    visit(0, y);
    visit(width - 1, y);
  }
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int x = i % width, y = i / width;
    if (x > 0) visit(x - 1, y);
    if (x + 1 < width) visit(x + 1, y);
    if (y > 0) visit(x, y - 1);
    if (y + 1 < height) visit(x, y + 1);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = at(x, y);
      if (p == kWhite) {
        if (!outside[static_cast<size_t>(y) * width + x]) {
          // The test sees the count before it is raised, so only the first enclosed pixel in
          // reading order sets the position.
          if (verdict->enclosedWhitePixels++ == 0) {
            verdict->firstEnclosedX = x;
            verdict->firstEnclosedY = y;
          }
        }
        continue;
      }
      if (!IsPale(p)) continue;
      const bool touchesWhite = (x > 0 && at(x - 1, y) == kWhite) || (x + 1 < width && at(x + 1, y) == kWhite) ||
                                (y > 0 && at(x, y - 1) == kWhite) || (y + 1 < height && at(x, y + 1) == kWhite);
      // Counted once however many neighbours are white; enclosed white counts as well as outside
      // white.
      if (touchesWhite) ++verdict->paleFringePixels;
    }
  }
}

}  // namespace

void DiagnoseUnloadable(const std::string& path, PictureVerdict* verdict) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return Fail(verdict, "missing", {"does not exist", "不存在"});
  }
  // Folders must be caught before the read, which returns nothing for them too and would have them
  // reported as unreadable.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return Fail(verdict, "folder", {"is a folder, not a picture", "是文件夹，不是图片"});
  }
  const std::optional<host::FileHead> file = host::ReadFileHead(path, kHeadBytes);
  if (!file) return Fail(verdict, "unreadable", {"cannot be read", "无法读取"});
  const std::string& head = file->bytes;
  if (file->size == 0) return Fail(verdict, "empty", {"is an empty file", "是空文件"});
  if (StartsWith(head, "BM")) return DiagnoseBitmap(head, file->size, verdict);
  const std::string format = OtherPictureFormat(head);
  if (!format.empty()) {
    return Fail(verdict, "other-format",
                HasBmpName(path) ? Compose({"is a {0} picture under a .bmp name", "实际是改名为 .bmp 的 {0} 图片"}, {Same(format)})
                                 : Compose({"is a {0} picture", "是 {0} 图片"}, {Same(format)}),
                {"convert it to a 24-bit BMP (the launcher reads only BMP files)",
                 "请转换为 24 位 BMP（启动器只能读取 BMP 文件）"});
  }
  Fail(verdict, "not-bmp", {"is not a BMP file", "不是 BMP 文件"}, kSaveAsBmp);
}

const PictureVerdict& PictureShelf::Examine(const std::string& path) {
  auto found = seen_.find(path);
  if (found != seen_.end()) return found->second;
  PictureVerdict& verdict = seen_[path];
  // Stamped before it is read: a change while it is read gives the next check another stamp.
  const std::optional<std::string> stamp = memo_ != nullptr ? host::SettledStamp(path) : std::nullopt;
  if (stamp) {
    const auto kept = memo_->pictures.find(path);
    if (kept != memo_->pictures.end() && kept->second.stamp == *stamp) return verdict = kept->second.verdict;
  }
  Load(path, &verdict);
  if (stamp) memo_->pictures[path] = CheckMemo::Picture{*stamp, verdict};
  return verdict;
}

void PictureShelf::Load(const std::string& path, PictureVerdict* out) {
  PictureVerdict& verdict = *out;
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  BITMAP info{};
  if (bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) != 0 && info.bmWidth > 0 && info.bmHeight > 0) {
    verdict.loaded = true;
    verdict.width = info.bmWidth;
    verdict.height = info.bmHeight;
    const std::vector<uint32_t> pixels = ReadPixels(bitmap, info.bmWidth, info.bmHeight);
    if (!pixels.empty()) Analyse(pixels, info.bmWidth, info.bmHeight, &verdict);
  } else {
    DiagnoseUnloadable(path, &verdict);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
}

}  // namespace tallix::check
