#pragma once
// Menus.  An object owns the menu it created, loaded or attached and
// destroys it with itself; Detach hands it back.

#include "afx/CObject.h"
#include "afx/CString.h"

class CWnd;

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu();
    ~CMenu() override;

    HMENU m_hMenu;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // From the resource module (AfxGetResourceHandle).
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL Attach(HMENU hMenu);
    HMENU Detach();
    BOOL DestroyMenu();
    // The object owning the handle, or a temporary wrapper (freed at the
    // thread's next idle time) when none does.  NULL for NULL.
    static CMenu* PASCAL FromHandle(HMENU hMenu);

    CMenu* GetSubMenu(int nPos) const;
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = NULL);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCTSTR lpszNewItem = NULL);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    // Previous state (MF_ENABLED / MF_GRAYED / MF_DISABLED), -1 when no item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // Previous state (MF_CHECKED / MF_UNCHECKED), -1 when no item.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;

    // Shows the menu as a pop-up and tracks it.  With TPM_RETURNCMD the
    // chosen command comes back (0 for none); otherwise the command goes to
    // pWnd as WM_COMMAND and the result tells whether the call worked.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = NULL);
};

// Test seam: while a hook is set, TrackPopupMenu shows nothing and asks the
// hook for the user's choice instead (0 for dismissing the menu).
typedef UINT(AFX_CDECL* AFX_POPUPMENU_HOOK)(HMENU hMenu, UINT nFlags, void* pContext);
void AFXAPI AfxSetPopupMenuHook(AFX_POPUPMENU_HOOK pfnHook, void* pContext);
