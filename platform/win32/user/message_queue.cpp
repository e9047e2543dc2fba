// Retrieval follows Windows' priorities: posted messages, then input, then the quit request,
// then WM_PAINT (only when nothing else is queued), then WM_TIMER.
#include "user/message_queue.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "user/input.h"
#include "user/painting.h"

namespace tallix::win32 {
namespace {

// A timer is identified by `hwnd` and `id` together. `due` is a reading of the NowMs clock, which
// wraps, so compare it through Due and not with `<`. `proc` may be null; it travels in the lParam
// of the WM_TIMER message.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  std::uint32_t due;
  TIMERPROC proc;
};

// Only posted and input messages are stored. The quit request is a flag, while WM_PAINT and
// WM_TIMER are made up in Retrieve when nothing ahead of them matches, so neither can pile up
// here.
struct Queue {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 0x7FF0;
  LONG lastTime = 0;
  DWORD lastPos = 0;
  int sendDepth = 0;
};

Queue& queue() {
  // Allocated once and never freed, so window code that runs during static destruction at exit
  // still finds a live queue.
  static Queue* q = new Queue();
  return *q;
}

// The signed difference keeps the order right across the 32-bit wrap: due 0x10 and now 0xFFFFFFF0
// differ by 32, so the timer is not due yet. This holds while the two are less than 2^31 ms (about
// 24 days) apart.
bool Due(std::uint32_t due, std::uint32_t now) { return static_cast<std::int32_t>(due - now) <= 0; }

// hwnd filter of GetMessage/PeekMessage: null takes everything, (HWND)-1 only thread
// messages, otherwise the window and its descendants.
bool MatchesWindow(HWND candidate, HWND filter) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return candidate == nullptr;
  return candidate == filter || IsChild(filter, candidate);
}

// An example of a wrapped range: min 0x200 with max 0x100 accepts 0x300 and 0x50 but not 0x180.
bool MatchesRange(UINT msg, UINT min, UINT max) {
  if (min == 0 && max == 0) return true;
  if (min <= max) return msg >= min && msg <= max;
  return msg >= min || msg <= max;  // Windows' wrap-around ranges
}

// Takes the oldest message that passes both filters; those skipped keep their order.
bool TakeFrom(std::deque<MSG>& from, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (MatchesWindow(it->hwnd, filter) && MatchesRange(it->message, min, max)) {
      *out = *it;
      if (remove) from.erase(it);
      return true;
    }
  }
  return false;
}

// Picks the first due timer in list order, not the most overdue one. Without `remove` its due time
// stays, so the next call reports the same timer again.
bool TakeTimer(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  if (!MatchesRange(WM_TIMER, min, max)) return false;
  std::uint32_t now = NowMs();
  for (Timer& t : queue().timers) {
    if (!Due(t.due, now) || !MatchesWindow(t.hwnd, filter)) continue;
    *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, {}};
    // Missed intervals are not made up: the next one counts from now, as on Windows.
    if (remove) t.due = now + t.interval;
    return true;
  }
  return false;
}

bool Retrieve(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  // Display events come first so that the input queue is current. Handling them can send messages
  // such as WM_SETCURSOR, so even a mere peek may run window procedures and destroy windows.
  ProcessDisplayEvents();
  Queue& q = queue();
  bool from_input = false;
  bool found = TakeFrom(q.posted, msg, filter, min, max, remove) ||
               (from_input = TakeFrom(q.input, msg, filter, min, max, remove));
  // The quit request ignores both the window filter and the message range, so a loop that asks for
  // a few messages only still learns of it.
  if (!found && q.quit) {
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, NowMs(), {}};
    if (remove) q.quit = false;
    found = true;
  }
  // `remove` changes nothing here: WM_PAINT comes back for as long as FindWindowNeedingPaint names
  // a window.
  if (!found && MatchesRange(WM_PAINT, min, max)) {
    HWND h = FindWindowNeedingPaint(filter);
    if (h != nullptr) {
      *msg = MSG{h, WM_PAINT, 0, 0, NowMs(), {}};
      found = true;
    }
  }
  if (!found) found = TakeTimer(msg, filter, min, max, remove);
  if (!found) return false;
  if (msg->time == 0) msg->time = NowMs();
  // Mouse messages keep their own point, even (0,0). For the others (0,0) means not filled in, as
  // in the quit, paint and timer messages made above.
  if (msg->message < WM_MOUSEFIRST || msg->message > WM_MOUSELAST) {
    if (msg->pt.x == 0 && msg->pt.y == 0) msg->pt = CursorPosition();
  }
  if (remove) {
    // GetKeyState must follow the keys as the program reads them, so the table moves only when an
    // input message is really taken, not on a peek and not for posted key messages.
    if (from_input) KeyMessageRead(*msg);
    q.lastTime = static_cast<LONG>(msg->time);
    q.lastPos = static_cast<DWORD>(MAKELONG(msg->pt.x, msg->pt.y));
  }
  return true;
}

