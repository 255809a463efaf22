// CWnd: the handle map, window creation through a CBT hook, the library's
// window procedure and message dispatch.

#include "afx/CWnd.h"
#include "afx/CFrameWnd.h"
#include "afx/CWinApp.h"
#include "afx/AfxTempMap.h"
#include "AfxState.h"
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

// Ties C++ objects to window handles and turns window messages into calls on those objects.
// Creation goes through CreateEx, whose CBT hook attaches the object and installs AfxWndProc
// before the window gets its first message; SubclassWindow does the same for an existing window.
// AfxWndProc finds the object in the process-wide map, records the message in the thread state and
// calls WindowProc, which tries OnWndMsg and falls back to the original procedure. Default and the
// reflection to child controls read that recorded message, so they work only while a message is
// being handled. OnNcDestroy ends the tie, with PostNcDestroy as the very last step.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {
// The permanent handle map is process-wide: worker threads look up the
// objects of the UI thread's windows.
std::mutex& HandleMapLock() {
    // The mutex is not recursive: code that holds it must search the map directly and not call
    // FromHandlePermanent. As function-local statics, lock and map exist from their first use,
    // even during static initialisation.
    static std::mutex m;
    return m;
}
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Command-UI state that only records whether a command is enabled, for
// refusing menu and accelerator commands whose update handler disables them.
class CTestCmdUI : public CCmdUI {
public:
    // Starts TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // HCBT_CREATEWND arrives inside CreateWindowEx before the window receives any message, so the
    // object sees WM_NCCREATE and WM_CREATE as well. An input-method window leaves pWndInit set,
    // and the next window takes it.
    if (code == HCBT_CREATEWND && pState->pWndInit != nullptr) {
        HWND hWnd = (HWND)wParam;
        // The system may make an input-method window first; leave it alone.
        TCHAR szClass[16];
        if (::GetClassName(hWnd, szClass, _countof(szClass)) == 0 || lstrcmpi(szClass, "ime") != 0) {
            CWnd* pWnd = pState->pWndInit;
            // Cleared before anything else runs, so that a window created from PreSubclassWindow
            // or a later handler is not attached to the same object.
            pState->pWndInit = nullptr;
            pWnd->Attach(hWnd);
            pWnd->PreSubclassWindow();
            WNDPROC oldProc = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
            // If AfxWndProc was already the procedure, m_pfnSuper stays null and DefWindowProc
            // uses the system default. Storing AfxWndProc here would make the default handling
            // call itself without end.
            if (oldProc != AfxWndProc) pWnd->m_pfnSuper = oldProc;
        }
    }
    return ::CallNextHookEx(pState->hHookOldCbtFilter, code, wParam, lParam);
}
}  // namespace

void AfxHookWindowCreate(CWnd* pWnd) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // A window created from within another's creation finds the hook already installed and only
    // sets its own pWndInit.
    if (pState->hHookOldCbtFilter == nullptr)
        pState->hHookOldCbtFilter = ::SetWindowsHookEx(WH_CBT, AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    pState->pWndInit = pWnd;
}

// Returns FALSE when pWndInit is still set, meaning that no window took the object. CreateEx uses
// this to decide whether it must call PostNcDestroy itself.
BOOL AfxUnhookWindowCreate() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->hHookOldCbtFilter != nullptr) {
        ::UnhookWindowsHookEx(pState->hHookOldCbtFilter);
        pState->hHookOldCbtFilter = nullptr;
    }
    if (pState->pWndInit != nullptr) {
        pState->pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_QUERYAFXWNDPROC) return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A window that has lost its object, or never had one, still gets plain system handling.
    if (pWnd == nullptr) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);

    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Messages nest: a WM_SIZE handler that moves its window causes another message before it
    // returns. Saving and restoring msgCur lets a later Default() in the outer handler pass on the
    // outer message.
    MSG msgOld = pState->msgCur;
    pState->msgCur.hwnd = hWnd;
    pState->msgCur.message = nMsg;
    pState->msgCur.wParam = wParam;
    pState->msgCur.lParam = lParam;
    LRESULT lResult = 0;
    // No C++ exception may unwind through the system's message dispatch.
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // A result of -1 from WM_CREATE makes CreateWindowEx destroy the window and return null.
        // For other messages an exception gives 0.
        if (nMsg == WM_CREATE) lResult = -1;
        e->Delete();
    } catch (...) {
        if (nMsg == WM_CREATE) lResult = -1;
    }
    // pWnd may have deleted itself during WM_NCDESTROY, so only the thread state is used from here
    // on.
    pState->msgCur = msgOld;
    return lResult;
}

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_hWndOwner(nullptr), m_nModalResult(0), m_nFlags(0) {}

