// Creation, showing and destruction: the messages a window procedure sees, in order.
#include <vector>

#include "test_window.h"

namespace tallix::testing {
namespace {

class WindowLifetime : public HeadlessFixture {};

TEST_F(WindowLifetime, CreationSendsMessagesInWindowsOrder) {
  struct Case {
    const char* what;
    DWORD style;
    std::vector<UINT> expected;
  };
  // Only the overlapped style is asked for its size limits before WM_NCCREATE. Neither style has
  // WS_VISIBLE, so no show, activation or paint messages belong in the lists.
  const Case cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW,
       {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
      {"popup", WS_POPUP | WS_CAPTION, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder must exist before the window, since these messages are sent from inside
    // CreateWindowExA. A new one per case keeps the destruction messages of the previous window
    // out of the next list.
    MessageRecorder rec;
    std::string cls = RecordingClass();
    HWND hwnd = CreateWindowExA(0, cls.c_str(), "t", c.style, 10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_MESSAGES(rec.Take(), c.expected);
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowLifetime, ShowingActivatesFocusesAndErasesBeforeTheQueuePaints) {
  MessageRecorder rec;
  std::string cls = RecordingClass();
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "t", WS_POPUP | WS_CAPTION, 10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
  // Leaves only what ShowWindow itself causes.
  rec.Clear();
  ShowWindow(hwnd, SW_SHOW);
  // Erased before it is activated: whatever activation paints at once finds the window's face.
  EXPECT_MESSAGES(rec.Take(), {WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_NCPAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGED,
                               WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS});
  // Activation and focus are complete when ShowWindow returns, before any message is pumped.
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
  // The frame and background were already drawn during the show, so the queue has only WM_PAINT
  // left to deliver. A second WM_ERASEBKGND here would mean the background is erased twice.
  PumpMessages();
  EXPECT_MESSAGES(rec.Take({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}), {WM_PAINT});
  EXPECT_TRUE(display().IsShown(DisplayWindowOf(hwnd)));
}

TEST_F(WindowLifetime, DestructionGoesParentFirstThenChildrenFirst) {
  MessageRecorder rec;
  std::string cls = RecordingClass();
  HWND parent = CreateWindowExA(0, cls.c_str(), "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, cls.c_str(), "c", WS_CHILD, 0, 0, 10, 10, parent, (HMENU)7, nullptr, nullptr);
  rec.Clear();
  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> seen;
  // Both windows share one class and so one recorder. The handles are kept next to the messages
  // because the message numbers alone could not tell parent from child.
  for (const SeenMessage& m : rec.seen()) {
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) seen.push_back({m.hwnd, m.message});
  }
  // WM_DESTROY travels down while the whole tree still exists, so a parent can still reach its
  // children in it. WM_NCDESTROY comes back up, and the parent's is the last message of all.
  std::vector<std::pair<HWND, UINT>> expected{
      {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  // A gone window answers nothing.
  EXPECT_EQ(SendMessageA(child, WM_GETTEXTLENGTH, 0, 0), 0);
  // Posting, unlike sending, has a result that can report the failure: FALSE.
  EXPECT_FALSE(PostMessageA(parent, WM_USER, 0, 0));
}

TEST_F(WindowLifetime, MessagesToAWindowPastItsNcDestroyAnswerZero) {
  MessageRecorder rec;
  std::string cls = RecordingClass();
  HWND hwnd = CreateWindowExA(0, cls.c_str(), "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Starts at a value the send must not return, so a 0 afterwards proves that the nested call was
  // made and answered.
  LRESULT during = -1;
  // Returning true ends the handling of a message with the handler's own result; false lets it go
  // on to the usual processing.
  rec.handler = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_NCDESTROY) during = SendMessageA(h, WM_USER, 0, 0);
    if (msg == WM_USER) return true;  // would answer 0 anyway; the point is it is not called
    return false;
  };
  DestroyWindow(hwnd);
  EXPECT_EQ(during, 0);
  // The empty list is the real check: the window procedure never saw the WM_USER sent from within
  // WM_NCDESTROY.
  EXPECT_MESSAGES(rec.Take({WM_USER}), {});
}

TEST_F(WindowLifetime, RefusedCreationLeavesNoWindow) {
  // The two messages refuse in different ways: WM_NCCREATE by answering 0, WM_CREATE by answering
  // -1. A 0 from WM_CREATE would let the creation go on.
  for (UINT refusing : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
    SCOPED_TRACE(MessageName(refusing));
    MessageRecorder rec;
    rec.handler = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
      if (msg != refusing) return false;
      *r = refusing == WM_CREATE ? -1 : 0;
      return true;
    };
    std::string cls = RecordingClass();
    HWND hwnd = CreateWindowExA(0, cls.c_str(), "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(hwnd, nullptr);
    // The half-made window must also be out of the window tree, not merely missing from the return
    // value. This relies on no other top-level window existing at this point.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), nullptr);
    auto seen = rec.Take({WM_NCDESTROY});
    // Even a refused window gets WM_NCDESTROY, exactly once, so a procedure that attached data
    // early has one place to release it.
    EXPECT_EQ(seen.size(), 1u);
  }
}

TEST_F(WindowLifetime, CreationErrors) {
  std::string cls = RecordingClass();
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // A child window needs a parent; without one the creation fails with an error of its own.
  EXPECT_EQ(CreateWindowExA(0, cls.c_str(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
  // A made-up handle that belongs to no window: it can be neither a parent nor the target of a
  // destroy.
  HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7777));
  EXPECT_EQ(CreateWindowExA(0, cls.c_str(), "", WS_CHILD, 0, 0, 1, 1, bogus, nullptr, nullptr, nullptr), nullptr);
  EXPECT_FALSE(DestroyWindow(bogus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // A class name is matched without regard to case, and registered once.
  WNDCLASSA wc{};
  // A different window procedure does not make it a different class: the name alone is enough for
  // the second registration to be refused.
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = cls.c_str();
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  std::string upper = cls;
  for (char& ch : upper) ch = static_cast<char>(toupper(ch));
  HWND hwnd = CreateWindowExA(0, upper.c_str(), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  DestroyWindow(hwnd);
}

TEST_F(WindowLifetime, QuotaOfTenThousandWindowsFailsCleanlyBeyond) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "QuotaClass";
  RegisterClassA(&wc);
  HWND parent = CreateWindowExA(0, "QuotaClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The parent counts toward the quota, hence the start at 1. After 9999 children the count is
  // 10000, and the next creation fails and breaks out before the increment. The loop bound of
  // 10001 only ends the test when no limit is enforced, and then the count check fails.
  int created = 1;
  HWND last = nullptr;
  for (; created < 10001; ++created) {
    last = CreateWindowExA(0, "QuotaClass", "", WS_CHILD, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
    if (last == nullptr) break;
  }
  EXPECT_EQ(created, 10000);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  // Destroying the parent takes all its children along, so this one call frees the whole quota.
  DestroyWindow(parent);
  // Room again once windows are gone.
  HWND again = CreateWindowExA(0, "QuotaClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(again, nullptr);
  DestroyWindow(again);
}

TEST_F(WindowLifetime, WindowDataAndText) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  // DWLP_USER is an offset into the window's extra bytes. A plain class has to reserve
  // DLGWINDOWEXTRA of them, or the access further down would be out of range.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "DataClass";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "DataClass", "Title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  char text[16];
  EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 5);
  EXPECT_STREQ(text, "Title");
  // The size includes the terminator, so a buffer of 3 takes two characters and the zero.
  EXPECT_EQ(GetWindowTextA(hwnd, text, 3), 2);  // cut and terminated
  EXPECT_STREQ(text, "Ti");
  SetWindowTextA(hwnd, "\xB2\xE2\xCA\xD4");  // GBK text, kept as given
  // The length is in bytes: two characters of two bytes each make 4.
  EXPECT_EQ(GetWindowTextLengthA(hwnd), 4);
  EXPECT_EQ(display().Title(DisplayWindowOf(hwnd)), "");  // no display window before the first show
  // SW_SHOWNA shows without activating, and this first show is what creates the display window and
  // hands it the title.
  ShowWindow(hwnd, SW_SHOWNA);
  EXPECT_EQ(display().Title(DisplayWindowOf(hwnd)), "\xE6\xB5\x8B\xE8\xAF\x95");  // and shown as UTF-8
  SetWindowTextA(hwnd, "Title");
  // Once the display window exists, a new text reaches it without another show.
  EXPECT_EQ(display().Title(DisplayWindowOf(hwnd)), "Title");
  // The return value is the previous one, 0 here because extra bytes start out cleared.
  EXPECT_EQ(SetWindowLongPtrA(hwnd, DWLP_USER, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(hwnd, DWLP_USER), 1234);
  // The first offset beyond the reserved bytes. A stored value could be 0 too, so only the last
  // error tells a failed read from a successful one.
  EXPECT_EQ(GetWindowLongPtrA(hwnd, DLGWINDOWEXTRA), 0);  // past the extra bytes
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // The user data has its own slot and needs no extra bytes from the class.
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, 99);
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 99);
  EXPECT_TRUE(SetPropA(hwnd, "k", reinterpret_cast<HANDLE>(5)));
  EXPECT_EQ(GetPropA(hwnd, "k"), reinterpret_cast<HANDLE>(5));
  // Removing a property hands back the stored value, and a later lookup finds nothing.
  EXPECT_EQ(RemovePropA(hwnd, "k"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(GetPropA(hwnd, "k"), nullptr);
  DestroyWindow(hwnd);
}

TEST_F(WindowLifetime, DisplayWindowsAreMadeAtTheFirstShowWithWhatWasSetBefore) {
  std::string cls = RecordingClass();
  // Counts are compared with this starting point, so the test does not depend on how many display
  // windows already exist.
  const std::size_t before = display().WindowCount();
  std::vector<HWND> hidden;
  for (int i = 0; i < 50; ++i) {
    hidden.push_back(CreateWindowExA(0, cls.c_str(), "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  }
  EXPECT_EQ(display().WindowCount(), before);  // hidden windows cost the display nothing

  HWND shown = hidden.front();
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  // Icon, position and size are set while there is no display window to receive them. They have to
  // be remembered by the window and applied when the first show makes one.
  SendMessageA(shown, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SetWindowPos(shown, nullptr, 30, 40, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(shown, SW_SHOWNA);
  EXPECT_EQ(display().WindowCount(), before + 1);
  EXPECT_TRUE(display().IsShown(DisplayWindowOf(shown)));
  EXPECT_EQ(display().DisplayRect(DisplayWindowOf(shown)).left, 30);
  // The bottom edge is the new top plus the new height: 40 + 60.
  EXPECT_EQ(display().DisplayRect(DisplayWindowOf(shown)).bottom, 100);
  EXPECT_EQ(display().Title(DisplayWindowOf(shown)), "t");
  ASSERT_NE(display().Icon(DisplayWindowOf(shown), true), nullptr);

  // Hiding keeps the display window for reuse; a second show must not add another.
  ShowWindow(shown, SW_HIDE);
  ShowWindow(shown, SW_SHOWNA);
  EXPECT_EQ(display().WindowCount(), before + 1);  // made once
  for (HWND h : hidden) DestroyWindow(h);
  // Only the one shown window had a display window to give back; the other 49 never got one.
  EXPECT_EQ(display().WindowCount(), before);
}

TEST_F(WindowLifetime, TreeNavigationFollowsCreationOrder) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "TreeClass";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "TreeClass", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control ID, which GetDlgItem and GetDlgCtrlID
  // use below.
  HWND a = CreateWindowExA(0, "TreeClass", "", WS_CHILD, 0, 0, 1, 1, owner, (HMENU)10, nullptr, nullptr);
  HWND b = CreateWindowExA(0, "TreeClass", "", WS_CHILD, 0, 0, 1, 1, owner, (HMENU)11, nullptr, nullptr);
  // The popup is created with a child window as its parent. Only a top-level window can own
  // another, so the ownership moves up from a to a's top-level window.
  HWND popup = CreateWindowExA(0, "TreeClass", "", WS_POPUP, 0, 0, 1, 1, a, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(owner, GW_CHILD), a);
  // A new child goes behind its existing siblings, so walking forward from the first child gives
  // the order of creation.
  EXPECT_EQ(GetNextWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetParent(a), owner);
  EXPECT_EQ(GetParent(popup), owner);  // a popup's parent is its (top-level) owner
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetDlgItem(owner, 11), b);
  EXPECT_EQ(GetDlgCtrlID(b), 11);
  EXPECT_TRUE(IsChild(owner, b));
  // Ownership is not parenthood: the owned popup is no descendant, although GetParent names the
  // owner.
  EXPECT_FALSE(IsChild(owner, popup));
  DestroyWindow(owner);  // takes the owned popup along
  EXPECT_FALSE(IsWindow(popup));
}

}  // namespace
}  // namespace tallix::testing
