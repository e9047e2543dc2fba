// Context menu requests and the system menu: a right-click and the keyboard's requests
// (Shift+F10, the menu key) become WM_CONTEXTMENU in Windows' order, children pass it to their
// parent, and a top-level window opens its system menu for a right-click on what answers as
// its caption and, without a caption, for the keyboard's request.
#include <functional>
#include <vector>

#include "test_window.h"
#include "user/user_hooks.h"

namespace tallix::testing {
namespace {

constexpr DWORD kCaptionless = WS_POPUP | WS_DLGFRAME | WS_SYSMENU;  // frame 3, no caption bar
constexpr DWORD kCaptioned = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kNoSystemMenu = WS_POPUP | WS_DLGFRAME;

struct OpenedMenu {
  HWND hwnd;
  POINT at;
};

class ContextMenu : public HeadlessFixture {
 protected:
  void TearDown() override {
    if (watching_) win32::GetUserHooks().trackSystemMenu = installed_;
    HeadlessFixture::TearDown();
  }
  // Records system menus instead of running them. After the first window: creating it
  // installs the real menu.
  void WatchSystemMenus() {
    if (!watching_) installed_ = win32::GetUserHooks().trackSystemMenu;
    watching_ = true;
    win32::GetUserHooks().trackSystemMenu = [](HWND h, POINT p) { Opened().push_back({h, p}); };
    Opened().clear();
  }
  static std::vector<OpenedMenu>& Opened() {
    static std::vector<OpenedMenu> opened;
    return opened;
  }

