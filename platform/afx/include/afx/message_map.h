// Message maps: each class that handles messages declares DECLARE_MESSAGE_MAP() and lists its
// handlers between BEGIN_MESSAGE_MAP(theClass, baseClass) and END_MESSAGE_MAP(). A message is
// looked up in the most derived class's table first, then in its base's, and so on; the first
// matching entry handles it, and a message that no entry takes goes to CWnd::Default.
//
// Handlers are named as pointers to members, `&CMyDlg::OnClicked` or `&CWinApp::OnHelp`; the
// fixed-name macros (ON_WM_PAINT and the like) call the class's handler of the documented name
// and signature. A handler of the wrong signature does not compile.
#pragma once

#include "afx/geometry.h"
#include "afx/object.h"

class CCmdTarget;

// One entry: the thunk unpacks wParam and lParam into the handler's arguments and stores its
// answer in *result. It returns FALSE only for handlers that may decline a message (the _EX
// reflections, a null brush from a reflected colour query): the message then goes on as if
// the entry were absent.
typedef BOOL (*AFX_MSG_THUNK)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam,
                              LRESULT* result);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // message number (WM_REFLECT_BASE + n for a reflected one)
  UINT nCode;     // notification code for WM_COMMAND entries
  UINT nID;       // first and last control or command ID for WM_COMMAND entries
  UINT nLastID;
  AFX_MSG_THUNK pfn;  // null ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                            \
 protected:                                              \
  static const AFX_MSGMAP* GetThisMessageMap();          \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                 \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
    using ThisClass [[maybe_unused]] = theClass;                               \
    using TheBaseClass = baseClass;                                            \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                    \
  {0, 0, 0, 0, nullptr}                                                      \
  }                                                                          \
  ;                                                                          \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,    \
                                        &_messageEntries[0]};                \
  return &messageMap;                                                        \
  }

// CCmdTarget: anything with a message map (windows and the application object).
class CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes a command (WM_COMMAND with code 0, or a control notification code) through this
  // object's map and its bases'. TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode);

  // Looks `message` up in the maps, most derived first (under `mapKey` instead when it is not 0);
  // TRUE and *pResult when an entry took it.
  BOOL DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                            UINT mapKey = 0);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// ---- Building blocks of the entry macros ------------------------------------------------

// An entry whose thunk runs `body` with `self` (the object as ThisClass), `message`, `wParam`,
// `lParam` and `result` in scope.
#define AFX_MSG_ENTRY(msg, code, id, lastId, ...)                                          \
  {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id),                 \
   static_cast<UINT>(lastId),                                                              \
   [](CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam,                      \
      LRESULT* result) -> BOOL {                                                           \
     ThisClass* self = static_cast<ThisClass*>(target);                                    \
     (void)self; (void)message; (void)wParam; (void)lParam; (void)result;                  \
     __VA_ARGS__                                                                           \
   }},

// The handler `name` of ThisClass (or a base), required to have exactly the signature `sig`,
// e.g. AFX_HANDLER(void(), OnPaint).
#define AFX_HANDLER(sig, name) (self->*static_cast<afx_args::MemberOf<ThisClass, sig>>(&ThisClass::name))
#define AFX_MEMBER(sig, pmf) (self->*static_cast<afx_args::MemberOf<ThisClass, sig>>(pmf))

// Helpers the thunks use to build typed arguments.
namespace afx_args {
template <class Class, class Signature>
using MemberOf = Signature Class::*;
inline CPoint Point(LPARAM lParam) { return CPoint(lParam); }
inline int LowSigned(LPARAM lParam) { return static_cast<short>(lParam & 0xFFFF); }
inline int HighSigned(LPARAM lParam) { return static_cast<short>((lParam >> 16) & 0xFFFF); }
}  // namespace afx_args

// ---- Window messages with handlers of fixed name --------------------------------------

#define ON_WM_PAINT() \
  AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, AFX_HANDLER(void(), OnPaint)(); *result = 0; return TRUE;)
#define ON_WM_ERASEBKGND()                                                                \
  AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0,                                                   \
    *result = AFX_HANDLER(BOOL(CDC*), OnEraseBkgnd)(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); \
    return TRUE;)
