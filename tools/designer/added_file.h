// A file brought into the disc from elsewhere on the author's computer, written as its bytes
// arrive: a program of hundreds of megabytes is never held in memory. It is written into a
// temporary file beside the name it takes and renamed there only when it is whole, so that the
// disc never shows half a file, and never over a file the author did not agree to replace.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include "windows/file_writing.h"
#else
#include "file_writing.h"
#endif
#include "finding.h"

namespace tallix::designer {

// Where an added file goes: the real folder it lands in (made as needed) and its name there,
// spelled as on the disc when a file of the name in other letters is there already (Windows
// takes the two for one).
struct AddedPlace {
  std::string folder;
  std::string name;
  bool exists = false;  // a file of the name is there
  std::optional<check::Phrase> refusal;
};

// The place of `components` under the disc's real folder `disc`. Every folder on the way must
// be a real folder, never a symbolic link (which could lead out of the disc), and the name
// itself no folder and no link. `makeFolders`: the missing folders are made (for the write);
// otherwise only looked at (for the author's question before it).
AddedPlace PlaceOfAddedFile(const std::string& disc, const std::vector<std::string>& components, bool makeFolders);

class AddedFile {
 public:
  // A temporary file in `place.folder`; failed() says whether it could be made.
  explicit AddedFile(const AddedPlace& place);
#ifdef _WIN32
  // The temporary file goes unless it was placed.
  ~AddedFile();
  AddedFile(const AddedFile&) = delete;
  AddedFile& operator=(const AddedFile&) = delete;
#endif

  bool failed() const { return failed_; }
  // Appends the next bytes; false (and failed()) once a write fails.
  bool Write(std::string_view bytes);
  // Flushes the file and renames it to its name, over an existing file only when `replace`.
  // nullopt when placed, else why not (the temporary file is gone either way).
  std::optional<check::Phrase> Place(bool replace);

  std::size_t written() const { return written_; }

 private:
  AddedPlace place_;
#ifdef _WIN32
  std::wstring temporaryPath_;  // "" once placed
  UniqueHandle temporary_;
#else
  TemporaryFile temporary_;
#endif
  std::size_t written_ = 0;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace tallix::designer
