// What the checker needs from the system it runs on beyond the Windows API and the class
// library: reading a file's bytes, the spelling of a path on the disc, what the system makes of
// a program file, the console, the user's language, PNG pictures and the choice of display. One
// implementation per system (host_linux.cpp, host_windows.cpp); nothing else in the checker
// knows which system it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tallix::check::host {

// The folder named on the command line as a full Windows path (code page 936, backslashes);
// empty when it names no folder.
std::string DiscFolder(const std::string& argument);

// A command-line argument as UTF-8 text, for messages.
std::string ArgumentText(const std::string& argument);

// The start of a file and its size.
struct FileHead {
  std::string bytes;  // at most the limit asked for
  std::uint64_t size = 0;
};

// At most `limit` bytes from the start of a file named by a Windows path, with the file's size,
// or nullopt when it cannot be read (missing, a folder, no permission).
std::optional<FileHead> ReadFileHead(const std::string& windowsPath, std::size_t limit);

// What tells this state of a file from any other without reading it (its identity, size and
// times), as text; nullopt when there is no such file, or when it changed so recently that a
// second change within the clock's step would keep the same times, so that nothing read from
// it now may stand for it later.
std::optional<std::string> SettledStamp(const std::string& windowsPath);

// The path as its files and folders are spelled on the disc, found as the launcher's lookups
// find it (ignoring case where the exact spelling is missing); empty when it does not resolve.
std::string SpellingOnDisc(const std::string& windowsPath);

// Whether the launcher's clicks are checked for Linux, where a program or script is started by
// the launcher itself and everything else (Windows programs among it) goes to the desktop's
// opener.
bool ChecksForLinux();

// How the Linux launcher gets on with a program (ELF) or script ("#!") file that it starts itself.
struct LinuxStart {
  enum Outcome {
    kStarts,               // runs (a script without its execute bit through its interpreter)
    kNotExecutable,        // a program without its execute bit: refused
    kNoInterpreter,        // a script without its execute bit whose "#!" names no absolute path
    kInterpreterMissing,   // the interpreter that the "#!" line names is not on this system
  } outcome = kStarts;
  std::string interpreter;  // UTF-8, for kInterpreterMissing
};
LinuxStart HowLinuxStarts(const std::string& windowsPath);

// Writes UTF-8 text to standard output or standard error, in the encoding the console expects.
void Write(const std::string& utf8, bool toStandardError);

// Whether the user's language is Chinese.
bool PrefersChinese();

// Whether this build can render the launcher off-screen.
bool PreviewAvailable();

// Makes the display that previews draw on current. Call before any window exists.
void UsePreviewDisplay();

// The top-level windows made on this thread between these two calls are drawn as on the
// screen but never seen there: no frame on the author's desktop, no taskbar button, the
// keyboard left where it was. The headless display shows nothing to anyone anyway.
void BeginUnseenWindows();
void EndUnseenWindows();

// How hard PNG encoding works at making the picture small: files are written once and kept,
// while a picture sent to a page at every change must above all be quick to make.
enum class PngEffort { kSmallest, kFastest };

// Rows of 0x00RRGGBB pixels, top row first, as the bytes of a PNG file; false with `error` set
// when they cannot be encoded (an empty picture, or a build without a PNG encoder).
bool EncodePng(int width, int height, const std::uint32_t* pixels, PngEffort effort, std::string* png,
               std::string* error);

// The same written as a file, encoded for size; false with `error` set when the file cannot be
// written. `path` is a path of the host system, as given on the command line.
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels, std::string* error);

// A folder for the pictures of --preview-states, made with its parents when missing; false
// when impossible.
bool MakeFolder(const std::string& path);

}  // namespace tallix::check::host