#define ON_WM_NCHITTEST()                                                                 \
  AFX_MSG_ENTRY(WM_NCHITTEST, 0, 0, 0,                                                    \
    *result = AFX_HANDLER(LRESULT(CPoint), OnNcHitTest)(afx_args::Point(lParam)); return TRUE;)
#define ON_WM_SYSCOMMAND()                                                                \
  AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0,                                                   \
    AFX_HANDLER(void(UINT, LPARAM), OnSysCommand)(static_cast<UINT>(wParam), lParam);     \
    *result = 0; return TRUE;)
#define ON_WM_QUERYDRAGICON()                                                             \
  AFX_MSG_ENTRY(WM_QUERYDRAGICON, 0, 0, 0,                                                \
    *result = reinterpret_cast<LRESULT>(AFX_HANDLER(HCURSOR(), OnQueryDragIcon)()); return TRUE;)
#define ON_WM_MOUSEMOVE()                                                                 \
  AFX_MSG_ENTRY(WM_MOUSEMOVE, 0, 0, 0,                                                    \
    AFX_HANDLER(void(UINT, CPoint), OnMouseMove)(static_cast<UINT>(wParam), afx_args::Point(lParam)); \
    *result = 0; return TRUE;)
#define ON_WM_LBUTTONDOWN()                                                               \
  AFX_MSG_ENTRY(WM_LBUTTONDOWN, 0, 0, 0,                                                  \
    AFX_HANDLER(void(UINT, CPoint), OnLButtonDown)(static_cast<UINT>(wParam), afx_args::Point(lParam)); \
    *result = 0; return TRUE;)
#define ON_WM_LBUTTONUP()                                                                 \
  AFX_MSG_ENTRY(WM_LBUTTONUP, 0, 0, 0,                                                    \
    AFX_HANDLER(void(UINT, CPoint), OnLButtonUp)(static_cast<UINT>(wParam), afx_args::Point(lParam)); \
    *result = 0; return TRUE;)
#define ON_WM_LBUTTONDBLCLK()                                                             \
  AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0,                                                \
    AFX_HANDLER(void(UINT, CPoint), OnLButtonDblClk)(static_cast<UINT>(wParam), afx_args::Point(lParam)); \
    *result = 0; return TRUE;)
#define ON_WM_MOUSELEAVE() \
  AFX_MSG_ENTRY(WM_MOUSELEAVE, 0, 0, 0, AFX_HANDLER(void(), OnMouseLeave)(); *result = 0; return TRUE;)
#define ON_WM_SETFOCUS()                                                                  \
  AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0,                                                     \
    AFX_HANDLER(void(CWnd*), OnSetFocus)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
    *result = 0; return TRUE;)
#define ON_WM_KILLFOCUS()                                                                 \
  AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0,                                                    \
    AFX_HANDLER(void(CWnd*), OnKillFocus)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
    *result = 0; return TRUE;)
#define ON_WM_CANCELMODE() \
  AFX_MSG_ENTRY(WM_CANCELMODE, 0, 0, 0, AFX_HANDLER(void(), OnCancelMode)(); *result = 0; return TRUE;)
#define ON_WM_SYSCOLORCHANGE()                                                            \
  AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0,                                               \
    AFX_HANDLER(void(), OnSysColorChange)(); *result = 0; return TRUE;)
#define ON_WM_GETDLGCODE() \
  AFX_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, *result = AFX_HANDLER(UINT(), OnGetDlgCode)(); return TRUE;)
#define ON_WM_SETCURSOR()                                                                 \
  AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                    \
    *result = AFX_HANDLER(BOOL(CWnd*, UINT, UINT), OnSetCursor)(                          \
        CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), static_cast<UINT>(afx_args::LowSigned(lParam) & 0xFFFF), \
        static_cast<UINT>((lParam >> 16) & 0xFFFF));                                      \
    return TRUE;)
#define ON_WM_SIZE()                                                                      \
  AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0,                                                         \
    AFX_HANDLER(void(UINT, int, int), OnSize)(static_cast<UINT>(wParam), afx_args::LowSigned(lParam), \
                                              afx_args::HighSigned(lParam));             \
    *result = 0; return TRUE;)
