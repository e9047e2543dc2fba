/*
 * Identifies a regular file by volume, index, size and two times, and reads its bytes together
 * with that identity. The public functions open the path through OpenRegular and take the version
 * from the open handle. Both reads go through ReadUpTo, which takes the version before and after
 * reading and returns nothing if the two differ.
 */
#include "windows/file_version.h"

#include <windows.h>

#include "windows/file_writing.h"
#include "windows/wide_path.h"

namespace tallix::designer {
namespace {

// FILETIME's ticks (100 ns since 1601) as the Unix clock's, which clock_gettime reads too.
timespec FromTicks(std::int64_t ticks) {
  constexpr std::int64_t kUnixEpoch = 116444736000000000LL;
  const std::int64_t since = ticks - kUnixEpoch;
  std::int64_t seconds = since / 10000000;
  std::int64_t rest = since % 10000000;
  // Division rounds toward zero, so times before 1970 need a borrow to keep the nanoseconds from
  // going negative. One tick before the epoch gives seconds 0 and rest -1, which becomes -1 s and
  // 999999900 ns.
  if (rest < 0) {
    rest += 10000000;
    --seconds;
  }
  return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 100)};
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Opened to read, sharing everything, so that the author's editor keeps its file and may
// even replace it meanwhile; a folder does not open this way, and a device is refused here.
UniqueHandle OpenRegular(const std::string& path) {
  const std::optional<std::wstring> wide = LongPath(path);
  if (!wide) return UniqueHandle();
  UniqueHandle file(CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Opening can succeed on a pipe or a console, where a read might wait without end, so anything
  // that is not a disk file is closed here.
  if (file.valid() && GetFileType(file.get()) != FILE_TYPE_DISK) file.Reset();
  return file;
}

std::optional<FileVersion> VersionOf(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  // Two queries are needed: the first gives volume, index and size, the second the change time,
  // which the first does not report.
  if (!GetFileInformationByHandle(file, &info) ||
      !GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    return std::nullopt;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  FileVersion version;
  version.volume = info.dwVolumeSerialNumber;
  version.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  version.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  version.modified = FromTicks(basic.LastWriteTime.QuadPart);
  version.changed = FromTicks(basic.ChangeTime.QuadPart);
  return version;
}

// `whole` decides what happens to a file above the limit. With a limit of 100 and a file of 250
// bytes, a whole read returns nothing, while a head read returns 100 bytes and a version whose
// size still says 250.
std::optional<RegularFileContent> ReadUpTo(const std::string& path, std::size_t limit, bool whole) {
  UniqueHandle file = OpenRegular(path);
  if (!file.valid()) return std::nullopt;
  std::optional<FileVersion> before = VersionOf(file.get());
  if (!before || (whole && before->size > limit)) return std::nullopt;
  const std::size_t wanted = static_cast<std::size_t>(before->size < limit ? before->size : limit);
  RegularFileContent content;
  content.bytes.resize(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const std::size_t left = wanted - got;
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD read = 0;
    if (!ReadFile(file.get(), content.bytes.data() + got, chunk, &read, nullptr)) return std::nullopt;
    // The file ended sooner than its size promised; the test of `got` below then rejects the read.
    if (read == 0) break;
    got += read;
  }
  // A file another program writes meanwhile is no version of anything.
  std::optional<FileVersion> after = VersionOf(file.get());
  // Both versions come from the same handle, so they describe one file even if another has taken
  // its name meanwhile.
  if (got != wanted || !after || !(*after == *before)) return std::nullopt;
  content.version = *before;
  return content;
}

}  // namespace

bool FileVersion::operator==(const FileVersion& other) const {
  return volume == other.volume && index == other.index && size == other.size && Same(modified, other.modified) &&
         Same(changed, other.changed);
}

bool FileVersion::SettledBy(const timespec& readStart, const timespec& settle) const {
  // Subtracting the nanoseconds may need a borrow: 100.2 s less 3.5 s is first 97 s and -300000000
  // ns, then 96 s and 700000000 ns.
  timespec quietSince{readStart.tv_sec - settle.tv_sec, readStart.tv_nsec - settle.tv_nsec};
  if (quietSince.tv_nsec < 0) {
    quietSince.tv_nsec += 1000000000L;
    --quietSince.tv_sec;
  }
  // Both comparisons are strict: a file written exactly `settle` before the read is not settled
  // yet.
  return Before(modified, quietSince) && Before(changed, quietSince);
}

std::optional<FileVersion> RegularFileVersion(const std::string& path) {
  UniqueHandle file = OpenRegular(path);
  return file.valid() ? VersionOf(file.get()) : std::nullopt;
}

std::optional<RegularFileContent> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  return ReadUpTo(path, maxBytes, true);
}

std::optional<RegularFileContent> ReadRegularFileHead(const std::string& path, std::size_t limit) {
  return ReadUpTo(path, limit, false);
}

}  // namespace tallix::designer
