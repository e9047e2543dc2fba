/*
 * Decides whether a file starts with a usable "#!" line and splits that line into an interpreter
 * path and at most one argument. The reader gathers the first bytes and hands them to the parser,
 * which touches no file itself. An unopenable file and an unusable line both give an empty result.
 */
#include "shell/script_interpreter.h"

#include <fcntl.h>
#include <unistd.h>

namespace tallix::win32 {
namespace {

// The most of a file the system looks at for its "#!" line.
constexpr size_t kLineLimit = 256;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<InterpreterLine> ParseInterpreterLine(std::string_view head) {
  if (head.substr(0, 2) != "#!") return std::nullopt;
  head = head.substr(0, kLineLimit);
  const size_t end = head.find('\n');
  // A full 256 bytes without a newline may hold a name cut short, so it is refused; a shorter head
  // simply ends its line at its last byte.
  if (end == std::string_view::npos && head.size() == kLineLimit) return std::nullopt;
  std::string_view line = head.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  size_t nameEnd = 0;
  while (nameEnd < line.size() && !IsBlank(line[nameEnd])) ++nameEnd;
  std::string_view rest = line.substr(nameEnd);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  // "#! /bin/sh -e x" gives "/bin/sh" and the single argument "-e x".
  InterpreterLine parsed{std::string(line.substr(0, nameEnd)), std::string(rest)};
  if (parsed.interpreter.empty() || parsed.interpreter.front() != '/') return std::nullopt;
  if (parsed.interpreter.find('\0') != std::string::npos || parsed.argument.find('\0') != std::string::npos) {
    return std::nullopt;  // no such name can reach the system
  }
  return parsed;
}

std::optional<InterpreterLine> ReadInterpreterLine(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  char buffer[kLineLimit];
  size_t got = 0;
  // One read may return less than was asked for, so it repeats until the buffer is full, the file
  // ends or an error comes.
  while (got < sizeof buffer) {
    const ssize_t n = read(fd, buffer + got, sizeof buffer - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return ParseInterpreterLine(std::string_view(buffer, got));
}

}  // namespace tallix::win32