CWnd::~CWnd() {
    // A temporary object from FromHandle is not in the permanent map, so destroying it leaves the
    // window alone.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        HWND hWnd = m_hWnd;
        // DestroyWindow works only on the thread that created the window. On success OnNcDestroy
        // has run and cleared m_hWnd, which the next test relies on. Virtual calls made meanwhile
        // reach CWnd's own versions, since the derived part is already gone.
        if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) ::DestroyWindow(hWnd);
        if (m_hWnd != nullptr) {
            // Not destroyed (another thread's window): hand it back to its
            // own procedure before this object goes away.
            if (m_pfnSuper != nullptr && (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == AfxWndProc)
                ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
            Detach();
        }
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    std::lock_guard<std::mutex> lock(HandleMapLock());
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (pWnd != nullptr) return pWnd;
    // The result is a temporary object that OnIdle may discard through AfxDeleteTempObjects, so
    // the pointer must not be kept beyond the current message.
    return AfxTempObjectFromHandle<CWnd, HWND>(hWnd, &CWnd::m_hWnd, RUNTIME_CLASS(CWnd));
}

BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(HandleMapLock());
    auto& map = PermanentMap();
    auto it = map.find(hWndNew);
    // One handle has at most one permanent object. Attaching the same pair again succeeds. An
    // object that holds a different handle should be detached first, because its old entry is not
    // removed here.
    if (it != map.end() && it->second != this) return FALSE;
    map[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        std::lock_guard<std::mutex> lock(HandleMapLock());
        auto& map = PermanentMap();
        auto it = map.find(hWnd);
        // Only the object's own entry is erased; a temporary object for the same handle must not
        // remove the permanent one. The window itself lives on.
        if (it != map.end() && it->second == this) map.erase(it);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (hWnd == nullptr || FromHandlePermanent(hWnd) != nullptr) return FALSE;
    // The object must be in the map before the procedure is replaced. In the other order
    // AfxWndProc would find no object and send messages to the system default, bypassing the
    // control's own procedure.
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC oldProc = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (oldProc != AfxWndProc) m_pfnSuper = oldProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    // The procedure is restored while m_hWnd is still valid; Detach then clears the member and
    // returns the handle.
    if (m_pfnSuper != nullptr) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

// Overrides may change any field of cs, since CreateEx passes the structure on to CreateWindowEx
// afterwards. Returning FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext) {
    // The rectangle becomes position and size: left 10 and right 110 give x 10 and width 100. For
    // a child window the menu argument carries the control id.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // PostNcDestroy also runs when no window was made, so a class that deletes itself there is
        // freed. The caller must therefore not rely on such an object after FALSE.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    BOOL bAttached = AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        // A window that got as far as WM_NCCREATE has been through
        // OnNcDestroy already.
        if (!bAttached) PostNcDestroy();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    // Found out before the call, because the object may no longer exist afterwards. A temporary
    // object gets no OnNcDestroy, so its handle is cleared below.
    BOOL bPermanent = FromHandlePermanent(m_hWnd) == this;
    HWND hWnd = m_hWnd;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object may have deleted itself in PostNcDestroy.
    if (!bPermanent && bResult) m_hWnd = nullptr;
    return bResult;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProc is required here because a value returned by SetWindowLongPtr may be a
    // special handle instead of a plain function address.
    if (m_pfnSuper != nullptr) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Sends on the message as it arrived. A handler that alters its own arguments does not change what
// the original procedure receives.
LRESULT CWnd::Default() {
    const MSG* pMsg = GetCurrentMessage();
    return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() { return &AfxGetThreadState()->msgCur; }

namespace {
// The control a parent's message is about, for reflection; null for none.
HWND ChildOfMessage(HWND hWndParent, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        auto* p = (LPDRAWITEMSTRUCT)lParam;
        // wParam is 0 when a menu sent the message; a menu has no control window to reflect to.
        return (wParam != 0 && p->CtlType != ODT_MENU) ? p->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* p = (LPMEASUREITEMSTRUCT)lParam;
        // MEASUREITEMSTRUCT carries no window handle, so the control is looked up by its id.
        return (wParam != 0 && p->CtlType != ODT_MENU) ? ::GetDlgItem(hWndParent, (int)p->CtlID) : nullptr;
    }
    case WM_COMPAREITEM: return ((LPCOMPAREITEMSTRUCT)lParam)->hwndItem;
    case WM_DELETEITEM: return ((LPDELETEITEMSTRUCT)lParam)->hwndItem;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    // For WM_HSCROLL and WM_VSCROLL lParam is null when the window's own scroll bar was used, so
    // nothing is reflected and the window's handler gets the message.
    case WM_CHARTOITEM: return (HWND)lParam;
    default: return nullptr;
    }
}
}  // namespace

