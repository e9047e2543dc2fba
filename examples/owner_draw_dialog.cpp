// A dialog built from an in-memory template, with an owner-drawn button that carries a
// tooltip, a label and an OK button. Written against the Windows API only, so it builds on
// Windows unchanged. It reports on standard output what a driving script needs: where the
// button is, and each click.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kPictureButton = 1001;
constexpr int kCounterLabel = 1002;

// Set while WM_INITDIALOG runs; until then it is null and RelayingButtonProc relays nothing.
HWND g_tooltip = nullptr;
WNDPROC g_buttonProc = nullptr;
int g_clicks = 0;

// The template, item by item, in the classic binary form.
class TemplateWriter {
 public:
  void Word(WORD w) {
    // Low byte first, as the template is read in memory: 0x5B8B is stored as 8B 5B.
    bytes_.push_back(static_cast<BYTE>(w & 0xFF));
    bytes_.push_back(static_cast<BYTE>(w >> 8));
  }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d & 0xFFFF));
    Word(static_cast<WORD>(d >> 16));
  }
  // Widens each byte to one UTF-16 unit and ends with a zero unit, which is right for ASCII only.
  void Text(const char* ascii) {
    for (; *ascii; ++ascii) Word(static_cast<BYTE>(*ascii));
    Word(0);
  }
  // Every item header must start on a four-byte boundary. The header built below ends at 46 bytes,
  // so the first item gets two bytes of padding and starts at 48.
  void Align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  // Position and size are in dialog units, which scale with the dialog's font, not in pixels.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const char* text) {
    Align();
    Dword(style);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    // 0xFFFF announces that the class follows as a number instead of a name: 0x0080 is a button,
    // 0x0082 a static control.
    Word(0xFFFF);
    Word(cls);
    Text(text);
    // No creation data follows the item.
    Word(0);
  }
  const std::vector<BYTE>& bytes() const { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
};

std::vector<BYTE> BuildTemplate() {
  TemplateWriter t;
  t.Dword(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
  t.Dword(0);
  // The item count; it must match the number of Item calls below, or the dialog manager reads too
  // few or runs past the end.
  t.Word(3);
  t.Word(0);
  t.Word(0);
  t.Word(200);
  t.Word(90);
  // Two zero words: no menu, and the standard dialog class.
  t.Word(0);
  t.Word(0);
  t.Text("Example");
  // Point size and typeface are present only because DS_SETFONT is in the style; dropping the flag
  // means dropping these words too.
  t.Word(9);
  t.Word(0x5B8B);  // 宋体
  t.Word(0x4F53);
  t.Word(0);
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 10, 10, 100, 40, kPictureButton, 0x0080, "Picture");
  t.Item(WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 60, 120, 10, kCounterLabel, 0x0082, "0 clicks");
  t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 140, 68, 50, 14, IDOK, 0x0080, "OK");
  return t.bytes();
}

// Feeds the tooltip the button's mouse messages, as a class library's PreTranslateMessage does.
LRESULT CALLBACK RelayingButtonProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Relayed before the button handles the message, which goes on to the original procedure either
  // way.
  if (g_tooltip != nullptr && msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) {
    MSG relayed = {hwnd, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {0, 0}};
    GetCursorPos(&relayed.pt);
    SendMessageA(g_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  return CallWindowProcA(g_buttonProc, hwnd, msg, wp, lp);
}

void DrawPicture(const DRAWITEMSTRUCT& item) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  HBRUSH fill = CreateSolidBrush(pressed ? RGB(200, 40, 40) : RGB(40, 90, 200));
  FillRect(item.hDC, &item.rcItem, fill);
  DeleteObject(fill);
  RECT text = item.rcItem;
  // Only the caption moves when pressed; the fill and the focus rectangle stay put.
  if (pressed) OffsetRect(&text, 0, 2);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, RGB(255, 255, 255));
  DrawTextA(item.hDC, "\xB5\xE3\xCE\xD2", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);  // 点我
  if (item.itemState & ODS_FOCUS) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(item.hDC, &focus);
  }
}

INT_PTR CALLBACK ExampleDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND button = GetDlgItem(dialog, kPictureButton);
      g_tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                  dialog, nullptr, nullptr, nullptr);
      TOOLINFOA tool;
      std::memset(&tool, 0, sizeof tool);
      tool.cbSize = sizeof tool;
      // The relayed messages carry the button's handle and client coordinates, so the tool is
      // registered with that same window and its client rectangle. Without TTF_IDISHWND, uId is a
      // plain number.
      tool.hwnd = button;
      tool.uId = 1;
      GetClientRect(button, &tool.rect);
      // 打开演示文档 (open the demo document), in code page 936
      tool.lpszText = const_cast<LPSTR>("\xB4\xF2\xBF\xAA\xD1\xDD\xCA\xBE\xCE\xC4\xB5\xB5");
      SendMessageA(g_tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
      // Setting a maximum width also allows the tip to break into several lines.
      SendMessageA(g_tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
      SendMessageA(g_tooltip, TTM_ACTIVATE, TRUE, 0);
      // The previous procedure is kept because the new one passes every message on to it.
      g_buttonProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayingButtonProc)));
      RECT rect;
      GetWindowRect(button, &rect);
      std::printf("button %ld %ld %ld %ld\n", static_cast<long>(rect.left), static_cast<long>(rect.top),
                  static_cast<long>(rect.right), static_cast<long>(rect.bottom));
      // Output to a pipe is normally held in a buffer; without the flush a waiting script would
      // not see the line yet.
      std::fflush(stdout);
      // TRUE lets the dialog manager give the focus to the first tab stop, here the picture
      // button.
      return TRUE;
    }
    case WM_DRAWITEM:
      if (wp == kPictureButton) {
        DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wp) == kPictureButton && HIWORD(wp) == BN_CLICKED) {
        char text[32];
        // Counted before printing, so the first click shows 1; the printf below reports the same
        // number.
        std::snprintf(text, sizeof text, "%d clicks", ++g_clicks);
        SetDlgItemTextA(dialog, kCounterLabel, text);
        std::printf("clicked %d\n", g_clicks);
        std::fflush(stdout);
        return TRUE;
      }
      // IDCANCEL arrives from Escape or the caption's close box, although no button has that id.
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Registers the tooltip class, which must exist before WM_INITDIALOG creates the tooltip.
  InitCommonControls();
  const std::vector<BYTE> bytes = BuildTemplate();
  const INT_PTR result = DialogBoxIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                                 ExampleDialogProc, 0);
  std::printf("ended %d\n", static_cast<int>(result));
  std::fflush(stdout);
  // Only OK gives exit code 0; cancelling, or a dialog that could not be created (-1), gives 1.
  return result == IDOK ? 0 : 1;
}
