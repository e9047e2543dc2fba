// The routes of what the designer draws itself: a text button (new, or a button made one), the
// exit button as words or a symbol, and a drawn background. Each turns the page's choices into
// the item's recipe keys, checked here, and the session draws the pictures.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "config_document.h"
#include "design_change.h"

namespace httplib {
class Server;
}

namespace tallix::designer {

class DesignSession;
class PlatformThread;

// The item's recipe as the page edits it (the choices it posts back), or null for an item
// without one.
nlohmann::json RecipeJson(const ConfigDocument& document, const ItemRef& item);

class DrawingRoutes {
 public:
  DrawingRoutes(PlatformThread& platform, std::unique_ptr<DesignSession>& session, bool chinese);
  void AddTo(httplib::Server& server);

 private:
  PlatformThread& platform_;
  std::unique_ptr<DesignSession>& session_;
  bool chinese_;
};

}  // namespace tallix::designer
