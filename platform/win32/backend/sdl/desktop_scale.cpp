#include "backend/sdl/desktop_scale.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tallix::win32 {
namespace {

// The resolution at which a desktop draws at scale 1.
constexpr double kBaseDpi = 96.0;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// A plain decimal number: digits, optionally a point and more digits. Read by hand, since
// strtod follows the locale's decimal separator, and X resources and the environment do not.
std::optional<double> PlainNumber(std::string_view text) {
  text = Trimmed(text);
  double value = 0;
  double unit = 1;
  bool point = false;
  bool digits = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        unit /= 10;
        value += (c - '0') * unit;
      } else {
        value = value * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> WholeScale(std::optional<double> scale) {
  if (!scale || *scale <= 0) return std::nullopt;
  const double rounded = std::floor(*scale + 0.5);
  if (rounded < 1) return 1;
  if (rounded > kMaxDesktopScale) return kMaxDesktopScale;
  return static_cast<int>(rounded);
}

std::optional<double> FromText(const char* text) {
  if (text == nullptr) return std::nullopt;
  return PlainNumber(text);
}

// The value of Xft.dpi in resource text ("name:\tvalue" lines); the last one counts, as in the
// resource database.
std::optional<double> XftDpi(const char* resources) {
  if (resources == nullptr) return std::nullopt;
  constexpr std::string_view kName = "Xft.dpi";
  std::optional<std::string_view> found;
  std::string_view rest = resources;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = Trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.substr(0, kName.size()) != kName) continue;
    line = Trimmed(line.substr(kName.size()));
    if (line.empty() || line.front() != ':') continue;
    found = line.substr(1);
  }
  if (!found) return std::nullopt;
  std::optional<double> dpi = PlainNumber(*found);
  if (!dpi) return std::nullopt;
  return *dpi / kBaseDpi;
}

}  // namespace

int DesktopScaleFrom(const DesktopScaleSources& sources) {
  for (std::optional<double> wanted : {FromText(sources.tallixScale), FromText(sources.gdkScale),
                                       XftDpi(sources.xResources)}) {
    if (std::optional<int> scale = WholeScale(wanted)) return *scale;
  }
  return 1;
}

DesktopScaleSources DesktopScaleSourcesOfEnvironment(const char* xResources) {
  DesktopScaleSources sources;
  sources.tallixScale = std::getenv("TALLIX_SCALE");
  sources.gdkScale = std::getenv("GDK_SCALE");
  sources.xResources = xResources;
  return sources;
}

}  // namespace tallix::win32
