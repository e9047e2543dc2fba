// A small disc (the checker's test disc: a 360 x 200 face, the exit button and two buttons) with
// the designer running on it, and what the tests ask of both: requests as the page sends them,
// their answers as JSON, and the disc folder's whole content to compare before and after.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "running_designer.h"
#include "test_disc.h"

namespace tallix::designer::testing {

using nlohmann::json;

struct Answer {
  int status = 0;
  json body;
};

inline Answer AnswerOf(const httplib::Result& result) {
  if (!result) return Answer{0, json()};
  return Answer{result->status, json::parse(result->body, nullptr, false)};
}

// Every file, folder and link under `folder` with what it holds (a link: where it leads).
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> content;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().string().substr(folder.size());
    if (entry.is_symlink()) {
      content[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      content[name] = "<folder>";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      content[name] = bytes.str();
    }
  }
  return content;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class DesignerOnTestDisc {
 public:
  using Prepare = std::function<void(check::testing::TestDisc&)>;
  using MakeStore = std::function<std::unique_ptr<ConfigStore>(const std::string& configFile)>;

  // `prepare` spoils the disc before it is written; `makeStore` stands for the disc's real
  // Config.ini when given.
  explicit DesignerOnTestDisc(const Prepare& prepare = {}, const MakeStore& makeStore = {}) {
    if (prepare) prepare(disc);
    disc.Build();
    designer = std::make_unique<RunningDesigner>(disc.root(), makeStore ? makeStore(ConfigPath()) : nullptr);
    page = designer->Page();
  }

  Answer State() const { return AnswerOf(page->Get("/api/state")); }
  Answer Change(const json& change) const { return AnswerOf(page->Post("/api/change", change.dump(), "application/json")); }
  Answer Post(const std::string& path) const { return AnswerOf(page->Post(path, "{}", "application/json")); }
  std::string ConfigPath() const { return disc.root() + "/Config.ini"; }

  check::testing::TestDisc disc;
  std::unique_ptr<RunningDesigner> designer;
  std::unique_ptr<httplib::Client> page;
};

// Changes as the page sends them.
inline json Move(const char* item, int x, int y, const char* merge = nullptr) {
  json change = {{"op", "move"}, {"item", item}, {"x", x}, {"y", y}};
  if (merge != nullptr) change["merge"] = merge;
  return change;
}

inline json Set(const char* item, const char* field, const json& value) {
  return {{"op", "set"}, {"item", item}, {"field", field}, {"value", value}};
}

// The state's button `number` (from 1).
inline const json& Button(const json& state, int number) { return state.at("buttons").at(number - 1); }

}  // namespace tallix::designer::testing
