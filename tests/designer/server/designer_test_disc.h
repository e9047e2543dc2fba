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

// The list of buttons a page keeps from the answers, as design.js keeps it.
struct PageButtons {
  json version, buttons;
  // false when the answer carries only changes to a list this page does not hold
  bool Take(const json& state) {
    if (const auto delta = state.find("buttonsDelta"); delta != state.end()) {
      if ((*delta)["base"] != version) return false;
      json next = json::array();
      for (size_t i = 0; i < (*delta)["count"].get<size_t>(); ++i) next.push_back(i < buttons.size() ? buttons[i] : json());
      for (const json& changed : (*delta)["changed"]) next.at(changed[0].get<size_t>()) = changed[1];
      buttons = std::move(next);
    } else if (state.contains("buttons") && state.contains("buttonsVersion")) {
      buttons = state["buttons"];
    } else {
      return true;  // no disc's state
    }
    version = state["buttonsVersion"];
    return true;
  }
};

// An answer as the page takes it, with the whole list of buttons: one that carries only those
// that changed is completed from `held`, or, when `held` is another list, the whole state is
// asked for (`whole`).
inline Answer Taken(PageButtons& held, Answer answer, const std::function<Answer()>& whole) {
  if (answer.status != 200 || !answer.body.is_object()) return answer;
  if (!held.Take(answer.body)) return whole();
  if (answer.body.contains("buttonsDelta")) {
    answer.body.erase("buttonsDelta");
    answer.body["buttons"] = held.buttons;
  }
  return answer;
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

  // Answers as the page takes them, with the whole list of buttons.
  Answer State() const { return Taken(held, AnswerOf(page->Get("/api/state")), [this] { return State(); }); }
  Answer Change(const json& change) const {
    return Taken(held, AnswerOf(page->Post("/api/change", change.dump(), "application/json")), [this] { return State(); });
  }
  Answer Post(const std::string& path) const {
    return Taken(held, AnswerOf(page->Post(path, "{}", "application/json")), [this] { return State(); });
  }
  std::string ConfigPath() const { return disc.root() + "/Config.ini"; }

  check::testing::TestDisc disc;
  std::unique_ptr<RunningDesigner> designer;
  std::unique_ptr<httplib::Client> page;
  mutable PageButtons held;  // as the page holds them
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