// Tries the sending control first and this window's message map second. FALSE means unhandled and
// makes WindowProc call the original procedure; *pResult is written only along with TRUE.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
        *pResult = lResult;
        return TRUE;
    }
    HWND hWndChild = ChildOfMessage(m_hWnd, message, wParam, lParam);
    if (hWndChild != nullptr && ReflectLastMsg(hWndChild, &lResult)) {
        *pResult = lResult;
        return TRUE;
    }
    UINT nKey = message;
    UINT nCtlColor = 0;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        nKey = WM_CTLCOLOR;
        // The seven colour messages are consecutive and share one map key. The offset keeps the
        // kind: WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLORSTATIC gives 6, matching the CTLCOLOR_
        // constants.
        nCtlColor = message - WM_CTLCOLORMSGBOX;
    }
    AFX_MSGCALL call = {message, wParam, lParam, 0, nCtlColor, nullptr, 0};
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), nKey, 0, 0);
    // A handler that returns FALSE declines the message, and default processing goes on as if
    // there were no entry.
    if (e == nullptr || !e->pfn(this, call)) return FALSE;
    *pResult = call.lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // A menu or accelerator command: refused while its update handler
        // disables it.
        if (nID == 0) return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        // Asks the same command route that would run the command, so the answer comes from the
        // update handler that applies right now, even if the menu was never opened.
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE swallows the disabled command, so it does not reach the default procedure either.
        if (!state.m_bEnabled) return TRUE;
        // The high word is 0 for a menu and 1 for an accelerator. With wParam 0x00010064 the id is
        // 100 and the code 1; setting CN_COMMAND lets both reach the same handler.
        nCode = CN_COMMAND;
    } else {
        if (ReflectLastMsg(hWndCtrl)) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // The sender's control id (0 for tool tips), as the message maps list it.
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // The high word marks the code as a notification, apart from the plain codes of WM_COMMAND.
    // NM_CLICK is -2, so its low word 0xFFFE combines with WM_NOTIFY 0x004E to 0x004EFFFE. The
    // handler writes its result through notify.
    return OnCmdMsg(nID, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

// Hands the message now in msgCur to the child's permanent object. Since it takes no message
// arguments, it may be called only while the parent is handling that message.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (pWnd == nullptr) return FALSE;
    const MSG* pMsg = GetCurrentMessage();
    return pWnd->OnChildNotify(pMsg->message, pMsg->wParam, pMsg->lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    AFX_MSGCALL call = {message, wParam, lParam, 0, 0, nullptr, 0};
    const AFX_MSGMAP_ENTRY* e = nullptr;
    // A caller without interest in the result passes null; the local then gives the handler a
    // valid place to write.
    AFX_NOTIFY notify = {pResult != nullptr ? pResult : &lResult, (NMHDR*)lParam};
    if (message == WM_COMMAND) {
        // Reflected messages have keys shifted by WM_REFLECT_BASE, so a control's map tells its
        // own returned notification from the same message sent by one of its children.
        e = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    } else if (message == WM_NOTIFY) {
        call.pExtra = &notify;
        e = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, (UINT)((NMHDR*)lParam)->code, 0);
        if (e == nullptr) return FALSE;
        // Returns early because a notification handler stores its result through notify; the copy
        // of call.lResult below would overwrite it.
        return e->pfn(this, call);
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        call.nCode = message - WM_CTLCOLORMSGBOX;
        e = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
    } else {
        e = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + message, 0, 0);
    }
    if (e == nullptr || !e->pfn(this, call)) return FALSE;
    if (pResult != nullptr) *pResult = call.lResult;
    return TRUE;
}

