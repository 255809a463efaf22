// Test library A of the host run time: strings and arrays that cross to the
// host, its own run-time classes and resources.

#include "HostTestLibs.h"

namespace {
// Takes in and hands out strings, arrays and objects across the module boundary, working on its
// arguments alone. The one lasting state is g_module, which DllMain fills on attach and
// LibA_Instance reads. What LibA_NewString and LibA_NewItem return belongs to the caller.
AFX_EXTENSION_MODULE g_module = {};
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance))
            return FALSE;
        // The pointer is not kept: the constructor links the object into the class library's
        // module list.
        new CDynLinkLibrary(g_module);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module);
    }
    return TRUE;
}

IMPLEMENT_DYNAMIC(CTestPlayItem, CObject)
IMPLEMENT_DYNAMIC(CTestVideoItem, CTestPlayItem)

CString LibA_MakeString(int nKind)
{
    CString str;
    if (nKind == 1)
        str = "made in A";
    else if (nKind == 2)
        str.Format("%s %d", "formatted in A", 2);
    return str;
}

void LibA_Append(CString& str, LPCTSTR lpszMore) { str += lpszMore; }
void LibA_Assign(CString& str, const CString& strFrom) { str = strFrom; }
void LibA_Empty(CString& str) { str.Empty(); }

int LibA_TakeByValue(CString str)
{
    // Only the copy grows: "abc" returns 5 and the caller still has "abc".
    str += "+A";
    return str.GetLength();
}

CString* LibA_NewString(LPCTSTR lpszText) { return new CString(lpszText); }
void LibA_DeleteString(CString* pStr) { delete pStr; }

void LibA_FillArray(CStringArray& array, int nCount)
{
    // Entries go after those already there; a count of zero or less adds none.
    for (int i = 1; i <= nCount; ++i) {
        CString item;
        item.Format("item %d", i);
        array.Add(item);
    }
}

CString LibA_JoinList(const CStringList* pList)
{
    CString joined;
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        // Separates only once there is text: "a", "b" gives "a;b".
        if (!joined.IsEmpty())
            joined += ';';
        joined += pList->GetNext(pos);
    }
    return joined;
}

CString LibA_LoadString(UINT nID)
{
    CString str;
    str.LoadString(nID);
    return str;
}

CObject* LibA_NewItem(LPCTSTR lpszName, BOOL bVideo)
{
    if (bVideo)
        return new CTestVideoItem(lpszName);
    return new CTestPlayItem(lpszName);
}

HINSTANCE LibA_Instance() { return g_module.hModule; }
