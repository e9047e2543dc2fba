// The interaction state of a system button, apart from how it paints.
#pragma once

#include <windows.h>

namespace tallix::win32 {

struct ButtonState {
  UINT check = BST_UNCHECKED;  // BST_CHECKED / BST_INDETERMINATE, for check boxes and radios
  bool pushed = false;         // highlighted: shown pressed (BST_PUSHED)
  bool focused = false;        // BST_FOCUS
  // A press is being tracked: by the mouse (with capture) or by the space bar.
  bool trackingMouse = false;
  bool trackingSpace = false;
  HFONT font = nullptr;
  HANDLE image = nullptr;  // BM_SETIMAGE

  UINT AsBmState() const {
    return check | (pushed ? BST_PUSHED : 0u) | (focused ? BST_FOCUS : 0u);
  }
};

// What kind of button a style describes, as the dialog manager and painting see it.
inline DWORD ButtonType(DWORD style) { return style & BS_TYPEMASK; }
inline bool IsPushType(DWORD type) {
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX;
}
inline bool IsCheckType(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
inline bool IsRadioType(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Paints the button's face for `action` (ODA_*) into `dc`: through WM_DRAWITEM to the parent
// for BS_OWNERDRAW, with the platform's own look otherwise.
void PaintButton(HWND hwnd, HDC dc, const ButtonState& state, UINT action);

}  // namespace tallix::win32
