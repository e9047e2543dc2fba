// From a disc folder to what an author hands to a duplicator: a new disc's first files, the
// findings that would make the image wrong on Windows or Linux, and the image itself: ISO 9660
// with Joliet names (what Windows reads) and Rock Ridge names and modes (what Linux reads),
// written by xorriso, holding the disc folder, both launchers and an autorun.inf.
//
// Files the designer keeps in a disc folder that never go onto an image: Config.ini.bak (the
// copy kept while saving) and anything whose name begins with ".tallix-" (the designer's
// temporaries, in any folder of the disc). Whatever else is in the folder goes on the image.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finding.h"

namespace tallix::designer {

// The start of the name of every temporary file or folder the designer makes, in a disc folder or
// beside an image: left off images, and recognisable if a killed run leaves one behind.
inline constexpr std::string_view kDesignerTemporaryPrefix = ".tallix-";

// Whether a file of the disc folder is the designer's own and stays off the image. `relative` is
// the disc-relative path with '/' between names.
bool IsDesignerFile(std::string_view relative);

// ---- A new disc

// Lays out an empty disc in `folder`, which must not exist yet (its parent must) or be an empty
// folder. It gets Config.ini in code page 936 with CRLF line endings, every [MainSet] key present
// in the order of the key reference (ButtonNum=0, the three pictures empty, the exit button at
// 0, 0 with the tooltip 退出), and an empty Pic folder for the pictures. Nothing is overwritten,
// and a failed layout leaves nothing behind. Returns nullopt when done, else why not.
// `configBytes`: the new Config.ini; empty: NewDiscConfigBytes().
std::optional<check::Phrase> NewDisc(const std::filesystem::path& folder, std::string_view configBytes = {});

// The exact bytes of a new disc's Config.ini.
std::string NewDiscConfigBytes();

// ---- The image

struct ImageRequest {
  std::filesystem::path disc;
  // The image file to write; its folder must exist and must not be inside the disc.
  std::filesystem::path output;
  // nullopt: DefaultLabel(disc).
  std::optional<std::string> label;
  // Where Tallix.exe, tallix, autorun.sh and (when there) fonts/ are taken from: a
  // scripts/disc-build output folder. Empty: DefaultLaunchersFolder().
  std::filesystem::path launchers;
  // The xorriso program: a name looked up on PATH, or a path.
  std::string xorriso = "xorriso";
  // Whether the checker's findings on Config.ini are among the image's. The checker reads the
  // disc with the launcher's code, which must run on the thread that renders faces; a caller that
  // writes the image on another thread checks there first (CheckImage) and passes false here.
  bool withChecker = true;
};

// Something the image would break, or that the author may not expect of it.
struct ImageFinding {
  check::Severity severity = check::Severity::kError;
  // The file or folder it is about, relative to the disc, as Config.ini names files: UTF-8 with
  // backslashes ("Pic\\背景.bmp"); "Config.ini" for the checker's findings; empty for the label.
  std::string path;
  int line = 0;  // the line of Config.ini, for the checker's findings; 0 otherwise
  std::string code;
  check::Phrase text;
};

// The label of a disc folder when none is given: its name in capitals, every run of characters
// outside A-Z, 0-9 and _ made one _, cut to 32 characters; "TALLIX" when nothing is left.
std::string DefaultLabel(const std::filesystem::path& disc);

// Where the launchers are looked for: the folder TALLIX_LAUNCHERS names, share/tallix/launchers
// beside the program as it is installed (../share/tallix/launchers from its own folder), else
// build/disc of the source tree this program was built from (where a launcher missing there is
// taken from that tree's own builds: build-disc/tallix, build-win32/Tallix.exe).
std::filesystem::path DefaultLaunchersFolder();

// What stands in the way of the image, or should be known about it, found without writing
// anything: names Windows would lose or confuse (longer than Joliet holds, differing only in
// case, characters or paths Windows cannot hold, not UTF-8), what is not a plain file or folder,
// the label, missing launchers, and the checker's findings on Config.ini (see withChecker).
// Errors first, then warnings, each group in the order of the disc's paths.
std::vector<ImageFinding> CheckImage(const ImageRequest& request);

struct ImageProgress {
  // Called with the share written, 0 to 100, as xorriso reports it, and with 100 when done.
  std::function<void(double percent)> onPercent;
  // Read while xorriso runs: once true, xorriso is stopped and nothing is written.
  const std::atomic<bool>* cancel = nullptr;
};

struct ImageResult {
  bool written = false;
  std::string label;                     // the volume label used
  std::vector<ImageFinding> findings;    // CheckImage's, whether written or not
  std::optional<check::Phrase> failure;  // why nothing was written, when no error finding says it
};

// CheckImage, then, when no error stands, the image: written by xorriso to a temporary name
// beside `output` and renamed to it when complete (an existing file of that name is replaced only
// then). A failed or cancelled run leaves no file behind.
ImageResult BuildDiscImage(const ImageRequest& request, const ImageProgress& progress = {});

// ---- The designer's command lines

// `tallix-designer --image OUT.iso [--label NAME] [--launchers DIR] DISC`. `arguments` are the
// command line without the program's name. Prints the findings, progress and the outcome.
// Returns 0 when the image is written, 2 when errors stand in its way, 3 when it could not be
// made as asked (arguments, xorriso missing or failing, interrupted).
int RunImageCommand(const std::vector<std::string>& arguments);

// `tallix-designer --new DIR`: `arguments` are {"--new", DIR}. Lays out the new disc and says so;
// returns 0 when done (the designer then opens DIR), 3 when not.
int RunNewDiscCommand(const std::vector<std::string>& arguments);

}  // namespace tallix::designer
