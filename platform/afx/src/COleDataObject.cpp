/*
 * Reads clipboard or drag data through an IDataObject. Attaching drops the previous pointer and
 * records whether the new one must be released, and one release path serves both reattaching and
 * destruction. Queries build a format request and put it to the provider; global data comes back
 * as a block that the caller must free.
 */
#include "afx/COleDataObject.h"

COleDataObject::COleDataObject() : m_lpDataObject(nullptr), m_bAutoRelease(TRUE) {}

COleDataObject::~COleDataObject() { Release(); }

void COleDataObject::Release() {
    if (m_lpDataObject && m_bAutoRelease) m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

BOOL COleDataObject::AttachClipboard() {
    Release();
    IDataObject* object = nullptr;
    if (FAILED(::OleGetClipboard(&object)) || !object) return FALSE;
    m_lpDataObject = object;
    m_bAutoRelease = TRUE;
    return TRUE;
}

// No AddRef is made here. With bAutoRelease TRUE the caller's reference passes to this object;
// with FALSE the caller must keep the provider alive while it is attached.
void COleDataObject::Attach(IDataObject* lpDataObject, BOOL bAutoRelease) {
    Release();
    m_lpDataObject = lpDataObject;
    m_bAutoRelease = bAutoRelease;
}

static FORMATETC Format(CLIPFORMAT cf, LPFORMATETC given) {
    if (given) {
        FORMATETC f = *given;
        f.cfFormat = cf;
        return f;
    }
    return {cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (!m_lpDataObject) return FALSE;
    FORMATETC f = Format(cfFormat, lpFormatEtc);
    return m_lpDataObject->QueryGetData(&f) == S_OK;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    if (!m_lpDataObject) return NULL;
    FORMATETC f = Format(cfFormat, lpFormatEtc);
    STGMEDIUM medium = {};
    if (FAILED(m_lpDataObject->GetData(&f, &medium))) return NULL;
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
        ::ReleaseStgMedium(&medium);
        return NULL;
    }
    // A null pUnkForRelease means that the receiver frees the medium, so the block can go to the
    // caller as it is.
    if (!medium.pUnkForRelease) return medium.hGlobal;
    // The block belongs to the provider: hand out a copy of our own.
    const SIZE_T size = ::GlobalSize(medium.hGlobal);
    // A moveable block of size zero is made discarded and cannot be locked, so an empty source
    // still gets one byte.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    const void* from = ::GlobalLock(medium.hGlobal);
    void* to = copy ? ::GlobalLock(copy) : nullptr;
    if (from && to) memcpy(to, from, size);
    if (to) ::GlobalUnlock(copy);
    if (from) ::GlobalUnlock(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    if (copy && !to) {
        ::GlobalFree(copy);
        copy = NULL;
    }
    return copy;
}
