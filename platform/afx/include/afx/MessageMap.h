/*
 * Builds the rows of a class's message table. A row holds the message, the notification code, the
 * first and last id, the address of a registered message number or null, and a function that casts
 * the target to ThisClass, unpacks the AFX_MSGCALL and calls the handler. That function returns
 * TRUE when the message is dealt with and FALSE when the search should go on, while the message's
 * answer travels in lResult. The row macros end in a comma, so they are written one after another
 * with no separator.
 */
#pragma once
// The entries of message maps.  Each macro makes one AFX_MSGMAP_ENTRY whose
// function unpacks the message for the handler named, in the class named
// in BEGIN_MESSAGE_MAP (ThisClass).  Handlers of the base classes can be
// named qualified (ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)).

#define AFX_THUNK(body) \
    [](CCmdTarget* _afxTarget, AFX_MSGCALL& _afxCall) -> BOOL { \
        ThisClass* _afxThis = static_cast<ThisClass*>(_afxTarget); \
        (void)_afxThis; (void)_afxCall; \
        body; \
    }
#define AFX_WPARAM (_afxCall.wParam)
#define AFX_LPARAM (_afxCall.lParam)
// The casts to short keep the sign, which matters when the pointer is left of or above the origin:
// lParam 0x000AFFFB gives the point (-5, 10), where a plain LOWORD would give 65531.
#define AFX_POINT CPoint((short)LOWORD(_afxCall.lParam), (short)HIWORD(_afxCall.lParam))
// A row for a message that has no code or id to match, so those fields are 0. The body becomes one
// macro argument, so a comma in it must stand inside parentheses. The function is a lambda without
// captures, which converts to the plain function pointer a static table needs.
#define AFX_MSG_ENTRY(msg, body) {(UINT)(msg), 0, 0, 0, nullptr, AFX_THUNK(body)}

// Commands (menus, accelerators, buttons) and their update handlers.
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, AFX_THUNK(_afxThis->memberFxn(); return TRUE)},
// The handler gets the id and returns BOOL: FALSE leaves the command unhandled, so another target
// can take it. ON_COMMAND has no such way out, since its row returns TRUE whatever the handler
// did.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, AFX_THUNK(return _afxThis->memberFxn(_afxCall.nID))},
// The handler gets the id, so it can work out which item was chosen: with a range that starts at
// 100, id 102 is index 2.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), nullptr, AFX_THUNK(_afxThis->memberFxn(_afxCall.nID); return TRUE)},
// Like ON_COMMAND_EX over a range: the handler's own result decides whether the search ends.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), nullptr, AFX_THUNK(return _afxThis->memberFxn(_afxCall.nID))},
// An update handler that calls ContinueRouting passes the item on to the
// next target of the route, as if it had none.
#define AFX_UPDATE_THUNK(memberFxn) \
    AFX_THUNK(CCmdUI* _afxUI = static_cast<CCmdUI*>(_afxCall.pExtra); _afxUI->m_bContinueRouting = FALSE; \
              _afxThis->memberFxn(_afxUI); BOOL _afxDone = !_afxUI->m_bContinueRouting; \
              _afxUI->m_bContinueRouting = FALSE; return _afxDone)
// The row clears m_bContinueRouting, calls the handler and reads the flag back: still FALSE means
// done, TRUE means the row returns FALSE. It then clears the flag again, so that the next target
// does not inherit the request. The code differs from that of ON_COMMAND, so one id can have a row
// of each kind.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), nullptr, AFX_UPDATE_THUNK(memberFxn)},
// Unlike ON_COMMAND_RANGE, this passes no id; the handler has to tell the items apart through the
// CCmdUI.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), nullptr, AFX_UPDATE_THUNK(memberFxn)},

// Control notifications sent as WM_COMMAND.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), nullptr, AFX_THUNK(_afxThis->memberFxn(); return TRUE)},
// Notification codes arrive in the high word of wParam. The cast to WORD brings the row to the
// same 16 bits, so a code defined as -2 is stored as 65534.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), nullptr, \
     AFX_THUNK(_afxThis->memberFxn(_afxCall.nID); return TRUE)},
