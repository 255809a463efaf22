#pragma once
// What the two test libraries export to the test host (and A to B).  Both
// join the class library's resource chain in their DllMain and export
// ktrSetError.

#include <afx/Afx.h>

#ifdef HOSTTEST_LIBA_BUILD
#define LIBA_API __declspec(dllexport)
#else
#define LIBA_API __declspec(dllimport)
#endif
#ifdef HOSTTEST_LIBB_BUILD
#define LIBB_API __declspec(dllexport)
#else
#define LIBB_API __declspec(dllimport)
#endif

#include "HostTestIds.h"

// Library A: strings, string arrays, its own run-time class.
class LIBA_API CTestPlayItem : public CObject {
    DECLARE_DYNAMIC(CTestPlayItem)
public:
    explicit CTestPlayItem(LPCTSTR lpszName = "") : m_strName(lpszName) {}
    CString m_strName;
};

class LIBA_API CTestVideoItem : public CTestPlayItem {
    DECLARE_DYNAMIC(CTestVideoItem)
public:
    explicit CTestVideoItem(LPCTSTR lpszName = "") : CTestPlayItem(lpszName) {}
};

// A string made in the library and returned by value; kind 0 is empty.
LIBA_API CString LibA_MakeString(int nKind);
// Appends to, assigns to, empties a string of the host.
LIBA_API void LibA_Append(CString& str, LPCTSTR lpszMore);
LIBA_API void LibA_Assign(CString& str, const CString& strFrom);
LIBA_API void LibA_Empty(CString& str);
// A string by value: the library changes its copy and returns the length.
LIBA_API int LibA_TakeByValue(CString str);
// A string the library allocates and the host deletes, and the reverse.
LIBA_API CString* LibA_NewString(LPCTSTR lpszText);
LIBA_API void LibA_DeleteString(CString* pStr);
// Fills the host's array with nCount entries "item 1".."item n".
LIBA_API void LibA_FillArray(CStringArray& array, int nCount);
// Joins the host's list with ';'.
LIBA_API CString LibA_JoinList(const CStringList* pList);
// A text of the resource chain (any module's).
LIBA_API CString LibA_LoadString(UINT nID);
// A play item made here; bVideo makes the derived kind.
LIBA_API CObject* LibA_NewItem(LPCTSTR lpszName, BOOL bVideo);
LIBA_API HINSTANCE LibA_Instance();

// Library B: the class library's state as a library sees it, a modeless
// page, message boxes and a check of A's run-time classes.
struct LibBState {
    HWND hMainWnd;       // AfxGetMainWnd()
    CString strAppName;  // AfxGetAppName()
    HINSTANCE hInstance; // AfxGetInstanceHandle()
};
LIBB_API LibBState LibB_GetState();
LIBB_API BOOL LibB_IsPlayItem(const CObject* pObject);
LIBB_API BOOL LibB_IsVideoItem(const CObject* pObject);
// Shows a yes/no box by text; the answer.
LIBB_API int LibB_Ask(LPCTSTR lpszText);
LIBB_API HINSTANCE LibB_Instance();

// The modeless page: a child dialog of the host's window that takes ESC,
// its accelerators and tool-tip mouse messages in PreTranslateMessage.
struct LibBPageLog {
    int nEscapes;
    int nRunCommands;
    int nRelayedMouse;
    CString strTip;  // the tool tip's text for the button
};
LIBB_API CDialog* LibB_CreatePage(CWnd* pParent);
LIBB_API LibBPageLog LibB_PageLog(CDialog* pPage);
LIBB_API void LibB_DestroyPage(CDialog* pPage);

// Library B's wizard: three pages (SkinCtl controls on the second) that log
// what the sheet tells them, in order: "init", "set N", "kill N", "finish",
// "querycancel", "reset", and the sheet's own "help", "next", "sysclose".
// A script makes each page press a button when it becomes active (for the
// modal sheet): N next, B back, F finish, C cancel, H help, E the ESC key;
// one character per activation.
LIBB_API CPropertySheet* LibB_CreateWizard(CWnd* pParent);
LIBB_API INT_PTR LibB_RunWizard(CWnd* pParent, LPCTSTR lpszScript, CString& strLog);
LIBB_API CString LibB_WizardLog(CPropertySheet* pSheet);
// From the active page: disables the sheet's Cancel and greys the system
// menu's Close, as a page does while it works.
LIBB_API void LibB_LockSheetFromPage(CPropertySheet* pSheet);
LIBB_API void LibB_DestroyWizard(CPropertySheet* pSheet);