// Milliseconds until the earliest timer, or -1 with no timers. An overdue timer counts as 0:
// timers 30 ms ahead and 5 ms late give 0.
int NextTimerTimeout() {
  std::uint32_t now = NowMs();
  int best = -1;
  for (const Timer& t : queue().timers) {
    int left = std::max(0, static_cast<int>(static_cast<std::int32_t>(t.due - now)));
    if (best < 0 || left < best) best = left;
  }
  return best;
}

// The character a key gives on a US keyboard layout, 0 for none.
int CharacterOfKey(int vk, bool shift, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    // Control with a letter gives the control codes 1 to 26, so Ctrl+C gives 3.
    if (control) return vk - 'A' + 1;
    return shift ? vk : vk - 'A' + 'a';
  }
  if (control) return 0;
  // Indexed by the digit's value: Shift+2 reads index 2, '@'.
  static const char kShiftedDigits[] = ")!@#$%^&*(";
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + vk - VK_NUMPAD0;
  struct Key { int vk; char plain, shifted; };
  static const Key kKeys[] = {
      {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},
      {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 0x1B, 0x1B},   {VK_OEM_1, ';', ':'},
      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},  {VK_OEM_MINUS, '-', '_'},
      {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},
      {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},
      {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},
      {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},    {VK_DIVIDE, '/', '/'},
  };
  for (const Key& k : kKeys) {
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  }
  return 0;
}

}  // namespace

std::uint32_t NowMs() { return CurrentDisplay().NowMs(); }

// Unlike SendToWindow, this does not look at `dead`, so a window being torn down can still be
// told. `w` is not touched after the call, because the procedure may have deleted the record.
LRESULT SendDuringDestruction(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  if (w == nullptr || w->proc == nullptr) return 0;
  Queue& q = queue();
  ++q.sendDepth;
  LRESULT r = w->proc(w->hwnd, msg, wp, lp);
  --q.sendDepth;
  return r;
}

LRESULT SendToWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = FindWindowRecord(hwnd);
  if (w == nullptr || w == DesktopWindowRecord()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A dead window still has a record, so it gets a quiet 0 with no error set.
  if (w->dead) return 0;
  return SendDuringDestruction(w, msg, wp, lp);
}

void QueueInputMessage(const MSG& msg) { queue().input.push_back(msg); }

void ForgetMessagesFor(HWND hwnd) {
  Queue& q = queue();
  auto gone = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
  q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
  // Must run before the erase below. Going in queue order leaves each key as its last dropped
  // message had it.
  for (const MSG& m : q.input) {
    if (gone(m)) KeyMessageRead(m);  // a key released meanwhile must not stay down
  }
  q.input.erase(std::remove_if(q.input.begin(), q.input.end(), gone), q.input.end());
  q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                                [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 q.timers.end());
}

void WaitForInput() {
  // Shows finished drawing before the thread sleeps; the wait is then bounded by the next timer,
  // since a timer coming due puts nothing in the queue.
  PresentAllWindows();
  CurrentDisplay().WaitEvents(NextTimerTimeout());
}

}  // namespace tallix::win32

using namespace tallix::win32;