// BN_CLICKED is 0, the value a menu choice also has in the high word of wParam, so the code alone
// does not tell a click from a menu command.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Comes before the edit control shows the changed text; EN_CHANGE comes after it has been drawn.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// Sent when typed or pasted text did not fit the limit and was cut.
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
// Sent before the edit part takes over the new choice, so the handler should read the selected
// item from the list and not the window text.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// Not sent by a combo box of the CBS_DROPDOWNLIST style, which has no edit part.
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
// The list was closed without accepting the choice; ON_CBN_SELENDOK covers the accepted case.
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// A list box sends its LBN_ codes only when it has the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
// CLBN_CHKCHANGE is defined further down; that works because the name is looked up where the macro
// is used.
#define ON_CLBN_CHKCHANGE(id, memberFxn) ON_CONTROL(CLBN_CHKCHANGE, id, memberFxn)
// A static control reports clicks only when it has the SS_NOTIFY style.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
// Notification of a check list box when an item's check changes.
#define CLBN_CHKCHANGE 40

// Notifications sent as WM_NOTIFY.  Handlers: void f(NMHDR*, LRESULT*);
// the _RANGE forms also take the control id first; the _EX forms return
// BOOL, FALSE to let the message go on.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), nullptr, \
     AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_afxCall.pExtra); _afxThis->memberFxn(_n->pNMHDR, _n->pResult); return TRUE)},
// Here pExtra points to an AFX_NOTIFY, which carries both the header and the place for the answer.
// Codes stay 32 bits wide, unlike those of ON_CONTROL: NM_CLICK, which is -2, is stored as
// 0xFFFFFFFE.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), nullptr, \
     AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_afxCall.pExtra); _afxThis->memberFxn(_afxCall.nID, _n->pNMHDR, _n->pResult); return TRUE)},
// The handler takes the control id first even though the row has a single id, so the same handler
// also fits ON_NOTIFY_EX_RANGE.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), nullptr, \
     AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_afxCall.pExtra); return _afxThis->memberFxn(_afxCall.nID, _n->pNMHDR, _n->pResult))},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), nullptr, \
     AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_afxCall.pExtra); return _afxThis->memberFxn(_afxCall.nID, _n->pNMHDR, _n->pResult))},

// Notifications reflected back to the control that sent them.  The _EX
// forms return BOOL: FALSE lets the parent handle it as well.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, nullptr, AFX_THUNK(_afxThis->memberFxn(); return TRUE)},
// The row sits under WM_REFLECT_BASE plus the message number, apart from the WM_COMMAND rows for
// the control's own children. The ids are 0 because the control receives its own notification.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, nullptr, AFX_THUNK(return _afxThis->memberFxn())},
// Returns TRUE after the handler, so the parent does not get the notification; use the _EX form
// when both should see it.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, nullptr, \
     AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_afxCall.pExtra); _afxThis->memberFxn(_n->pNMHDR, _n->pResult); return TRUE)},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, nullptr, \
     AFX_THUNK(AFX_NOTIFY* _n = static_cast<AFX_NOTIFY*>(_afxCall.pExtra); return _afxThis->memberFxn(_n->pNMHDR, _n->pResult))},
// HBRUSH CtlColor(CDC*, UINT nCtlColor); a null brush lets the parent answer.
#define ON_WM_CTLCOLOR_REFLECT() \
    {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, nullptr, \
     AFX_THUNK(HBRUSH _h = _afxThis->CtlColor(CDC::FromHandle((HDC)_afxCall.wParam), _afxCall.nCode); \
               _afxCall.lResult = (LRESULT)_h; return _h != nullptr)},
// The class needs a DrawItem member that takes the structure. The row answers TRUE to the sender
// and also ends the search; these are two separate values.
#define ON_WM_DRAWITEM_REFLECT() \
    {WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, nullptr, AFX_THUNK(_afxThis->DrawItem((LPDRAWITEMSTRUCT)_afxCall.lParam); _afxCall.lResult = TRUE; return TRUE)},
#define ON_WM_MEASUREITEM_REFLECT() \
    {WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, nullptr, AFX_THUNK(_afxThis->MeasureItem((LPMEASUREITEMSTRUCT)_afxCall.lParam); _afxCall.lResult = TRUE; return TRUE)},
// Calls HScroll with the scroll code and the position, without a scroll bar pointer, since the
// control is the scroll bar. The position is a signed 16-bit value, so 0 to 32767 pass unchanged.
#define ON_WM_HSCROLL_REFLECT() \
    {WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, nullptr, AFX_THUNK(_afxThis->HScroll(LOWORD(_afxCall.wParam), (short)HIWORD(_afxCall.wParam)); return TRUE)},
#define ON_WM_VSCROLL_REFLECT() \
    {WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, nullptr, AFX_THUNK(_afxThis->VScroll(LOWORD(_afxCall.wParam), (short)HIWORD(_afxCall.wParam)); return TRUE)},

