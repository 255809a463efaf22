/*
 * Finds message texts by trying to load a string resource, with a general failure text as the
 * fallback.
 */
#include "ResultMessages.h"

#include "progress_ids.h"

BOOL gfnIsEngineResult(HRESULT hr) { return (DWORD)hr >= 0x80041389u && (DWORD)hr <= 0x80041643u; }

BOOL gfnHasMessageText(UINT id) {
    CString text;
    return id != 0 && text.LoadString(id) && !text.IsEmpty();
}

CString gfnResultMessageText(HRESULT hr) {
    CString text;
    // 0x80041389 loads string 5001; an id without a text leaves the string empty for the next
    // line.
    if (gfnIsEngineResult(hr)) text.LoadString(LOWORD(hr));
    if (text.IsEmpty()) text.Format(IDS_ERR_CODE, (unsigned)hr);
    return text;
}

int gfnShowMessage(UINT id, UINT type) {
    if (gfnHasMessageText(id)) return AfxMessageBox(id, type);
    CString text;
    text.LoadString(IDS_ERR_FAIL);
    return AfxMessageBox(text, type);
}
