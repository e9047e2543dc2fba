// Designing a disc: the session on its platform thread, the server on 127.0.0.1, the address
// with its token printed and opened in the browser through a file of the user's alone, until
// the console asks it to end. What this needs of the system is in serving_system.h.
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design_session.h"
#include "designer_command.h"
#include "designer_server.h"
#include "host.h"
#include "disc_paths.h"
#include "recent_discs.h"
#include "platform_thread.h"
#include "redirect_file.h"
#include "serving_system.h"

namespace tallix::designer {
namespace {

constexpr int kEnded = 0;
constexpr int kCannotStart = 1;
constexpr int kBadUsage = 2;

struct Options {
  int port = 0;
  bool browser = true;
  std::string folder = ".";
  bool folderGiven = false;
  std::string wrong;  // what could not be understood
};

Options Parse(const std::vector<std::string>& arguments) {
  Options options;
  bool folderGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--no-browser") {
      options.browser = false;
    } else if (a == "--" && i + 1 < arguments.size() && !folderGiven) {
      // What follows is the folder, whatever it begins with.
      options.folder = arguments[++i];
      folderGiven = true;
      options.folderGiven = true;
    } else if (a == "--port" && i + 1 < arguments.size()) {
      const std::string& n = arguments[++i];
      const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), options.port);
      if (error != std::errc() || end != n.data() + n.size() || options.port < 1 || options.port > 65535) {
        options.wrong = "--port " + n;
        return options;
      }
    } else if ((!a.empty() && a[0] == '-') || folderGiven) {
      options.wrong = a;
      return options;
    } else {
      options.folder = a;
      folderGiven = true;
      options.folderGiven = true;
    }
  }
  return options;
}

// 128 bits from the system's generator, as hexadecimal.
std::optional<std::string> RandomToken() {
  unsigned char bytes[16];
  if (!FillRandom(bytes, sizeof bytes)) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

// Whether the folder holds a Config.ini (in any letter case, as the launcher finds it).
bool HoldsConfig(const std::string& folder) {
  std::string ignored;
  const std::optional<DiscPaths> disc = DiscPaths::Open(folder, &ignored);
  return disc && IsRegularFile(disc->ConfigFile());
}

}  // namespace

int RunServeCommand(const std::vector<std::string>& arguments) {
  const Options options = Parse(arguments);
  if (!options.wrong.empty()) {
    std::fprintf(stderr, "tallix-designer: cannot understand %s\n", options.wrong.c_str());
    return kBadUsage;
  }
  const std::optional<std::string> token = RandomToken();
  if (!token) {
    std::fprintf(stderr, "tallix-designer: the system gives no random numbers for the session's token\n");
    return kCannotStart;
  }

  // Before any other thread: on Linux they inherit what it sets up.
  EndingRequest ending;

  const bool chinese = check::host::PrefersChinese();
  PlatformThread platform([] { check::host::UsePreviewDisplay(); });
  std::string error;
  // Started with no disc where no disc is (from the desktop's menu, in the home folder): the
  // page starts on its welcome page, never on a folder that is no disc as if it were one.
  const bool welcome = !options.folderGiven && !HoldsConfig(options.folder);
  std::unique_ptr<DesignSession> session;
  if (!welcome) {
    session = platform.Run([&] { return DesignSession::OpenFolder(options.folder, &error); });
    if (session == nullptr) {
      std::fprintf(stderr, "tallix-designer: %s\n", error.c_str());
      return kCannotStart;
    }
    RememberDisc(session->disc().native());
  }
  // Read here: once the page is served, a new disc made in it may take the session's place.
  const std::string discPath = welcome ? "no disc here yet: choose one on the welcome page" : session->disc().native();

  int status = kEnded;
  {
    DesignerServer server(platform, session, chinese);
    if (!server.Listen(options.port, *token, &error)) {
      std::fprintf(stderr, "tallix-designer: %s\n", error.c_str());
      status = kCannotStart;
    } else {
      ending.Watch([&server] { server.Stop(); });
      // In the fragment, which the browser keeps to the page and never sends to a server.
      const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/#token=" + *token;
      std::printf("Tallix Designer: %s\n%s\n%s\n", discPath.c_str(), address.c_str(), EndingHint());
      std::fflush(stdout);
      std::unique_ptr<RedirectFile> redirect;
      if (options.browser) {
        redirect = std::make_unique<RedirectFile>(address, &error);
        if (redirect->path().empty()) {
          std::fprintf(stderr, "tallix-designer: %s; open the address above in a browser\n", error.c_str());
        } else {
          OpenInBrowser(redirect->path());
        }
      }
      server.Serve();
      ending.StopWatching();
    }
  }
  platform.Run([&] { session.reset(); });
  return status;
}

}  // namespace tallix::designer
