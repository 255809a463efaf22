// Test library S: links the class library statically, as CopyEngine does,
// so its CStrings have an empty string of their own.  Strings made empty on
// either side cross by value and by reference.

#include <afx/Afx.h>

extern "C" {
__declspec(dllexport) int LibS_AppendByValue(CString str)
{
    str += "+S";
    return str.GetLength();
}

__declspec(dllexport) CString LibS_MakeEmpty() { return CString(); }

__declspec(dllexport) void LibS_Append(CString& str, LPCTSTR lpszMore) { str += lpszMore; }

__declspec(dllexport) void LibS_Empty(CString& str) { str.Empty(); }
}
