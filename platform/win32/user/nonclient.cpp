// The platform's window frame. Thickness follows the style as on Windows: a sizing frame is 4
// pixels, a dialog frame (WS_DLGFRAME, which WS_CAPTION includes, or WS_EX_DLGMODALFRAME) 3,
// a plain border 1; a caption bar adds SM_CYCAPTION pixels below the top frame.
#include "user/nonclient.h"

#include <algorithm>

namespace tallix::win32 {
namespace {

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain non-zero test
// would also give a caption to a window that has only a border.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The bar in window coordinates, one row shorter than the caption metric. With border 4, caption
// 19 and a window 200 wide it is (4, 4, 196, 22), which leaves row 22 for the separator that
// DefaultNcPaint fills.
RECT CaptionRect(const Window* w) {
  FrameMetrics m = FrameMetricsFor(w->style, w->exStyle);
  if (m.caption == 0) return RECT{};
  int width = Width(w->windowRect);
  return RECT{m.border, m.border, width - m.border, m.border + m.caption - 1};
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void DrawLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

FrameMetrics FrameMetricsFor(DWORD style, DWORD exStyle) {
  FrameMetrics m;
  // The first match wins, so the order matters: a captioned sizing window also has WS_DLGFRAME
  // set, yet it must get the sizing frame alone.
  if (style & WS_THICKFRAME) {
    m.border = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    m.border = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    m.border = GetSystemMetrics(SM_CXBORDER);
  }
  // The edge styles add to whichever frame was chosen, so border is the full distance to the
  // client area at the left, right and bottom.
  if (exStyle & WS_EX_CLIENTEDGE) m.border += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) m.border += GetSystemMetrics(SM_CXBORDER);
  if (HasCaption(style)) {
    m.caption = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  return m;
}

// The result is in the same coordinates as `r`. A window (0, 0, 200, 100) with border 4 and
// caption 19 gives (4, 23, 196, 96).
RECT ClientRectFor(const RECT& r, DWORD style, DWORD exStyle) {
  FrameMetrics m = FrameMetricsFor(style, exStyle);
  RECT c{r.left + m.border, r.top + m.border + m.caption, r.right - m.border, r.bottom - m.border};
  // A window smaller than its frame would turn the rectangle inside out: 6 pixels wide with border
  // 4 gives left 4 and right 2. The right side is raised to 4, so the width is 0 and not negative.
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  return c;
}

// Painting and hit testing both take the box from here, so what is drawn is what can be clicked.
// If the bar ends at 196 and size comes to 14, the box spans 179 to 193. Without a caption or
// WS_SYSMENU the result is empty, and PtInRect finds no point in it.
RECT CloseBoxRect(const Window* w) {
  if (!HasCaption(w->style) || !(w->style & WS_SYSMENU)) return RECT{};
  RECT cap = CaptionRect(w);
  int h = Height(cap) - 4;
  if (h <= 0) return RECT{};
  int size = std::min(h, GetSystemMetrics(SM_CXSIZE) - 2);
  return RECT{cap.right - 2 - size - 1, cap.top + 2, cap.right - 3, cap.top + 2 + h};
}

// Tests go from the inside out: client area, caption, then frame. The frame tests below rely on
// the earlier returns, since they look at one or two sides only.
LRESULT DefaultNcHitTest(Window* w, POINT p) {
  RECT wr = ScreenRectOf(w);
  if (!PtInRect(&wr, p)) return HTNOWHERE;
  POINT in{p.x - wr.left, p.y - wr.top};  // window coordinates
  if (PtInRect(&w->clientRect, in)) return HTCLIENT;
  RECT cap = CaptionRect(w);
  if (PtInRect(&cap, in)) {
    RECT close = CloseBoxRect(w);
    if (PtInRect(&close, in)) return HTCLOSE;
    if ((w->style & WS_SYSMENU) && in.x < cap.left + Height(cap)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (!(w->style & WS_THICKFRAME)) return HTBORDER;
  int width = Width(wr), height = Height(wr);
  int corner = GetSystemMetrics(SM_CXSIZE);
  bool left = in.x < w->clientRect.left, right = in.x >= w->clientRect.right;
  // Being above the client area is not enough for the top edge, because the caption rows are above
  // it too; the point must also lie within the border's own thickness.
  bool top = in.y < w->clientRect.top && in.y < FrameMetricsFor(w->style, w->exStyle).border;
  bool bottom = in.y >= w->clientRect.bottom;
  bool near_left = in.x < corner, near_right = in.x >= width - corner;
  bool near_top = in.y < corner, near_bottom = in.y >= height - corner;
  // A corner reaches along both edges, so it can be grabbed well away from the exact corner. With
  // corner 18, a point on the left edge at y = 10 is top left, while one at y = 30 is plain left.
  if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
  if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
  if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
  if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  // A sizing window gets here for the separator row under the caption, which belongs to neither
  // the bar nor an edge.
  return HTBORDER;
}

void DefaultNcPaint(Window* w, bool active) {
  FrameMetrics m = FrameMetricsFor(w->style, w->exStyle);
  // Leaves before a DC is opened, because releasing one marks the window dirty even if nothing was
  // drawn.
  if (m.border == 0 && m.caption == 0) return;
  HDC dc = GetWindowDC(w->hwnd);
  if (dc == nullptr) return;
  RECT outer{0, 0, Width(w->windowRect), Height(w->windowRect)};
  // Takes the edge widths back out of border to get the thickness of the outer frame alone, which
  // selects the drawing below.
  int frame = m.border - ((w->exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0) -
              ((w->exStyle & WS_EX_STATICEDGE) ? GetSystemMetrics(SM_CXBORDER) : 0);
  RECT r = outer;
  if (frame == 1) {
    HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &r, b);
    DeleteObject(b);
  } else if (frame >= 2) {
    // A raised two-pixel edge, then the face colour for the rest of the frame.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    // BF_ADJUST has already moved `r` in by two pixels. A frame of 4 therefore gets two
    // face-coloured rings and a frame of 2 gets none.
    for (int i = 2; i < frame; ++i) {
      FrameRect(dc, &r, face);
      InflateRect(&r, -1, -1);
    }
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) {
    RECT e = Offset(w->clientRect, 0, 0);
    InflateRect(&e, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
  if (m.caption > 0) {
    RECT cap = CaptionRect(w);
    FillSolid(dc, cap, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The line between caption and client area.
    RECT line{cap.left, cap.bottom, cap.right, cap.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
    RECT text = cap;
    text.left += 4;
    if (w->style & WS_SYSMENU) {
      // The window's small icon stands where a click opens the system menu.
      HICON icon = w->iconSmall != nullptr ? w->iconSmall : w->iconBig;
      if (icon == nullptr && w->cls != nullptr) icon = w->cls->wc.hIconSm != nullptr ? w->cls->wc.hIconSm : w->cls->wc.hIcon;
      int size = GetSystemMetrics(SM_CXSMICON);
      if (icon != nullptr) {
        DrawIconEx(dc, cap.left + 2, cap.top + (Height(cap) - size) / 2, icon, size, size, 0, nullptr, DI_NORMAL);
        // The title starts after a square as wide as the bar is high, the same square that
        // DefaultNcHitTest reports as HTSYSMENU.
        text.left = cap.left + Height(cap) + 2;
      }
    }
    RECT close = CloseBoxRect(w);
    if (!IsRectEmpty(&close)) text.right = close.left - 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // DT_NOPREFIX keeps an '&' in a title as a character and not as an underline mark.
    DrawTextA(dc, w->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old_font);
    if (!IsRectEmpty(&close)) {
      RECT box = close;
      FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
      int inset = 4;
      COLORREF ink = GetSysColor(COLOR_BTNTEXT);
      DrawLine(dc, box.left + inset, box.top + inset - 1, box.right - inset, box.bottom - inset, ink, 1);
      DrawLine(dc, box.right - inset - 1, box.top + inset - 1, box.left + inset - 1, box.bottom - inset, ink, 1);
    }
  }
  // The release is also what adds the painted frame to the top-level window's dirty area, for
  // PresentAllWindows to show.
  ReleaseDC(w->hwnd, dc);
}

}  // namespace tallix::win32
