#pragma once
// Objects that receive commands and messages through message maps.
//
// A message map is a table of entries, one per handled message, command or
// notification, chained to the base class's table; the first entry that
// matches, searching from the most derived class, wins.  Each entry holds a
// small function (made by the ON_ macros) that unpacks the message and
// calls the handler.

#include "afx/CObject.h"
#include "afx/CString.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;

// Codes passed to OnCmdMsg besides control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-2))
#define CN_OLECOMMAND ((UINT)(-3))
// nCode of a WM_NOTIFY routed through OnCmdMsg: MAKELONG(code, WM_NOTIFY).

// What a handler function receives: the message and, for commands, the
// command id, code and extra data (CCmdUI* or AFX_NOTIFY*).
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    UINT nCode;
    void* pExtra;
    LRESULT lResult;
};

// Extra data of a routed WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// Calls the handler; FALSE when the handler declined (the _EX forms).
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;           // window message, WM_COMMAND or WM_NOTIFY
    UINT nCode;              // control code or CN_ code; 0 for window messages
    UINT nID;                // first control or command id
    UINT nLastID;            // last control or command id
    const UINT* pnRegistered;  // registered message number, read at dispatch
    AFX_PMSGTHUNK pfn;       // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP*(PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() {}

    // Routes a command or notification to this object's message map.
    // With pHandlerInfo, only reports whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Hourglass cursor while a lengthy operation runs.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();

    // The first entry for the message, code and id in pMap and the maps of
    // its base classes, or null.
    static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode,
                                                           UINT nID);
    // Dispatches through this object's map; TRUE when an entry took it.
    BOOL DispatchMapEntry(UINT nMsg, UINT nCode, UINT nID, AFX_MSGCALL& call);
};

// Command-UI state of one menu item, bar button or control, asked of the
// command's update handler at idle time.
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() {}

    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;      // not set by this library: menus are passed by m_hMenu
    CMenu* m_pSubMenu;
    CWnd* m_pOther;      // control or bar being updated, or null for menus
    HMENU m_hMenu;       // menu being updated, or null
    UINT m_nIndexMax;
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's update handler; without one, and with
    // bDisableIfNoHndler, disables the item when no command handler exists.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Hourglass cursor for the lifetime of the object.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override; \
public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

#include "afx/MessageMap.h"