namespace {
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != nullptr; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        // bOnlyPerm limits who receives the message, not how deep the walk goes: windows without
        // an object are still entered, as they may contain children that have one.
        if (!bOnlyPerm || CWnd::FromHandlePermanent(hChild) != nullptr)
            ::SendMessage(hChild, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(hChild) != nullptr)
            SendToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}
}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// Asks the windows from the message's target upwards, and the first that returns TRUE ends the
// walk. hWndStop is itself still asked; with null the walk continues until there is no parent.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        // Tested after the call so that the stop window gets its turn.
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::GetWindowText(CString& rString) const {
    int nLen = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBuffer(nLen), nLen + 1);
    // Takes the length from the terminator, since GetWindowTextLength may report more characters
    // than are copied.
    rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    rString.Empty();
    // A missing control leaves the string empty and returns 0, the same as a control without text.
    if (hWnd == nullptr) return 0;
    int nLen = ::GetWindowTextLength(hWnd);
    ::GetWindowText(hWnd, rString.GetBuffer(nLen), nLen + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

// The window uses the font without owning it, so the font object must live as long as the window
// uses it.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle((HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLong(m_hWnd, GWL_STYLE);
    // Removal comes before addition, so a bit in both arguments ends up set. Style 0x50000000 with
    // 0x10000000 removed and 0x00800000 added becomes 0x40800000.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, (LONG)dwNewStyle);
    // Windows caches frame data, so a change of border styles needs SWP_FRAMECHANGED in nFlags to
    // show. With 0 only the style bits change.
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLong(m_hWnd, GWL_EXSTYLE);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    // FALSE means that nothing had to change, not that the call failed.
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, (LONG)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // The special positions (wndTop, wndBottom, ...) arrive as handles cast
    // to CWnd pointers.
    HWND hWndAfter = (UINT_PTR)pWndInsertAfter <= 0xFFFF || (INT_PTR)pWndInsertAfter < 0
                         ? (HWND)pWndInsertAfter
                         : pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, hWndAfter, x, y, cx, cy, nFlags);
}

// A RECT is laid out as two POINTs, left/top followed by right/bottom, and each is converted in
// turn.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
    // The system requires the length to be filled in, so callers need not set it.
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
    // The caller's structure is const, so the length is set in a copy.
    WINDOWPLACEMENT wp = *lpwndpl;
    wp.length = sizeof(WINDOWPLACEMENT);
    return ::SetWindowPlacement(m_hWnd, &wp);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
    DWORD dwStyle = GetStyle();
    if (hWndCenter == nullptr) {
        // Without an alternate, a child is centered in its parent and any other window over its
        // owner.
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
        if (hWndCenter != nullptr && !(dwStyle & WS_CHILD)) {
            // Center over a visible, non-minimised owner only.
            if (!::IsWindowVisible(hWndCenter) || ::IsIconic(hWndCenter)) hWndCenter = nullptr;
        }
    }
    RECT rcDlg, rcArea, rcCenter;
    ::GetWindowRect(m_hWnd, &rcDlg);
    if (dwStyle & WS_CHILD) {
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter ? hWndCenter : hWndParent, &rcCenter);
        ::MapWindowPoints(hWndCenter ? hWndCenter : hWndParent, hWndParent, (LPPOINT)&rcCenter, 2);
    } else {
        MONITORINFO mi = {sizeof(mi)};
        HMONITOR hMon = ::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        ::GetMonitorInfo(hMon, &mi);
        // The work area leaves out the task bar, so the window is not placed beneath it.
        rcArea = mi.rcWork;
        if (hWndCenter != nullptr) ::GetWindowRect(hWndCenter, &rcCenter);
        else rcCenter = rcArea;
    }
    int cx = rcDlg.right - rcDlg.left, cy = rcDlg.bottom - rcDlg.top;
    // With a centre rectangle from 900 to 1100 and a width of 200, x is 1000 - 100 = 900. If the
    // area ends at 1024, the next test moves x to 824.
    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    if (x + cx > rcArea.right) x = rcArea.right - cx;
    // The left and top limits are applied last, so a window larger than the area keeps its upper
    // left corner visible.
    if (x < rcArea.left) x = rcArea.left;
    if (y + cy > rcArea.bottom) y = rcArea.bottom - cy;
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)prgnUpdate->GetSafeHandle(), flags);
}

