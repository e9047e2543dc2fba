// Any bytes as a profile file: decoding, lookups and listings must give a defined answer, and
// the API must keep inside the caller's buffer whatever its size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "kernel/path_mapping.h"
#include "kernel/profile_index.h"
#include "kernel/profile_text.h"

namespace {

// The questions a launcher asks, and a few that reach the odd corners of the parser.
const char* const kQuestions[][2] = {
    {"MainSet", "ButtonNum"}, {"mainset", "bmpBackgroundPath"}, {"Button1", "BntTooltip"},
    {"", ""},                 {"\x81\x5D", "k"},                {"A", "\xB0\x41"},
};

// One file per fuzzing process, removed when it exits.
struct ScratchFileOwner {
  std::string path = "/tmp/tallix-profile-fuzz-" + std::to_string(getpid()) + ".ini";
  ~ScratchFileOwner() { std::remove(path.c_str()); }
};

const std::string& ScratchFile() {
  static const ScratchFileOwner owner;
  return owner.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tallix::win32::ProfileIndex index(tallix::win32::DecodeProfileBytes(bytes));
  for (const auto& question : kQuestions) index.Find(question[0], question[1]);
  for (const std::string& section : index.SectionNames()) {
    index.Find(section, "k");
    // Every key listed for a section must be found in it.
    for (const std::string& key : index.KeyNames(section)) {
      if (!index.Find(section, key)) __builtin_trap();
    }
  }

  // The API over the same bytes as a file, with buffers exactly the size asked for so that
  // any write past them is caught.
  if (FILE* file = std::fopen(ScratchFile().c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  const std::string windowsPath = tallix::win32::NativePathToWindows(ScratchFile());
  const DWORD bufferSize = size > 0 ? 1 + data[0] % 100 : 1;
  for (const auto& question : kQuestions) {
    std::vector<char> buffer(bufferSize);
    DWORD copied = GetPrivateProfileStringA(question[0], question[1], "dflt ", buffer.data(), bufferSize, windowsPath.c_str());
    if (copied >= bufferSize) __builtin_trap();
  }
  std::vector<char> list(bufferSize);
  GetPrivateProfileStringA(nullptr, nullptr, "", list.data(), bufferSize, windowsPath.c_str());
  GetPrivateProfileStringA("MainSet", nullptr, "", list.data(), bufferSize, windowsPath.c_str());
  return 0;
}