extern "C" {

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd == HWND_BROADCAST) {
    // The handles are copied first because a procedure may create or destroy windows and so change
    // the desktop's child list. A handle destroyed meanwhile is refused by SendToWindow.
    std::vector<HWND> tops;
    for (Window* t : DesktopWindowRecord()->children) tops.push_back(t->hwnd);
    for (HWND t : tops) SendToWindow(t, msg, wp, lp);
    return 0;
  }
  return SendToWindow(hwnd, msg, wp, lp);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd != nullptr && hwnd != HWND_BROADCAST) {
    Window* w = FindWindowRecord(hwnd);
    if (w == nullptr || w->dead) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
  }
  if (hwnd == HWND_BROADCAST) {
    // Posting runs no window code, so the live child list can be walked directly here.
    for (Window* t : DesktopWindowRecord()->children) {
      queue().posted.push_back(MSG{t->hwnd, msg, wp, lp, NowMs(), CursorPosition()});
    }
    return TRUE;
  }
  queue().posted.push_back(MSG{hwnd, msg, wp, lp, NowMs(), CursorPosition()});
  return TRUE;
}

void WINAPI PostQuitMessage(int code) {
  // A second call before the request is retrieved replaces the exit code; there is no second
  // WM_QUIT.
  queue().quit = true;
  queue().quitCode = code;
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT remove) {
  if (msg == nullptr) return FALSE;
  if (Retrieve(msg, hwnd, min, max, (remove & PM_REMOVE) != 0)) return TRUE;
  // A program that polls with PeekMessage may never reach WaitForInput, so its drawing is
  // presented whenever it runs out of messages.
  PresentAllWindows();
  return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT min, UINT max) {
  if (msg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (hwnd != nullptr && hwnd != reinterpret_cast<HWND>(-1) && FindWindowRecord(hwnd) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  while (!Retrieve(msg, hwnd, min, max, true)) WaitForInput();
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI WaitMessage(void) {
  MSG m;
  // Only looks, so the message stays for the caller to retrieve. After one wait it returns whether
  // or not a message has come.
  if (!Retrieve(&m, nullptr, 0, 0, false)) WaitForInput();
  return TRUE;
}

LONG WINAPI GetMessageTime(void) { return queue().lastTime; }
DWORD WINAPI GetMessagePos(void) { return queue().lastPos; }
BOOL WINAPI InSendMessage(void) { return FALSE; }  // one thread: no message comes from another

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  // Comes before the null window test because a timer without a window can only be delivered
  // through its callback.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, NowMs());
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  if (msg->message == WM_PAINT) return DispatchPaint(msg->hwnd);
  return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  bool sys = msg->message == WM_SYSKEYDOWN;
  if (msg->message != WM_KEYDOWN && !sys) return FALSE;
  int vk = static_cast<int>(msg->wParam);
  bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  // Alt cancels Control, so Ctrl+Alt+A gives 'a' and not code 1.
  bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0 && !alt;
  int ch = CharacterOfKey(vk, (GetKeyState(VK_SHIFT) & 0x8000) != 0, control);
  if (ch == 0) return FALSE;
  // Goes to the front of the posted messages, so the character is read before anything already
  // waiting and stays next to its key.
  queue().posted.push_front(MSG{msg->hwnd, static_cast<UINT>(sys ? WM_SYSCHAR : WM_CHAR),
                                static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
  return TRUE;
}

UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd != nullptr) {
    Window* w = FindWindowRecord(hwnd);
    if (w == nullptr || w->dead) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
  }
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  Queue& q = queue();
  // Without a window the caller's ID is ignored and a fresh one is handed out; KillTimer needs the
  // returned value.
  if (hwnd == nullptr) id = q.nextThreadTimer++;
  for (Timer& t : q.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      // Setting an existing timer again replaces its interval and callback and restarts the
      // countdown from now.
      t = Timer{hwnd, id, elapse, NowMs() + elapse, proc};
      return hwnd == nullptr ? id : (id == 0 ? 1 : id);
    }
  }
  q.timers.push_back(Timer{hwnd, id, elapse, NowMs() + elapse, proc});
  // 0 would mean failure, so a window's timer with ID 0 returns 1. It is still stored under 0, and
  // both WM_TIMER and KillTimer use 0 for it.
  return hwnd == nullptr ? id : (id == 0 ? 1 : id);
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  Queue& q = queue();
  auto it = std::find_if(q.timers.begin(), q.timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == q.timers.end()) return FALSE;
  q.timers.erase(it);
  // A WM_TIMER already posted stays; Windows also removes it, so do the same.
  q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                                [&](const MSG& m) {
                                  return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
                                }),
                 q.posted.end());
  return TRUE;
}

// The same clock that stamps the messages, so it can be compared with GetMessageTime.
DWORD WINAPI GetTickCount(void) { return NowMs(); }

}  // extern "C"
