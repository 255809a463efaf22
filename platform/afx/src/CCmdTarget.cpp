// Message-map lookup, command routing to a target, and command-UI state.

#include "afx/CCmdTarget.h"
#include "afx/CWnd.h"
#include "afx/CWinApp.h"
#include "AfxState.h"

// Finds handlers in chained message maps and drives the state of menu items and controls through
// the same path. FindMessageEntry searches a class's table and then its base tables, and
// DispatchMapEntry and OnCmdMsg call the entry it returns. CCmdUI uses this route too: DoUpdate
// passes itself to OnCmdMsg as the extra argument, the handler calls Enable, SetCheck, SetRadio or
// SetText on it, and m_bEnableChanged tells DoUpdate whether a fallback is still needed. The
// wait-cursor helpers forward to the application object.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    // The null pfn marks the end of the table, where the inner search loop stops, so this root map
    // matches nothing.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    // The null base-map function ends the walk up the class chain.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The first match wins, so an entry in a derived class hides one in its base, and an earlier entry
// hides a later one in the same table. The ID range is inclusive: an entry for 100 to 109 takes
// 109 but not 110.
const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID) {
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; e++) {
            // A registered message gets its number at run time, so the entry points to the
            // variable holding it. While that variable is still 0, the next line skips the entry.
            UINT nEntryMsg = e->pnRegistered != nullptr ? *e->pnRegistered : e->nMessage;
            if (nEntryMsg != nMsg || nEntryMsg == 0) continue;
            if (e->nCode != nCode) continue;
            if (nID < e->nID || nID > e->nLastID) continue;
            return e;
        }
    }
    return nullptr;
}

// FALSE means either that no entry matched or that the handler itself returned FALSE.
BOOL CCmdTarget::DispatchMapEntry(UINT nMsg, UINT nCode, UINT nID, AFX_MSGCALL& call) {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), nMsg, nCode, nID);
    if (e == nullptr) return FALSE;
    return e->pfn(this, call);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Notifications arrive as MAKELONG(code, WM_NOTIFY); commands and
    // control notifications as the code alone.
    UINT nMsg = WM_COMMAND;
    UINT nEntryCode = (UINT)nCode;
    // These codes are not packed notifications, so they stay under WM_COMMAND.
    if (nCode != (int)CN_UPDATE_COMMAND_UI && nCode != (int)CN_EVENT && nCode != (int)CN_OLECOMMAND &&
        HIWORD((UINT)nCode) == WM_NOTIFY) {
        nMsg = WM_NOTIFY;
        // Sign extension restores negative codes: a low word of 0xFFFE becomes -2, which is how an
        // entry for NM_CLICK stores it.
        nEntryCode = (UINT)(int)(short)LOWORD((UINT)nCode);
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), nMsg, nEntryCode, nID);
    if (e == nullptr && nMsg == WM_NOTIFY) {
        // Entries keep the full code; a code above 0x7FFF lost its sign.
        e = FindMessageEntry(GetMessageMap(), nMsg, (UINT)LOWORD((UINT)nCode), nID);
    }
    if (e == nullptr) return FALSE;
    // A caller that passes pHandlerInfo is asking who would handle the command, so the handler
    // must not run here.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    AFX_MSGCALL call = {nMsg, 0, 0, nID, nEntryCode, pExtra, 0};
    return e->pfn(this, call);
}

// Passes +1, with -1 in EndWaitCursor to balance it and 0 to restore. Without an application
// object the three do nothing.
void CCmdTarget::BeginWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(1) : (void)0; }
void CCmdTarget::EndWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(-1) : (void)0; }
void CCmdTarget::RestoreWaitCursor() { AfxGetApp() ? AfxGetApp()->DoWaitCursor(0) : (void)0; }

// Tied to scope: the destructor sends the matching -1 even when the block is left by an early
// return or an exception.
CWaitCursor::CWaitCursor() {
    if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
    if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(-1);
}
void CWaitCursor::Restore() {
    if (AfxGetApp() != nullptr) AfxGetApp()->DoWaitCursor(0);
}

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pOther(nullptr), m_hMenu(nullptr),
      m_nIndexMax(0), m_bEnableChanged(FALSE), m_bContinueRouting(FALSE) {}

// A menu takes precedence over a control window when both are set.
void CCmdUI::Enable(BOOL bOn) {
    if (m_hMenu != nullptr) {
        ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        // Move the focus on before disabling the control that has it.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            HWND hParent = ::GetParent(m_pOther->m_hWnd);
            if (hParent != nullptr) ::SendMessage(hParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        ::EnableWindow(m_pOther->m_hWnd, bOn);
    }
    // Set for either value of bOn, so DoUpdate knows the handler has decided the state and leaves
    // it alone.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_hMenu != nullptr) {
        ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        // BM_SETCHECK is meant for buttons, so other kinds of control are left as they are.
        if (::SendMessage(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessage(m_pOther->m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_hMenu != nullptr) {
        // The group consists of this one item, so its neighbours keep their marks and must be
        // cleared by their own updates.
        if (bOn) ::CheckMenuRadioItem(m_hMenu, m_nIndex, m_nIndex, m_nIndex, MF_BYPOSITION);
        else ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | MF_UNCHECKED);
    } else {
        SetCheck(bOn ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCTSTR lpszText) {
    if (m_hMenu != nullptr) {
        // ModifyMenu replaces the item's flags along with its text, so the current state is merged
        // in. Without it a checked, greyed item would come back unchecked and enabled.
        UINT nState = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) &
                      (MF_CHECKED | MF_DISABLED | MF_GRAYED | MF_MENUBARBREAK | MF_MENUBREAK);
        ::ModifyMenu(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        CString strOld;
        m_pOther->GetWindowText(strOld);
        // Writing unchanged text would repaint the control on each update pass.
        if (strOld != lpszText) ::SetWindowText(m_pOther->m_hWnd, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and ids not to update
    // One CCmdUI object may serve many items in turn, so the flag left by the previous item is
    // cleared.
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    // No handler set the state, so a second call probes for a command handler without running it.
    // An item whose command nobody handles ends up disabled.
    if (!bResult && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}