 private:
  void (*installed_)(HWND, POINT) = nullptr;
  bool watching_ = false;
};

// A window at (100, 100), 200 x 150, with a child at (20, 30) of its client area, 50 x 50.
// With `face`, its client area answers HTCAPTION (a window dragged by its face).
struct Scene {
  HWND top;
  HWND child;
};

Scene MakeScene(MessageRecorder& rec, DWORD style, bool face) {
  std::string cls = RecordingClass();
  Scene s{};
  s.top = CreateWindowExA(0, cls.c_str(), "", style | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr, nullptr,
                          nullptr);
  s.child = CreateWindowExA(0, cls.c_str(), "", WS_CHILD | WS_VISIBLE, 20, 30, 50, 50, s.top, nullptr, nullptr,
                            nullptr);
  const HWND top = s.top;
  rec.handler = [top, face](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (!face || h != top || msg != WM_NCHITTEST) return false;
    LRESULT hit = DefWindowProcA(h, msg, wp, lp);
    *result = hit == HTCLIENT ? HTCAPTION : hit;
    return true;
  };
  HeadlessFixture::PumpMessages();
  SetFocus(s.child);
  HeadlessFixture::PumpMessages();
  rec.Clear();
  return s;
}

void RightClick(HWND hwnd, int x, int y) { HeadlessFixture::Click(hwnd, x, y, MouseButton::kRight); }

void ShiftF10(const Scene&) {
  HeadlessFixture::display().KeyDown(VK_SHIFT);
  HeadlessFixture::display().PressKey(VK_F10);
  HeadlessFixture::display().KeyUp(VK_SHIFT);
  HeadlessFixture::PumpMessages();
}

void MenuKey(const Scene&) { HeadlessFixture::PressKey(VK_APPS); }

TEST_F(ContextMenu, RequestsReachTheWindowInWindowsOrderAndOpenTheSystemMenuWhereTheyShould) {
  const std::vector<UINT> kWatched = {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                      WM_CONTEXTMENU,   WM_SYSCOMMAND};
  // Where the menu should open: at the pointer, or for the keyboard at the captionless
  // window's top-left corner inside its frame (where Alt+Space opens it).
  using Where = std::function<POINT(const Scene&)>;
  auto at_client = [](int x, int y) -> Where { return [x, y](const Scene& s) { return ToScreen(s.top, {x, y}); }; };
  const Where kCorner = at_client(0, 0);
  const Where kFacePoint = at_client(150, 100);
  const Where kNowhere;
  struct Case {
    const char* what;
    DWORD style;
    bool face;
    std::function<void(const Scene&)> act;
    std::vector<UINT> expected;
    bool opens;
    Where at;
  };
  const Case cases[] = {
      {"right-click on the face", kCaptionless, true, [](const Scene& s) { RightClick(s.top, 150, 100); },
       {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_CONTEXTMENU}, true, kFacePoint},
      {"right-click on a child of the face", kCaptionless, true, [](const Scene& s) { RightClick(s.child, 5, 5); },
       {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU, WM_CONTEXTMENU}, false, kNowhere},
      {"right-click on a plain client area", kCaptionless, false,
       [](const Scene& s) { RightClick(s.top, 150, 100); }, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}, false, kNowhere},
      {"right-click on a caption bar", kCaptioned, false,
       [](const Scene& s) { RightClick(s.top, 100, -10); },
       {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_CONTEXTMENU}, true, at_client(100, -10)},
      {"Shift+F10, focus on the child", kCaptionless, true, ShiftF10, {WM_CONTEXTMENU, WM_CONTEXTMENU}, true, kCorner},
      {"the menu key, focus on the child", kCaptionless, false, MenuKey, {WM_CONTEXTMENU, WM_CONTEXTMENU}, true,
       kCorner},
      {"Shift+F10 where there is a caption bar", kCaptioned, false, ShiftF10, {WM_CONTEXTMENU, WM_CONTEXTMENU}, false,
       kNowhere},
      {"the menu key without a system menu", kNoSystemMenu, true, MenuKey, {WM_CONTEXTMENU, WM_CONTEXTMENU}, false, kNowhere},
      {"right-click on the face without a system menu", kNoSystemMenu, true,
       [](const Scene& s) { RightClick(s.top, 150, 100); }, {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_CONTEXTMENU}, false,
       kNowhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageRecorder rec;
    Scene scene = MakeScene(rec, c.style, c.face);
    WatchSystemMenus();
    c.act(scene);
    EXPECT_MESSAGES(rec.Take(kWatched), c.expected);
    ASSERT_EQ(Opened().size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(Opened()[0].hwnd, scene.top);
      const POINT want = c.at(scene);
      EXPECT_EQ(Opened()[0].at.x, want.x);
      EXPECT_EQ(Opened()[0].at.y, want.y);
    }
    DestroyWindow(scene.top);
    PumpMessages();
  }
}

TEST_F(ContextMenu, TheRequestNamesTheWindowAndThePointOrMinusOneFromTheKeyboard) {
  MessageRecorder rec;
  Scene scene = MakeScene(rec, kCaptionless, true);
  WatchSystemMenus();
  auto context_menus = [&rec] {
    std::vector<SeenMessage> out;
    for (const SeenMessage& m : rec.seen()) {
      if (m.message == WM_CONTEXTMENU) out.push_back(m);
    }
    rec.Clear();
    return out;
  };
  RightClick(scene.child, 5, 7);
  std::vector<SeenMessage> seen = context_menus();
  ASSERT_EQ(seen.size(), 2u);
  for (const SeenMessage& m : seen) {
    EXPECT_EQ(reinterpret_cast<HWND>(m.wParam), scene.child);  // the parent hears who was clicked
    EXPECT_EQ(static_cast<SHORT>(LOWORD(m.lParam)), 100 + 3 + 20 + 5);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(m.lParam)), 100 + 3 + 30 + 7);
  }
  EXPECT_EQ(seen[0].hwnd, scene.child);
  EXPECT_EQ(seen[1].hwnd, scene.top);
  ShiftF10(scene);
  seen = context_menus();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(seen[1].lParam)), -1);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(seen[1].lParam)), -1);
  // Holding Shift+F10 asks once; the repeats of the key do not.
  display().KeyDown(VK_SHIFT);
  display().KeyDown(VK_F10);
  display().KeyDown(VK_F10);
  display().KeyUp(VK_F10);
  display().KeyUp(VK_SHIFT);
  PumpMessages();
  EXPECT_EQ(context_menus().size(), 2u);
}

}  // namespace
}  // namespace tallix::testing