#define ON_WM_TIMER()                                                                     \
  AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0,                                                        \
    AFX_HANDLER(void(UINT_PTR), OnTimer)(static_cast<UINT_PTR>(wParam)); *result = 0; return TRUE;)
#define ON_WM_CLOSE() \
  AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, AFX_HANDLER(void(), OnClose)(); *result = 0; return TRUE;)
#define ON_WM_DESTROY() \
  AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, AFX_HANDLER(void(), OnDestroy)(); *result = 0; return TRUE;)
#define ON_WM_NCDESTROY() \
  AFX_MSG_ENTRY(WM_NCDESTROY, 0, 0, 0, AFX_HANDLER(void(), OnNcDestroy)(); *result = 0; return TRUE;)
#define ON_WM_SHOWWINDOW()                                                                \
  AFX_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0,                                                   \
    AFX_HANDLER(void(BOOL, UINT), OnShowWindow)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); \
    *result = 0; return TRUE;)
#define ON_WM_DRAWITEM()                                                                  \
  AFX_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0,                                                     \
    AFX_HANDLER(void(int, LPDRAWITEMSTRUCT), OnDrawItem)(static_cast<int>(wParam),        \
                                                       reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); \
    *result = TRUE; return TRUE;)
// The colour query of a child, for every WM_CTLCOLOR* message; nCtlColor is its CTLCOLOR_* kind.
#define ON_WM_CTLCOLOR()                                                                  \
  AFX_MSG_ENTRY(AFX_WM_CTLCOLOR, 0, 0, 0,                                                 \
    *result = reinterpret_cast<LRESULT>(AFX_HANDLER(HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)( \
        CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                                   \
        CWnd::FromHandle(reinterpret_cast<HWND>(lParam)),                                 \
        static_cast<UINT>(message - WM_CTLCOLORMSGBOX)));                                 \
    return TRUE;)

// ---- Any message, commands and notifications ------------------------------------------

// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(msg, memberFxn)                                                        \
  AFX_MSG_ENTRY(msg, 0, 0, 0, *result = AFX_MEMBER(LRESULT(WPARAM, LPARAM), memberFxn)(wParam, lParam); \
                return TRUE;)
// void memberFxn(): a menu or accelerator command, or a button's click (BN_CLICKED is 0 too).
#define ON_COMMAND(id, memberFxn) \
  AFX_MSG_ENTRY(WM_COMMAND, 0, id, id, AFX_MEMBER(void(), memberFxn)(); return TRUE;)
// void memberFxn(UINT nID) for every ID from id to idLast.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                           \
  AFX_MSG_ENTRY(WM_COMMAND, 0, id, idLast,                                                \
    AFX_MEMBER(void(UINT), memberFxn)(static_cast<UINT>(wParam & 0xFFFF)); return TRUE;)
// void memberFxn(): notification `code` from the control `id`.
#define ON_CONTROL(code, id, memberFxn) \
  AFX_MSG_ENTRY(WM_COMMAND, code, id, id, AFX_MEMBER(void(), memberFxn)(); return TRUE;)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)

// ---- Reflected to the control that sent them ------------------------------------------

// void memberFxn(): the control's own notification `code`; the parent does not see it.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, AFX_MEMBER(void(), memberFxn)(); return TRUE;)
// BOOL memberFxn(): TRUE consumes the notification; FALSE lets the parent handle it as well.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                            \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0,                                 \
    *result = AFX_MEMBER(BOOL(), memberFxn)(); return static_cast<BOOL>(*result != 0);)
// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor): the control answers its own colour query; a null
// brush leaves the query to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                          \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + AFX_WM_CTLCOLOR, 0, 0, 0,                               \
    HBRUSH brush = AFX_HANDLER(HBRUSH(CDC*, UINT), CtlColor)(                             \
        CDC::FromHandle(reinterpret_cast<HDC>(wParam)), static_cast<UINT>(lParam));       \
    *result = reinterpret_cast<LRESULT>(brush); return static_cast<BOOL>(brush != NULL);)
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)