// A device context obtained here must be given back with ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()); }

CWnd* CWnd::GetOwner() const {
    return m_hWndOwner != nullptr ? CWnd::FromHandle(m_hWndOwner) : GetParent();
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND hWnd = m_hWnd;
    // Stops at the first window that is not a child, so a popup counts as its own top level and
    // its owner is not visited.
    for (HWND hParent; (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) && (hParent = ::GetParent(hWnd)) != nullptr;)
        hWnd = hParent;
    return CWnd::FromHandle(hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const {
    // The search begins at the parent, so a frame does not find itself. For a popup GetParent
    // gives the owner, which lets a dialog find the frame that owns it.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(pWnd);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)this : GetParentFrame();
    // Frames can be nested, so the search repeats until no further frame lies above.
    while (pFrame != nullptr) {
        CFrameWnd* pParent = pFrame->GetParentFrame();
        if (pParent == nullptr) break;
        pFrame = pParent;
    }
    return pFrame;
}

CWnd* CWnd::GetDlgItem(int nID) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID)); }

// Both ids are included and must be in ascending order. The first checked button wins; 0 means
// none is checked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++)
        if (::IsDlgButtonChecked(m_hWnd, nID)) return nID;
    return 0;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
        state.m_nID = (UINT)::GetDlgCtrlID(hWndChild);
        CWnd* pPerm = FromHandlePermanent(hWndChild);
        // Controls without an object borrow wndTemp for one pass. The handle is taken out again
        // after the update, so the stack object holds no window when it is destroyed.
        if (pPerm == nullptr) wndTemp.m_hWnd = hWndChild;
        state.m_pOther = pPerm != nullptr ? pPerm : &wndTemp;
        // Check boxes and radio buttons that toggle themselves stay usable
        // without a command handler; other buttons are disabled.
        BOOL bDisable = FALSE;
        if (bDisableIfNoHndler && (::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
            // The low four bits hold the button type. A push button (0) is disabled without a
            // handler, while BS_AUTOCHECKBOX (3) is left alone; group boxes are spared too.
            UINT nStyle = (UINT)::GetWindowLong(hWndChild, GWL_STYLE) & 0x0F;
            bDisable = nStyle != BS_AUTOCHECKBOX && nStyle != BS_AUTO3STATE && nStyle != BS_GROUPBOX &&
                       nStyle != BS_AUTORADIOBUTTON;
        }
        state.DoUpdate(pTarget, bDisable);
        wndTemp.m_hWnd = nullptr;
    }
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    if (lpszCaption == nullptr) lpszCaption = AfxGetAppName();
    int nAnswer = AfxCallMessageBoxHook(m_hWnd, lpszText, lpszCaption, nType, 0);
    // A non-zero answer from the hook replaces the box, which is then not shown.
    if (nAnswer != 0) return nAnswer;
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    // Only the first call finds the flag set; a later one just changes the result. The posted
    // WM_NULL wakes a loop that is blocked waiting for a message.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessage(m_hWnd, WM_NULL, 0, 0);
    }
}

