// Helpers of the class library's tests: a dialog template built in memory, a window class whose
// procedure records what reaches it (the "default processing" the library falls back to), and
// a log of handler calls.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

namespace afx_test {

// What handlers and the original window procedure saw, in order: "name" or "name:0x1234".
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline void Note(const std::string& entry) { Log().push_back(entry); }

inline std::vector<std::string> TakeLog() {
  std::vector<std::string> taken;
  taken.swap(Log());
  return taken;
}

constexpr UINT kProbe = WM_USER + 0x100;  // a message only the tests send

// A class whose procedure logs "original:<message>" for probe messages and otherwise behaves
// like DefWindowProc.
inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= kProbe && message < kProbe + 16) {
    Note("original:" + std::to_string(message - kProbe) + ":" + std::to_string(wParam));
    return 1000 + static_cast<LRESULT>(message - kProbe);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline LPCSTR RecordingClass() {
  static bool registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &RecordingProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "AfxTestRecording";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
  return "AfxTestRecording";
}

// A classic (not extended) dialog template with no font, built control by control.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, short x, short y, short cx, short cy, const char* title) {
    Dword(style);
    Dword(0);  // extended style
    Word(0);   // control count, patched as controls are added
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // no menu
    Word(0);  // the dialog class
    String(title);
  }

  // A control of a predefined class: 0x0080 button, 0x0082 static.
  DialogTemplate& Control(WORD classAtom, WORD id, DWORD style, short x, short y, short cx, short cy,
                          const char* text) {
    Align();
    Dword(style);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    Word(0xFFFF);
    Word(classAtom);
    String(text);
    Word(0);  // no creation data
    ++words_[4];
    return *this;
  }

  DialogTemplate& Button(WORD id, DWORD style, short x, short y, short cx, short cy, const char* text) {
    return Control(0x0080, id, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, text);
  }

  const void* data() const { return words_.data(); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  void String(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) Word(static_cast<unsigned char>(*p));
    Word(0);
  }
  void Align() {
    if (words_.size() % 2 != 0) Word(0);
  }

  std::vector<WORD> words_;
};

// The top-level windows whose owner is `owner`.
inline std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> found;
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top != NULL; top = GetWindow(top, GW_HWNDNEXT)) {
    if (GetWindow(top, GW_OWNER) == owner) found.push_back(top);
  }
  return found;
}

}  // namespace afx_test