// User-defined and registered messages: LRESULT f(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    AFX_MSG_ENTRY(message, _afxCall.lResult = _afxThis->memberFxn(_afxCall.wParam, _afxCall.lParam); return TRUE),
// A registered message gets its number at run time, so the row stores the address of the variable
// and leaves the message field 0. The argument must therefore be a variable that lives as long as
// the table, not a constant or a call.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0, 0, 0, 0, &(nMessageVariable), \
     AFX_THUNK(_afxCall.lResult = _afxThis->memberFxn(_afxCall.wParam, _afxCall.lParam); return TRUE)},
// Thread messages (no window): void f(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn) \
    AFX_MSG_ENTRY(message, _afxThis->memberFxn(_afxCall.wParam, _afxCall.lParam); return TRUE),
// As above, but the handler returns nothing and lResult is left alone: a thread message is posted,
// so nobody waits for an answer.
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
    {0, 0, 0, 0, &(nMessageVariable), AFX_THUNK(_afxThis->memberFxn(_afxCall.wParam, _afxCall.lParam); return TRUE)},

// Window messages with their usual handler names.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, _afxCall.lResult = _afxThis->OnCreate((LPCREATESTRUCT)_afxCall.lParam); return TRUE),
// Rows for handlers without a result leave lResult as it was and only report the message as
// handled.
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, _afxThis->OnDestroy(); return TRUE),
#define ON_WM_NCDESTROY() AFX_MSG_ENTRY(WM_NCDESTROY, _afxThis->OnNcDestroy(); return TRUE),
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, _afxThis->OnClose(); return TRUE),
// Passes no device context; the handler gets its own, normally with BeginPaint, which also clears
// the area marked for repainting.
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, _afxThis->OnPaint(); return TRUE),
#define ON_WM_NCPAINT() AFX_MSG_ENTRY(WM_NCPAINT, _afxThis->OnNcPaint(); return TRUE),
// The answer tells the system whether the background was erased. The device context belongs to the
// sender, so the handler must not delete or keep it.
#define ON_WM_ERASEBKGND() \
    AFX_MSG_ENTRY(WM_ERASEBKGND, _afxCall.lResult = _afxThis->OnEraseBkgnd(CDC::FromHandle((HDC)_afxCall.wParam)); return TRUE),
// wParam is the kind of change (SIZE_MINIMIZED and so on) and lParam holds the new client width
// and height, not the outer size of the window.
#define ON_WM_SIZE() \
    AFX_MSG_ENTRY(WM_SIZE, _afxThis->OnSize((UINT)_afxCall.wParam, (short)LOWORD(_afxCall.lParam), (short)HIWORD(_afxCall.lParam)); return TRUE),
// The handler may change the rectangle through the pointer; the answer TRUE tells the system that
// the message was processed.
#define ON_WM_SIZING() AFX_MSG_ENTRY(WM_SIZING, _afxThis->OnSizing((UINT)_afxCall.wParam, (LPRECT)_afxCall.lParam); _afxCall.lResult = TRUE; return TRUE),
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, _afxThis->OnMove((short)LOWORD(_afxCall.lParam), (short)HIWORD(_afxCall.lParam)); return TRUE),
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, _afxThis->OnTimer((UINT)_afxCall.wParam); return TRUE),
// One row serves all control kinds: the kind reaches the handler in nCode, with the control taken
// from lParam and its device context from wParam. The brush must outlive the call, since the
// system paints with it afterwards and does not delete it.
#define ON_WM_CTLCOLOR() \
    {WM_CTLCOLOR, 0, 0, 0, nullptr, \
     AFX_THUNK(_afxCall.lResult = (LRESULT)_afxThis->OnCtlColor(CDC::FromHandle((HDC)_afxCall.wParam), \
               CWnd::FromHandle((HWND)_afxCall.lParam), _afxCall.nCode); return TRUE)},
