/*
 * Checks one disc in a fixed order and gathers the outcome in a DiscReport. The bytes of
 * Config.ini go through the encoding check, whose returned text the line scanner turns into
 * positions, while the values come from a separate load of the same file. Both go into one
 * CheckContext, which the structure, background and button checks share. Without a readable
 * Config.ini the report holds a single error and is otherwise left at its defaults.
 */
#include "disc_check.h"

#include "check_context.h"
#include "config_encoding.h"
#include "config_lines.h"
#include "host.h"

namespace tallix::check {
namespace {

// Far beyond any menu file; a larger one is looked at only this far by the line scanner (the
// launcher's lookups still read all of it).
constexpr std::size_t kLargestConfigFile = std::size_t{64} << 20;

}  // namespace

DiscReport CheckDisc(const DiscLocation& disc, CheckMemo* memo) {
  DiscReport report;
  const std::optional<host::FileHead> file = host::ReadFileHead(disc.configFile, kLargestConfigFile);
  if (!file) {
    report.findings.Error(0, "config-missing",
                          {"there is no Config.ini in this folder: the launcher says \"配置文件有误，请修改配置文件!\" and ends "
                           "without showing its window",
                           "这个文件夹里没有 Config.ini：启动器会提示“配置文件有误，请修改配置文件!”并退出，不显示窗口"});
    return report;
  }
  const std::string spelled = host::SpellingOnDisc(disc.configFile);
  // The folder part is cut off by length, since its letter case on the disc may differ from
  // programDirectory. The size test keeps substr from throwing.
  if (!spelled.empty() && spelled.size() >= disc.programDirectory.size()) {
    CheckConfigSpelling(spelled.substr(disc.programDirectory.size()), report.findings);
  }

  const std::string text = CheckConfigEncoding(file->bytes, report.findings);
  ConfigLines lines = ConfigLines::Scan(text);
  // The values themselves come from the launcher's own reading of the file.
  LauncherConfig config = LoadLauncherConfigFrom(disc.configFile, disc.programDirectory);

  CheckContext context{disc, lines, config, report.findings, report.buttons, PictureShelf(memo), memo, false, 0, 0};
  CheckSectionsAndKeys(context);
  CheckBackground(context);
  CheckButtons(context);

  report.windowOpens = context.faceKnown;
  report.faceWidth = context.faceWidth;
  report.faceHeight = context.faceHeight;
  // Moved out only after the last check, because the context was built on both.
  report.config = std::move(config);
  report.lines = std::move(lines);
  return report;
}

void CheckConfigSpelling(const std::string& nameOnDisc, Findings& findings) {
  // "CONFIG.INI" gets the warning; the exact spelling, or a name that differs in more than case,
  // does not.
  if (nameOnDisc == "Config.ini" || !SameProfileName(nameOnDisc, "Config.ini")) return;
  findings.Warning(0, "case-only",
                   Compose({"the launcher asks for Config.ini and finds it only because file names are looked up "
                            "ignoring case: on the disc it is {0}",
                            "启动器查找 Config.ini，只是因为查找文件名时不区分大小写才找到：光盘上的名字是 {0}"},
                           {Quoted(nameOnDisc)}));
}

}  // namespace tallix::check
