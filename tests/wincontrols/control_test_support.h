// A parent window that records what its controls tell it, as short readable events.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "headless_fixture.h"

namespace tallix::test {

// "click", "dblclk", "draw:select(sel,focus)", "color" ... in the order the parent saw them.
inline std::string DescribeParentMessage(const tallix::testing::SeenMessage& m) {
  switch (m.message) {
    case WM_COMMAND:
      switch (HIWORD(m.wParam)) {
        case BN_CLICKED: return "click";
        case BN_DOUBLECLICKED: return "dblclk";
        // Other notifications keep their number, so code 6 becomes "command:6" and an unexpected
        // one shows up in a comparison.
        default: return "command:" + std::to_string(HIWORD(m.wParam));
      }
    case WM_CTLCOLORBTN: return "color";
    case WM_LBUTTONDOWN: return "lbuttondown";
    case WM_DRAWITEM: {
      // The structure belongs to the sender and is valid only during the message, so it is turned
      // into text at once.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(m.lParam);
      std::string text = "draw:";
      text += item->itemAction == ODA_DRAWENTIRE ? "entire" : item->itemAction == ODA_SELECT ? "select" : "focus";
      std::string state;
      // The flags are written in a fixed order, whatever else is set: selected and focused gives
      // "sel,focus", none gives "()".
      if (item->itemState & ODS_SELECTED) state += "sel";
      if (item->itemState & ODS_FOCUS) state += state.empty() ? "focus" : ",focus";
      if (item->itemState & ODS_DISABLED) state += state.empty() ? "disabled" : ",disabled";
      return text + "(" + state + ")";
    }
    // An empty text means the message is not recorded.
    default: return "";
  }
}

class ControlParentFixture : public tallix::testing::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    LPCSTR cls = tallix::testing::FixtureClass("TallixControlParent", &ControlParentFixture::ParentProc,
                                               reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // The log outlives a single test, so leftovers go before the new parent can add to it.
    events().clear();
    parent_ = CreateWindowExA(0, cls, "parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    PumpMessages();
  }

  // Events since the last call, joined with " "; colour queries only when asked for.
  static std::string TakeEvents(bool withColors = false) {
    std::string out;
    for (const std::string& e : events()) {
      // Colour queries left out here are still discarded by the clear below; a later call cannot
      // bring them back.
      if (e == "color" && !withColors) continue;
      out += (out.empty() ? "" : " ") + e;
    }
    events().clear();
    return out;
  }

  // Static because the window procedure is a plain callback with no fixture object to reach.
  static std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
  }

  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const std::string e = DescribeParentMessage({hwnd, msg, wp, lp});
    if (!e.empty()) events().push_back(e);
    // TRUE reports the item as drawn, although nothing is painted.
    if (msg == WM_DRAWITEM) return TRUE;
    return DefWindowProcA(hwnd, msg, wp, lp);
  }

  HWND parent_ = nullptr;
};

}  // namespace tallix::test