// wParam tells which mouse buttons and which of Shift and Ctrl are down (MK_ flags); the point is
// in client coordinates.
#define ON_WM_LBUTTONDOWN() AFX_MSG_ENTRY(WM_LBUTTONDOWN, _afxThis->OnLButtonDown((UINT)_afxCall.wParam, AFX_POINT); return TRUE),
#define ON_WM_LBUTTONUP() AFX_MSG_ENTRY(WM_LBUTTONUP, _afxThis->OnLButtonUp((UINT)_afxCall.wParam, AFX_POINT); return TRUE),
// Needs a window class with CS_DBLCLKS. The first click still arrives as a normal down and up
// before this.
#define ON_WM_LBUTTONDBLCLK() AFX_MSG_ENTRY(WM_LBUTTONDBLCLK, _afxThis->OnLButtonDblClk((UINT)_afxCall.wParam, AFX_POINT); return TRUE),
#define ON_WM_RBUTTONDOWN() AFX_MSG_ENTRY(WM_RBUTTONDOWN, _afxThis->OnRButtonDown((UINT)_afxCall.wParam, AFX_POINT); return TRUE),
#define ON_WM_RBUTTONUP() AFX_MSG_ENTRY(WM_RBUTTONUP, _afxThis->OnRButtonUp((UINT)_afxCall.wParam, AFX_POINT); return TRUE),
#define ON_WM_MOUSEMOVE() AFX_MSG_ENTRY(WM_MOUSEMOVE, _afxThis->OnMouseMove((UINT)_afxCall.wParam, AFX_POINT); return TRUE),
// The cast to short keeps the direction: one notch backward puts 0xFF88 in the high word, which
// becomes -120. The low word holds the key flags.
#define ON_WM_MOUSEWHEEL() \
    AFX_MSG_ENTRY(WM_MOUSEWHEEL, _afxCall.lResult = _afxThis->OnMouseWheel(LOWORD(_afxCall.wParam), (short)HIWORD(_afxCall.wParam), AFX_POINT); return TRUE),
// lParam is split into the hit-test code (low word) and the mouse message that caused the
// activation (high word); the answer decides whether the window is activated and whether the click
// is kept.
#define ON_WM_MOUSEACTIVATE() \
    AFX_MSG_ENTRY(WM_MOUSEACTIVATE, _afxCall.lResult = _afxThis->OnMouseActivate(CWnd::FromHandle((HWND)_afxCall.wParam), \
                  LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)); return TRUE),
#define ON_WM_NCHITTEST() AFX_MSG_ENTRY(WM_NCHITTEST, _afxCall.lResult = _afxThis->OnNcHitTest(AFX_POINT); return TRUE),
// Here wParam is the hit-test code, not key flags, and the point is in screen coordinates.
#define ON_WM_NCLBUTTONDOWN() AFX_MSG_ENTRY(WM_NCLBUTTONDOWN, _afxThis->OnNcLButtonDown((UINT)_afxCall.wParam, AFX_POINT); return TRUE),
// A nonzero answer means the cursor is set and stops further handling.
#define ON_WM_SETCURSOR() \
    AFX_MSG_ENTRY(WM_SETCURSOR, _afxCall.lResult = _afxThis->OnSetCursor(CWnd::FromHandle((HWND)_afxCall.wParam), \
                  LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)); return TRUE),
// lParam names the window that gains the capture, not the one that loses it.
#define ON_WM_CAPTURECHANGED() AFX_MSG_ENTRY(WM_CAPTURECHANGED, _afxThis->OnCaptureChanged(CWnd::FromHandle((HWND)_afxCall.lParam)); return TRUE),
// Splits lParam into the repeat count and the flag word. Holding down A sends 0x401E0001: count 1
// and flags 0x401E, made of scan code 0x1E and the bit 0x4000 that says the key was already down.
#define ON_WM_KEYDOWN() \
    AFX_MSG_ENTRY(WM_KEYDOWN, _afxThis->OnKeyDown((UINT)_afxCall.wParam, LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)); return TRUE),
#define ON_WM_KEYUP() \
    AFX_MSG_ENTRY(WM_KEYUP, _afxThis->OnKeyUp((UINT)_afxCall.wParam, LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)); return TRUE),
// wParam is the translated character here, not the virtual key code that the key down and key up
// rows pass.
#define ON_WM_CHAR() \
    AFX_MSG_ENTRY(WM_CHAR, _afxThis->OnChar((UINT)_afxCall.wParam, LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)); return TRUE),
// Covers keys pressed with Alt. The system's own handling, such as Alt+F4, depends on the message
// being passed on to the default procedure.
#define ON_WM_SYSKEYDOWN() \
    AFX_MSG_ENTRY(WM_SYSKEYDOWN, _afxThis->OnSysKeyDown((UINT)_afxCall.wParam, LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)); return TRUE),
