/*
 * Turns a finished DiscReport into one string, either lines for a reader or a JSON object for a
 * script. Both forms walk the findings in the order Sorted() gives and take their totals from the
 * report's own counters. The chinese flag switches the messages and the closing summary, while
 * severity words and JSON keys stay English. In the JSON form the folder, the codes and the
 * messages pass through JsonString, which quotes and escapes them.
 */
#include "report_output.h"

#include <cstdio>

namespace tallix::check {
namespace {

const char* SeverityWord(Severity severity) { return severity == Severity::kError ? "error" : "warning"; }

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Both counts appear as soon as either is above zero, so one lone warning gives "0 errors, 1
// warning". The Chinese form needs no plural and so does without Counted.
std::string Summary(const Findings& findings, bool chinese) {
  const int errors = findings.errors(), warnings = findings.warnings();
  if (chinese) {
    if (errors == 0 && warnings == 0) return "未发现问题";
    return std::to_string(errors) + " 个错误，" + std::to_string(warnings) + " 个警告";
  }
  if (errors == 0 && warnings == 0) return "no problems found";
  return Counted(errors, "error", "errors") + ", " + Counted(warnings, "warning", "warnings");
}

// UTF-8 to a JSON string literal of ASCII characters; a byte that is no UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  auto escape = [&](unsigned code) {
    // An escape takes six characters and the terminator, which fits in 8 bytes as long as code is
    // at most 0xFFFF; larger code points are split in two before they get here.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out += buffer;
  };
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
      } else if (c < 0x20) {
        escape(c);
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // The lead byte tells how many continuation bytes follow; -1 marks a continuation byte
    // standing where a character should begin.
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    unsigned code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
    bool valid = extra > 0;
    for (int k = 1; valid && k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
        valid = false;
      } else {
        // Each continuation byte adds six bits: E4 BD A0 starts as 4, becomes 0x13D and ends as
        // 0x4F60.
        code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
    }
    if (!valid || code > 0x10FFFF) {
      escape(0xFFFD);
      // Only one byte is skipped, so a good character right after the bad byte is still read.
      ++i;
      continue;
    }
    // JSON escapes hold 16 bits, so a higher code point is written as a surrogate pair: 0x1F600
    // less 0x10000 is 0xF600, giving d83d and de00.
    if (code >= 0x10000) {
      code -= 0x10000;
      escape(0xD800 + (code >> 10));
      escape(0xDC00 + (code & 0x3FF));
    } else {
      escape(code);
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return out + "\"";
}

}  // namespace

std::string FormatText(const DiscReport& report, const std::string& disc, bool chinese) {
  std::string out;
  for (const Finding& finding : report.findings.Sorted()) {
    out += "Config.ini:";
    // A finding without a line of its own has a line of 0 or less and prints as "Config.ini:
    // error: ...", with no number.
    if (finding.line > 0) out += std::to_string(finding.line) + ":";
    out += " ";
    out += SeverityWord(finding.severity);
    out += ": ";
    out += chinese ? finding.text.zh : finding.text.en;
    out += "\n";
  }
  out += "tallix-check: " + disc + ": " + Summary(report.findings, chinese) + "\n";
  return out;
}

std::string FormatJson(const DiscReport& report, const std::string& disc, bool chinese) {
  std::string out = "{\n  \"disc\": " + JsonString(disc) + ",\n  \"face\": ";
  // The size is written only when the window opens; otherwise a script gets null rather than a
  // meaningless width and height.
  out += report.windowOpens ? "{\"width\": " + std::to_string(report.faceWidth) + ", \"height\": " +
                                  std::to_string(report.faceHeight) + "}"
                            : "null";
  out += ",\n  \"findings\": [";
  const std::vector<Finding> findings = report.findings.Sorted();
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    // The separator goes before each entry, so no comma trails the last one, which JSON would not
    // allow.
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"file\": \"Config.ini\", \"line\": " + (f.line > 0 ? std::to_string(f.line) : std::string("null")) +
           ", \"severity\": \"" + SeverityWord(f.severity) + "\", \"code\": " + JsonString(f.code) +
           ", \"message\": " + JsonString(chinese ? f.text.zh : f.text.en) + "}";
  }
  out += findings.empty() ? "]" : "\n  ]";
  out += ",\n  \"errors\": " + std::to_string(report.findings.errors()) + ",\n  \"warnings\": " +
         std::to_string(report.findings.warnings()) + ",\n  \"status\": " + std::to_string(report.findings.Status()) +
         "\n}\n";
  return out;
}

}  // namespace tallix::check
