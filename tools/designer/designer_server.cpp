#include "designer_server.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <thread>
#include <utility>

#include "answer_language.h"
#include "base64.h"
#include "bounded_http_server.h"
#include "design_change.h"
#include "design_session.h"
#include "design_state.h"
#include "disc_file_routes.h"
#include "disc_routes.h"
#include "drawing_routes.h"
#include "face_answer.h"
#include "json_answers.h"
#include "disc_paths.h"
#include "recent_discs.h"
#include "request_gate.h"
#include "socket_calls.h"
#include "web_assets.h"

namespace tallix::designer {
namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

const char kContentSecurityPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// A header the request must carry at most once: two Host or Origin headers say two things, and
// the gate does not guess which one counts.
std::optional<std::string_view> SingleHeader(const Request& request, const char* name) {
  if (request.get_header_value_count(name) != 1) return std::nullopt;
  const auto found = request.headers.find(name);
  return std::string_view(found->second);
}

std::optional<Refusal> NoDisc() {
  return Refusal{Refusal::Kind::kNoDisc, "no disc is open: choose one on the welcome page", {}, {},
                 "没有打开的光盘：请在欢迎页上选择一张"};
}

// Said, not made: the folder of discs is made when the first disc goes into it.
json WelcomeJson() {
  const std::string discs = NewDiscsFolderPath();
  return {{"welcome", {{"recent", RecentDiscs()}, {"discsFolder", discs.empty() ? json(nullptr) : json(discs)}}}};
}

struct Answer {
  std::optional<Refusal> refusal;
  json state;
};

}  // namespace

DesignerServer::DesignerServer(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese)
    : platform_(platform), session_(session), chinese_(chinese), server_(std::make_unique<BoundedHttpServer>()) {}

DesignerServer::~DesignerServer() = default;

bool DesignerServer::Listen(int port, const std::string& token, std::string* error) {
  // In place of the library's default, which lets any process of this user bind the same port
  // beside us (SO_REUSEPORT).
  server_->set_socket_options(ClaimPortAlone);
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    *error = port == 0 ? "cannot listen on 127.0.0.1" : "cannot listen on 127.0.0.1:" + std::to_string(port) + " (in use?)";
    return false;
  }
  port_ = bound;
  gate_ = std::make_unique<RequestGate>(port_, token);
  // Each route's own cap is the gate's; the library's is only the largest of them.
  server_->set_payload_max_length(kAddedFileCap);
  server_->set_default_headers({{"Content-Security-Policy", kContentSecurityPolicy},
                                {"X-Content-Type-Options", "nosniff"},
                                {"Cache-Control", "no-store"},
                                {"Referrer-Policy", "no-referrer"}});
  server_->set_pre_routing_handler([this](const Request& request, Response& response) {
    bool handled = false;
    Gate(request, response, &handled);
    return handled ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
  });
  // What the library answers itself (no such route, a body past the cap) in the page's form.
  server_->set_error_handler(httplib::Server::HandlerWithResponse([this](const Request& request, Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const check::Phrase said = response.status == 404   ? check::Phrase{"no such page", "没有这个页面"}
                               : response.status == 413 ? check::Phrase{"the request's body is too large", "请求的内容太大"}
                                                        : check::Phrase{"the request was refused", "请求被拒绝"};
    SendError(response, response.status, said, AnswersInChinese(request, chinese_));
    return httplib::Server::HandlerResponse::Handled;
  }));
  server_->set_exception_handler([this](const Request& request, Response& response, std::exception_ptr thrown) {
    std::string what = "unknown failure";
    try {
      std::rethrow_exception(thrown);
    } catch (const nlohmann::json::exception& e) {
      // Only what the page sent is read as JSON: a value of the wrong kind is the request's fault.
      return SendError(response, 400, std::string("malformed request: ") + e.what());
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    SendError(response, 500, check::Phrase{"the designer failed: " + what, "设计器出错：" + what}, AnswersInChinese(request, chinese_));
  });
  AddRoutes();
  return true;
}

void DesignerServer::Gate(const Request& request, Response& response, bool* handled) const {
  GateRequest asked;
  asked.method = request.method;
  asked.path = request.path;
  asked.host = SingleHeader(request, "Host");
  asked.origin = SingleHeader(request, "Origin");
  asked.authorization = SingleHeader(request, "Authorization");
  if (request.has_header("Content-Length")) {
    // Two lengths say two things: counted as one that cannot be read.
    asked.contentLength = SingleHeader(request, "Content-Length").value_or("two lengths");
  }
  asked.transferEncoding = request.has_header("Transfer-Encoding");
  const GateVerdict verdict = gate_->Check(asked, BodyCapOf(request.path, kJsonBodyCap));
  if (verdict.kind == GateVerdict::Kind::kPass) {
    *handled = false;
    return;
  }
  SendError(response, verdict.status, verdict.reason);
  // What the request still sends is not read: the connection cannot carry another.
  response.set_header("Connection", "close");
  *handled = true;
}

