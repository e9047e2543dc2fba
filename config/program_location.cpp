// Where the program and its configuration file lie: everything is relative to the executable.
#include <windows.h>

#include <string>

#include "launcher_config.h"

namespace {

// The executable's full path as the system reports it into a buffer of `bufferSize` bytes.
std::string ModulePath(DWORD bufferSize) {
  std::string buffer(bufferSize, '\0');
  DWORD length = GetModuleFileNameA(NULL, buffer.data(), bufferSize);
  // A path longer than the buffer arrives cut and terminated; take what is there.
  buffer.resize(length < bufferSize ? length : bufferSize - 1);
  return buffer;
}

}  // namespace

std::string LocateConfigFile() {
  std::string path = ModulePath(255);
  size_t lastBackslash = path.rfind('\\');
  // Without any backslash there is no directory part, so the name stands alone after one.
  std::string directory = lastBackslash == std::string::npos ? std::string() : path.substr(0, lastBackslash);
  return directory + "\\Config.ini";
}

std::string ProgramDirectory() {
  std::string path = ModulePath(MAX_PATH);
  size_t lastBackslash = path.rfind('\\');
  return lastBackslash == std::string::npos ? std::string() : path.substr(0, lastBackslash + 1);
}

namespace {

// Whether the text's last character is a backslash: in code page 936 the byte 0x5C may also be
// the second half of a double-byte character, so the characters are walked from the start.
bool EndsWithBackslash(const std::string& text) {
  bool last = false;
  for (size_t i = 0; i < text.size(); ++i) {
    last = text[i] == '\\';
    if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) {
      ++i;
      last = false;
    }
  }
  return last;
}

}  // namespace

DiscLocation DiscInFolder(const std::string& folder) {
  DiscLocation disc;
  disc.programDirectory = folder;
  if (!EndsWithBackslash(disc.programDirectory)) disc.programDirectory += '\\';
  disc.configFile = disc.programDirectory + "Config.ini";
  return disc;
}