#define ON_WM_SYSCHAR() \
    AFX_MSG_ENTRY(WM_SYSCHAR, _afxThis->OnSysChar((UINT)_afxCall.wParam, LOWORD(_afxCall.lParam), HIWORD(_afxCall.lParam)); return TRUE),
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, _afxCall.lResult = _afxThis->OnGetDlgCode(); return TRUE),
// wParam is the window that lost the focus; in ON_WM_KILLFOCUS it is the one that receives it.
#define ON_WM_SETFOCUS() AFX_MSG_ENTRY(WM_SETFOCUS, _afxThis->OnSetFocus(CWnd::FromHandle((HWND)_afxCall.wParam)); return TRUE),
#define ON_WM_KILLFOCUS() AFX_MSG_ENTRY(WM_KILLFOCUS, _afxThis->OnKillFocus(CWnd::FromHandle((HWND)_afxCall.wParam)); return TRUE),
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, _afxThis->OnShowWindow((BOOL)_afxCall.wParam, (UINT)_afxCall.lParam); return TRUE),
#define ON_WM_ENABLE() AFX_MSG_ENTRY(WM_ENABLE, _afxThis->OnEnable((BOOL)_afxCall.wParam); return TRUE),
// wParam carries two values: the low word is the new state (WA_ACTIVE, WA_CLICKACTIVE or
// WA_INACTIVE) and the high word is nonzero when the window is minimized.
#define ON_WM_ACTIVATE() \
    AFX_MSG_ENTRY(WM_ACTIVATE, _afxThis->OnActivate(LOWORD(_afxCall.wParam), CWnd::FromHandle((HWND)_afxCall.lParam), \
                  (BOOL)HIWORD(_afxCall.wParam)); return TRUE),
#define ON_WM_ACTIVATEAPP() AFX_MSG_ENTRY(WM_ACTIVATEAPP, _afxThis->OnActivateApp((BOOL)_afxCall.wParam, (DWORD)_afxCall.lParam); return TRUE),
// The structure is the system's own, so changes the handler makes to it alter the coming move or
// resize.
#define ON_WM_WINDOWPOSCHANGING() AFX_MSG_ENTRY(WM_WINDOWPOSCHANGING, _afxThis->OnWindowPosChanging((WINDOWPOS*)_afxCall.lParam); return TRUE),
// The default procedure creates WM_SIZE and WM_MOVE from this message; a handler that does not
// pass it on stops OnSize and OnMove from being called.
#define ON_WM_WINDOWPOSCHANGED() AFX_MSG_ENTRY(WM_WINDOWPOSCHANGED, _afxThis->OnWindowPosChanged((WINDOWPOS*)_afxCall.lParam); return TRUE),
// Can arrive before WM_CREATE, so the handler must not depend on anything set up in OnCreate.
#define ON_WM_GETMINMAXINFO() AFX_MSG_ENTRY(WM_GETMINMAXINFO, _afxThis->OnGetMinMaxInfo((MINMAXINFO*)_afxCall.lParam); return TRUE),
#define ON_WM_QUERYDRAGICON() AFX_MSG_ENTRY(WM_QUERYDRAGICON, _afxCall.lResult = (LRESULT)_afxThis->OnQueryDragIcon(); return TRUE),
// The system uses the low four bits of the command itself, so compare after masking: 0xF032 &
// 0xFFF0 is 0xF030, SC_MAXIMIZE.
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, _afxThis->OnSysCommand((UINT)_afxCall.wParam, _afxCall.lParam); return TRUE),
#define ON_WM_INITMENU() AFX_MSG_ENTRY(WM_INITMENU, _afxThis->OnInitMenu(CMenu::FromHandle((HMENU)_afxCall.wParam)); return TRUE),
// The low word of lParam is the position of the popup in its parent menu and the high word is
// nonzero for the system menu.
#define ON_WM_INITMENUPOPUP() \
    AFX_MSG_ENTRY(WM_INITMENUPOPUP, _afxThis->OnInitMenuPopup(CMenu::FromHandle((HMENU)_afxCall.wParam), \
                  LOWORD(_afxCall.lParam), (BOOL)HIWORD(_afxCall.lParam)); return TRUE),
// When a menu closes, the flags are 0xFFFF and the menu handle is null. For an item that opens a
// submenu, the first value is its position, not an id.
#define ON_WM_MENUSELECT() \
    AFX_MSG_ENTRY(WM_MENUSELECT, _afxThis->OnMenuSelect(LOWORD(_afxCall.wParam), HIWORD(_afxCall.wParam), (HMENU)_afxCall.lParam); return TRUE),
