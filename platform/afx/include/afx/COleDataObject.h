#pragma once
// Reads data offered through OLE: the clipboard's data object or the one a
// drop delivers.

#include "afx/AfxDefs.h"
#include <ole2.h>

typedef DWORD DROPEFFECT;

class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();

    // The clipboard's data object; FALSE when the clipboard has none.
    BOOL AttachClipboard();
    // Takes a data object; with bAutoRelease it gets one reference of ours.
    void Attach(IDataObject* lpDataObject, BOOL bAutoRelease = TRUE);
    void Release();

    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
    // A copy of the offered block that the caller frees; NULL when the
    // format is not offered as global memory.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);

private:
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;
    IDataObject* m_lpDataObject;
    BOOL m_bAutoRelease;
};
