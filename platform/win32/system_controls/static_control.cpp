// The system's static class: text labels, icons, and the simple rectangles and frames. It is
// transparent to the mouse unless SS_NOTIFY, so clicks reach the window under it.
#include <cstdlib>
#include <string>

#include "system_controls/control_helpers.h"
#include "system_controls/control_classes.h"

namespace tallix::win32 {
namespace {

// Holds handles that it does not own: dropping the state deletes neither the font nor the image.
struct StaticState {
  HFONT font = nullptr;
  HANDLE image = nullptr;  // icon or bitmap
  // Tells which kind of handle `image` is, so that STM_GETICON and STM_GETIMAGE return 0 when
  // asked for the other kind.
  UINT imageType = IMAGE_ICON;
};

PerWindowState<StaticState>& States() {
  static PerWindowState<StaticState> states;
  return states;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & SS_TYPEMASK; }

// The length excludes the terminator, so one more byte is reserved for it. The string is then cut
// to the count really copied: five characters need a buffer of six and end as a string of five.
std::string TextOf(HWND hwnd) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

// An SS_ICON static named by text loads that icon: "#128" is the ordinal 128.
HICON LoadIconByText(HINSTANCE instance, const std::string& name) {
  if (name.empty()) return nullptr;
  if (name[0] == '#' && name.size() > 1) {
    // "#128" gives 128. "#abc" parses to 0 and "#70000" does not fit the 16 bits of an ordinal, so
    // both go on to the lookup by the whole string.
    const unsigned long ordinal = std::strtoul(name.c_str() + 1, nullptr, 10);
    if (ordinal > 0 && ordinal <= 0xFFFF) return LoadIconA(instance, MAKEINTRESOURCEA(ordinal));
  }
  return LoadIconA(instance, name.c_str());
}

// Swaps the stored handle and returns the old one undestroyed, which becomes the result of
// STM_SETICON and STM_SETIMAGE. A null image clears the picture and leaves the window's size
// alone.
HANDLE SetImage(HWND hwnd, StaticState& state, HANDLE image, UINT type) {
  HANDLE previous = state.image;
  state.image = image;
  state.imageType = type;
  // An icon static takes the icon's size unless told to keep its own.
  const DWORD style = StyleOf(hwnd);
  if (image != nullptr && type == IMAGE_ICON && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
    SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

// Runs after the parent has answered the colour query, because it draws with the text colour left
// on `dc`. For a disabled window the grey set here replaces that colour.
void PaintText(HWND hwnd, HDC dc, const RECT& rect, DWORD style, const StaticState& state) {
  const std::string text = TextOf(hwnd);
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // DT_VCENTER works only together with DT_SINGLELINE, so centring vertically gives up the word
  // wrapping chosen above.
  if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
  HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(state.font));
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT area = rect;
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  SelectObject(dc, oldFont);
}

void Paint(HWND hwnd, HDC dc, const StaticState& state) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  const DWORD style = StyleOf(hwnd);
  const DWORD type = style & SS_TYPEMASK;
  // The rectangles, frames and owner-drawn statics return before the colour query, so the parent
  // is not asked for a brush. The frames leave their interior as it was.
  switch (type) {
    case SS_BLACKRECT: FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_BLACKFRAME: FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW)); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rect, EDGE_ETCHED, BF_RECT); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &rect, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &rect, EDGE_ETCHED, BF_LEFT); return;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_STATIC;
      item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = IsWindowEnabled(hwnd) ? 0u : ODS_DISABLED;
      item.hwndItem = hwnd;
      item.hDC = dc;
      item.rcItem = rect;
      SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
      return;
    }
    default: break;
  }
  HBRUSH background = QueryControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, &rect, background);
  if (type == SS_ICON) {
    if (state.image == nullptr) return;
    int x = 0, y = 0;
    if (style & SS_CENTERIMAGE) {
      // A client width of 100 and an icon width of 32 give x = 34. In a width of 20, x is -6 and
      // the icon is clipped equally on both sides.
      x = (rect.right - GetSystemMetrics(SM_CXICON)) / 2;
      y = (rect.bottom - GetSystemMetrics(SM_CYICON)) / 2;
    }
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
    DrawIconEx(dc, x, y, static_cast<HICON>(state.image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  if (type == SS_BITMAP || type == SS_ENHMETAFILE) return;  // pictures are not drawn by this class
  PaintText(hwnd, dc, rect, style, state);
}

}  // namespace

// The state is made on WM_NCCREATE, which then falls to the default case so that DefWindowProcA
// can finish it. Messages before that, or after the state is dropped, find no state and go
// straight to DefWindowProcA.
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  StaticState* state = States().ForMessage(hwnd, msg);
  if (state == nullptr) return DefWindowProcA(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
      if ((static_cast<DWORD>(cs->style) & SS_TYPEMASK) == SS_ICON && cs->lpszName != nullptr) {
        if (HICON icon = LoadIconByText(cs->hInstance, cs->lpszName)) SetImage(hwnd, *state, icon, IMAGE_ICON);
      }
      return 0;
    }
    case WM_NCDESTROY: {
      LRESULT result = DefWindowProcA(hwnd, msg, wp, lp);
      // Frees the object `state` points to, so this comes last and nothing after it may use
      // `state`.
      States().Drop(hwnd);
      return result;
    }
    case WM_NCHITTEST:
      // HTTRANSPARENT hands the mouse on only to windows of the same thread.
      return (StyleOf(hwnd) & SS_NOTIFY) ? DefWindowProcA(hwnd, msg, wp, lp) : HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      // Reports the background as erased because Paint fills it itself, which avoids a flash
      // between the two steps.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc != nullptr) Paint(hwnd, dc, *state);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
      return 0;
    case WM_SETTEXT: {
      // DefWindowProcA stores the text first, since PaintText reads it back from the window. For
      // an icon static the text also names an icon, and if that fails to load the present one
      // stays.
      LRESULT result = DefWindowProcA(hwnd, msg, wp, lp);
      if (TypeOf(hwnd) == SS_ICON && lp != 0) {
        const auto* cs = reinterpret_cast<LPCSTR>(lp);
        HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE));
        if (HICON icon = LoadIconByText(instance, cs)) SetImage(hwnd, *state, icon, IMAGE_ICON);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    // PaintText picks the text colour by the enabled state, so a change needs a repaint.
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wp);
      // The low word of `lp` is the sender's redraw flag.
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetImage(hwnd, *state, reinterpret_cast<HANDLE>(wp), IMAGE_ICON));
    case STM_GETICON:
      return state->imageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(state->image) : 0;
    case STM_SETIMAGE:
      // Other image types are turned away before the state changes. A bitmap is stored and can be
      // read back, though Paint does not draw it.
      if (wp != IMAGE_ICON && wp != IMAGE_BITMAP) return 0;
      return reinterpret_cast<LRESULT>(SetImage(hwnd, *state, reinterpret_cast<HANDLE>(lp), static_cast<UINT>(wp)));
    case STM_GETIMAGE:
      return state->imageType == wp ? reinterpret_cast<LRESULT>(state->image) : 0;
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

}  // namespace tallix::win32