void DesignerServer::AddRoutes() {
  // The state as the disc now stands: its pictures may have changed since the last change.
  // Without a disc, the welcome page's: the discs designed last, and where new ones go.
  server_->Get("/api/state", [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    SendJson(response, 200, platform_.Run([this, chinese] {
      if (session_ == nullptr) return WelcomeJson();
      session_->Refresh();
      return StateJson(*session_, chinese);
    }));
  });

  // A change, a save or a reload: the new state, or why not.
  auto answer = [this](const Request& request, Response& response, const std::function<std::optional<Refusal>()>& act) {
    const bool chinese = AnswersInChinese(request, chinese_);
    Answer result = platform_.Run([&] {
      if (session_ == nullptr) return Answer{NoDisc(), json()};
      Answer a{act(), json()};
      // The page holds the face before the change: what changed of it is enough.
      if (!a.refusal) a.state = StateJson(*session_, chinese, FaceForm::kTiles);
      return a;
    });
    if (result.refusal) {
      SendRefusal(response, *result.refusal, chinese);
    } else {
      SendJson(response, 200, result.state);
    }
  };

  server_->Post("/api/change", [answer, this](const Request& request, Response& response) {
    const std::optional<json> body = ReadJsonObject(request, response);
    if (!body) return;
    std::string error;
    const std::optional<DesignChange> change = ParseChange(*body, &error);
    if (!change) return SendError(response, 400, error);
    answer(request, response, [&] { return session_->Apply(*change); });
  });
  server_->Post("/api/save", [answer, this](const Request& request, Response& response) {
    if (!ReadJsonObject(request, response, true)) return;
    answer(request, response, [this] { return session_->Save(); });
  });
  server_->Post("/api/reload", [answer, this](const Request& request, Response& response) {
    if (!ReadJsonObject(request, response, true)) return;
    answer(request, response, [this] { return session_->Reload(); });
  });
  // The author's answer to the journal's offer: {"restore": true} or {"restore": false}.
  server_->Post("/api/journal", [answer, this](const Request& request, Response& response) {
    const std::optional<json> body = ReadJsonObject(request, response);
    if (!body) return;
    const auto restore = body->find("restore");
    if (restore == body->end() || !restore->is_boolean()) return SendError(response, 400, "\"restore\" is true or false");
    answer(request, response, [this, yes = restore->get<bool>()] { return session_->ResolveJournal(yes); });
  });

  // The whole face, for a page whose face is not the one the last tiles were drawn over.
  server_->Get("/api/face", [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    const std::optional<json> face = platform_.Run([this]() -> std::optional<json> {
      if (session_ == nullptr) return std::nullopt;
      session_->EnsureShown();
      return FaceJson(*session_, FaceForm::kWhole);
    });
    if (!face) return SendRefusal(response, *NoDisc(), chinese);
    SendJson(response, 200, *face);
  });

  server_->Get("/api/hover", [this](const Request& request, Response& response) {
    const bool chinese = AnswersInChinese(request, chinese_);
    const std::optional<ItemRef> item = ItemRef::Parse(request.get_param_value("item"));
    if (!item) return SendError(response, 400, "\"item\" is \"exit\" or \"button<n>\"");
    // ?pressed=1: held down under the pointer, as the launcher draws a pressed button.
    const bool pressed = request.get_param_value("pressed") == "1";
    std::string png;
    const std::optional<Refusal> refusal =
        platform_.Run([&] { return session_ == nullptr ? NoDisc() : session_->Light(*item, &png, pressed); });
    if (refusal) return SendRefusal(response, *refusal, chinese);
    SendJson(response, 200, {{"image", PngDataUrl(png)}});
  });

  server_->Get("/api/files", [this](const Request& request, Response& response) {
    const std::string kind = request.get_param_value("kind");
    if (kind != "bmp" && kind != "all") return SendError(response, 400, "\"kind\" is \"bmp\" or \"all\"");
    const std::vector<std::string> files = platform_.Run(
        [&] { return session_ == nullptr ? std::vector<std::string>() : session_->disc().ListFiles(kind == "bmp"); });
    SendJson(response, 200, {{"files", files}});
  });

  discRoutes_ = std::make_unique<DiscRoutes>(platform_, session_, chinese_);
  discRoutes_->AddTo(*server_);
  discFileRoutes_ = std::make_unique<DiscFileRoutes>(platform_, session_, chinese_);
  discFileRoutes_->AddTo(*server_);
  drawingRoutes_ = std::make_unique<DrawingRoutes>(platform_, session_, chinese_);
  drawingRoutes_->AddTo(*server_);

  // The page's own files; everything else is no page.
  server_->Get(".*", [](const Request& request, Response& response) {
    const WebAsset* asset = FindWebAsset(request.path);
    if (asset == nullptr) return SendError(response, 404, "no such page");
    response.set_content(reinterpret_cast<const char*>(asset->bytes), asset->size, asset->contentType);
  });
}

void DesignerServer::SetRequestDeadline(std::chrono::milliseconds deadline) { server_->SetRequestDeadline(deadline); }

void DesignerServer::Serve() {
  serving_ = true;
  if (!stopRequested_) server_->listen_after_bind();
  serving_ = false;
}

void DesignerServer::Stop() {
  stopRequested_ = true;
  // The library stops only a server that already listens: one about to is waited for.
  while (serving_ && !server_->is_running()) std::this_thread::yield();
  server_->stop();
}

}  // namespace tallix::designer