// Pumps messages until EndModalLoop clears WF_CONTINUEMODAL. The caller must set that flag
// beforehand: only WF_MODALLOOP is set here, and without the other the loop body never runs.
int CWnd::RunModalLoop(DWORD dwFlags) {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // With MLF_SHOWONIDLE a hidden window appears only when the queue is first empty, after the
    // pending start-up messages have been handled.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    // A copy of the handle, because m_hWnd is cleared when the window is destroyed and the
    // IsWindow test below still needs the value.
    HWND hWnd = m_hWnd;
    m_nFlags |= WF_MODALLOOP;
    MSG msg;
    while (ContinueModal()) {
        while (bIdle && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The parent is told once per idle period, on its first round.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
            // The window gets counts 0, 1, 2 and so on, and is asked again as long as it answers
            // non-zero.
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessage(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
            if (!ContinueModal()) break;
        }
        // The idle messages may have ended the loop; pumping now could block although the result
        // is already known.
        if (!ContinueModal()) break;
        if (!AfxPumpMessage()) {
            // Leave WM_QUIT for the outer loop.
            ::PostQuitMessage((int)AfxGetThreadState()->msgLast.wParam);
            m_nModalResult = -1;
            break;
        }
        // Unlike CWinThread::Run, every message restarts the idle rounds, without asking
        // IsIdleMessage.
        bIdle = TRUE;
        lIdleCount = 0;
        if (!::IsWindow(hWnd)) break;
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// Default handlers: the original window procedure answers.
int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// The parameters are unnamed because Default takes the message from the thread state. An override
// that calls the base version therefore passes on the original values.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
// The default procedure validates the update region. An override that neither calls it nor uses
// BeginPaint would receive WM_PAINT again and again.
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
// The recorded message is still the specific one, such as WM_CTLCOLOREDIT, so the default
// procedure picks the brush for that kind of control.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
UINT CWnd::OnNcHitTest(CPoint) { return (UINT)Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
// The system's default handling sends WM_SIZE and WM_MOVE from here; an override that leaves out
// the base call stops OnSize and OnMove.
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
// System menu commands such as moving and closing are carried out by the default procedure, so
// overrides must pass on what they do not handle.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnDeviceChange(UINT, DWORD_PTR) { return (BOOL)Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnIconEraseBkgnd(CDC*) { Default(); }

void CWnd::OnNcDestroy() {
    // The main window of a thread going away ends the thread's loop.
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr && pThread->m_pMainWnd == this) {
        ::PostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    CWinApp* pApp = AfxGetApp();
    // Covers a main window of the application that is destroyed on another thread than the
    // application's own; that thread's loop is not told to quit.
    if (pApp != nullptr && pApp != pThread && pApp->m_pMainWnd == this) pApp->m_pMainWnd = nullptr;

    // The original procedure must see WM_NCDESTROY to free its own data, so this comes before it
    // is disconnected.
    Default();
    // If other code has installed its procedure on top in the meantime, it is left in place;
    // overwriting it would cut that code out.
    if (m_pfnSuper != nullptr && (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == AfxWndProc)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    // After Detach m_hWnd is null, so if PostNcDestroy deletes the object the destructor does not
    // try to destroy the window again. No member may be used after that call.
    Detach();
    PostNcDestroy();
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    static std::mutex lock;
    static std::set<std::string> names;
    HINSTANCE hInst = AfxGetInstanceHandle();
    char szName[96];
    // The name is built from all the attributes, so equal requests share one class and different
    // ones cannot clash. CS_DBLCLKS, for example, puts an 8 in the second field.
    wsprintf(szName, "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
             (void*)hIcon);
    std::lock_guard<std::mutex> guard(lock);
    auto it = names.find(szName);
    // The pointer stays valid for callers because names are never erased and a std::set does not
    // move its elements when it grows.
    if (it != names.end()) return it->c_str();
    WNDCLASS wc = {};
    if (!::GetClassInfo(hInst, szName, &wc)) {
        wc.style = nClassStyle;
        // The class itself has only the system procedure; AfxWndProc is put on each window by the
        // creation hook, and this one then becomes m_pfnSuper.
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = szName;
        if (!::RegisterClass(&wc)) AfxThrowResourceException();
    }
    return names.insert(szName).first->c_str();
}

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass) {
    WNDCLASS wc;
    // A class that already exists under this name counts as success, without comparing its other
    // attributes.
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &wc)) return TRUE;
    return ::RegisterClass(lpWndClass) != 0;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg) {
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    // IsDialogMessage handles Tab, arrows, Enter and Escape and dispatches what it accepts, so
    // after TRUE the message must not be dispatched again.
    return ::IsDialogMessage(m_hWnd, lpMsg);
}
