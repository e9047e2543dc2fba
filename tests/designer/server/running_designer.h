// The designer as its page meets it, in this process: a session on its own platform thread and
// the server on a free port of 127.0.0.1, with a client that sends the session's token as the
// page does (Authorization) and the page's own Origin. For tests and benchmarks.
#pragma once

#include <httplib.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "design_session.h"
#include "designer_server.h"
#include "host.h"
#include "config_store.h"
#include "disc_paths.h"
#include "journal_file.h"
#include "platform_thread.h"

namespace tallix::designer::testing {

inline constexpr char kTestToken[] = "0123456789abcdef0123456789abcdef";

class RunningDesigner {
 public:
  // `store`: the disc's Config.ini as the session reads and writes it; null: the real one.
  // `journal`: the file that keeps its unsaved changes; empty: none. An empty `folder`: no disc
  // open, as a designer started from the desktop's menu.
  explicit RunningDesigner(const std::string& folder, std::unique_ptr<ConfigStore> store = nullptr,
                           const std::string& journal = {})
      : platform_([] { check::host::UsePreviewDisplay(); }) {
    std::string error;
    if (folder.empty()) {
      // No disc open: the designer's welcome page.
      Serve();
      return;
    }
    std::optional<DiscPaths> disc = DiscPaths::Open(folder, &error);
    if (!disc) throw std::runtime_error(error);
    if (store == nullptr) store = std::make_unique<ConfigStore>(disc->ConfigFile());
    std::unique_ptr<JournalFile> journalFile = journal.empty() ? nullptr : std::make_unique<JournalFile>(journal);
    session_ = platform_.Run(
        [&] { return DesignSession::Open(*disc, std::move(store), &error, std::move(journalFile)); });
    if (session_ == nullptr) throw std::runtime_error(error);
    Serve();
  }
  ~RunningDesigner() {
    server_->Stop();
    serving_.join();
    server_.reset();
    platform_.Run([this] { session_.reset(); });
  }
  RunningDesigner(const RunningDesigner&) = delete;
  RunningDesigner& operator=(const RunningDesigner&) = delete;

  int port() const { return server_->port(); }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port()); }
  static std::string authorization() { return std::string("Bearer ") + kTestToken; }

  // A client as the page is one: the token and the Origin on every request.
  std::unique_ptr<httplib::Client> Page() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port());
    client->set_default_headers({{"Authorization", authorization()}, {"Origin", origin()}});
    client->set_read_timeout(60);
    return client;
  }
  // A client with nothing of the page's.
  std::unique_ptr<httplib::Client> Stranger() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port());
    client->set_read_timeout(60);
    return client;
  }

  DesignerServer& server() { return *server_; }
  PlatformThread& platform() { return platform_; }

 private:
  void Serve() {
    std::string error;
    server_ = std::make_unique<DesignerServer>(platform_, session_, false);
    if (!server_->Listen(0, kTestToken, &error)) throw std::runtime_error(error);
    serving_ = std::thread([this] { server_->Serve(); });
  }

 public:
  // The session the page designs; a new disc made in the page takes its place.
  std::unique_ptr<DesignSession>& session() { return session_; }

 private:
  PlatformThread platform_;
  std::unique_ptr<DesignSession> session_;
  std::unique_ptr<DesignerServer> server_;
  std::thread serving_;
};

}  // namespace tallix::designer::testing