// Gives screen coordinates. A menu asked for from the keyboard sends lParam -1, which AFX_POINT
// turns into (-1, -1); the handler then has to choose the place.
#define ON_WM_CONTEXTMENU() AFX_MSG_ENTRY(WM_CONTEXTMENU, _afxThis->OnContextMenu(CWnd::FromHandle((HWND)_afxCall.wParam), AFX_POINT); return TRUE),
// wParam is the control id, or 0 when a menu item is to be drawn. TRUE in lResult reports the
// drawing as done.
#define ON_WM_DRAWITEM() \
    AFX_MSG_ENTRY(WM_DRAWITEM, _afxThis->OnDrawItem((int)_afxCall.wParam, (LPDRAWITEMSTRUCT)_afxCall.lParam); _afxCall.lResult = TRUE; return TRUE),
#define ON_WM_MEASUREITEM() \
    AFX_MSG_ENTRY(WM_MEASUREITEM, _afxThis->OnMeasureItem((int)_afxCall.wParam, (LPMEASUREITEMSTRUCT)_afxCall.lParam); _afxCall.lResult = TRUE; return TRUE),
// lParam is null when the window's own scroll bar moved, and the control's handle otherwise. As
// with the reflected form, positions from 0 to 32767 come through unchanged; larger ranges need
// GetScrollInfo.
#define ON_WM_HSCROLL() \
    AFX_MSG_ENTRY(WM_HSCROLL, _afxThis->OnHScroll(LOWORD(_afxCall.wParam), (short)HIWORD(_afxCall.wParam), \
                  (CScrollBar*)CWnd::FromHandle((HWND)_afxCall.lParam)); return TRUE),
#define ON_WM_VSCROLL() \
    AFX_MSG_ENTRY(WM_VSCROLL, _afxThis->OnVScroll(LOWORD(_afxCall.wParam), (short)HIWORD(_afxCall.wParam), \
                  (CScrollBar*)CWnd::FromHandle((HWND)_afxCall.lParam)); return TRUE),
// The handler has to release the drop handle with DragFinish.
#define ON_WM_DROPFILES() AFX_MSG_ENTRY(WM_DROPFILES, _afxThis->OnDropFiles((HDROP)_afxCall.wParam); return TRUE),
// BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData)
#define ON_WM_DEVICECHANGE() \
    AFX_MSG_ENTRY(WM_DEVICECHANGE, _afxCall.lResult = _afxThis->OnDeviceChange((UINT)_afxCall.wParam, (DWORD_PTR)_afxCall.lParam); return TRUE),
// Listens for WM_HELP, although the macro and the handler are named after the structure.
#define ON_WM_HELPINFO() AFX_MSG_ENTRY(WM_HELP, _afxCall.lResult = _afxThis->OnHelpInfo((HELPINFO*)_afxCall.lParam); return TRUE),
// The data is valid only during the call; a handler that needs it later must copy it.
#define ON_WM_COPYDATA() \
    AFX_MSG_ENTRY(WM_COPYDATA, _afxCall.lResult = _afxThis->OnCopyData(CWnd::FromHandle((HWND)_afxCall.wParam), (COPYDATASTRUCT*)_afxCall.lParam); return TRUE),
// Answering FALSE objects to the end of the session. WM_ENDSESSION follows and tells in wParam
// whether it really ends, so clean-up belongs there.
#define ON_WM_QUERYENDSESSION() AFX_MSG_ENTRY(WM_QUERYENDSESSION, _afxCall.lResult = _afxThis->OnQueryEndSession(); return TRUE),
#define ON_WM_ENDSESSION() AFX_MSG_ENTRY(WM_ENDSESSION, _afxThis->OnEndSession((BOOL)_afxCall.wParam); return TRUE),
#define ON_WM_SETTINGCHANGE() AFX_MSG_ENTRY(WM_SETTINGCHANGE, _afxThis->OnSettingChange((UINT)_afxCall.wParam, (LPCTSTR)_afxCall.lParam); return TRUE),
// wParam goes to the handler whole. For the creation of a child with id 5 it is 0x00050001, so
// take LOWORD before comparing it with WM_CREATE.
#define ON_WM_PARENTNOTIFY() AFX_MSG_ENTRY(WM_PARENTNOTIFY, _afxThis->OnParentNotify((UINT)_afxCall.wParam, _afxCall.lParam); return TRUE),
#define ON_WM_ICONERASEBKGND() AFX_MSG_ENTRY(WM_ICONERASEBKGND, _afxThis->OnIconEraseBkgnd(CDC::FromHandle((HDC)_afxCall.wParam)); return TRUE),
