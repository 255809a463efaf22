/*
 * Wraps menu handles in CMenu objects. Attaching, detaching and lookup by handle go through one
 * handle map; creating and loading attach the new handle, and the item methods pass straight to
 * the Win32 calls. A popup first goes to an installed hook, which takes the place of the system's
 * menu; the hook and its context are shared by the whole process under one lock.
 */
#include "afx/CMenu.h"

#include "afx/CWinApp.h"

#include <mutex>

#include "afx/CWnd.h"
#include "AfxState.h"
#include "HandleMap.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {
// The map is built on first use, so static CMenu objects elsewhere can reach it whatever the order
// of static construction.
afxui::HandleMap<CMenu, HMENU, &CMenu::m_hMenu>& Map() {
    static afxui::HandleMap<CMenu, HMENU, &CMenu::m_hMenu> map(RUNTIME_CLASS(CMenu));
    return map;
}

// Guards the two variables below, so that a popup never pairs one hook with the context of
// another.
std::mutex g_hookLock;
AFX_POPUPMENU_HOOK g_pfnHook = nullptr;
void* g_pHookContext = nullptr;
}  // namespace

void AFXAPI AfxSetPopupMenuHook(AFX_POPUPMENU_HOOK pfnHook, void* pContext) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_pfnHook = pfnHook;
    g_pHookContext = pContext;
}

CMenu::CMenu() : m_hMenu(NULL) {}

// The object destroys the menu it holds; call Detach first if the menu must live on.
CMenu::~CMenu() { DestroyMenu(); }

// A handle already held makes this fail, and the test comes first so that no menu is made that
// nothing would own. CreatePopupMenu and LoadMenu keep the same rule.
BOOL CMenu::CreateMenu() { return !m_hMenu && Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return !m_hMenu && Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    return !m_hMenu && Attach(::LoadMenu(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}

BOOL CMenu::Attach(HMENU hMenu) { return Map().Attach(this, hMenu); }
HMENU CMenu::Detach() { return Map().Detach(this); }

// The handle leaves the object and the map before the menu is destroyed, so neither is left with a
// dead handle.
BOOL CMenu::DestroyMenu() {
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) { return Map().FromHandle(hMenu); }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
UINT CMenu::GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // A null buffer asks for the length without the terminator, hence len + 1 below: for "Open"
    // len is 4, and five characters are written.
    int len = ::GetMenuString(m_hMenu, nIDItem, NULL, 0, nFlags);
    if (len <= 0) {
        rString.Empty();
        return 0;
    }
    int n = ::GetMenuString(m_hMenu, nIDItem, rString.GetBuffer(len), len + 1, nFlags);
    rString.ReleaseBuffer();
    return n;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return (UINT)::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const {
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    HWND owner = pWnd ? pWnd->m_hWnd : NULL;
    AFX_POPUPMENU_HOOK hook;
    void* context;
    {
        // The pair is copied under the lock but called outside it, so a hook may itself call
        // AfxSetPopupMenuHook without deadlock.
        std::lock_guard<std::mutex> lock(g_hookLock);
        hook = g_pfnHook;
        context = g_pHookContext;
    }
    if (hook) {
        UINT nCmd = hook(m_hMenu, nFlags, context);
        // TPM_RETURNCMD hands the chosen command to the caller. Otherwise a nonzero command is
        // posted to the owner as WM_COMMAND, unless TPM_NONOTIFY forbids it.
        if (nFlags & TPM_RETURNCMD) return (BOOL)nCmd;
        if (nCmd && owner && !(nFlags & TPM_NONOTIFY)) ::PostMessage(owner, WM_COMMAND, nCmd, 0);
        return TRUE;
    }
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, owner, lpRect);
}
