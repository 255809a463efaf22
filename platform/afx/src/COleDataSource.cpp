/*
 * Offers blocks of data to the clipboard and to drag and drop. Each entry holds either a ready
 * block or NULL for data rendered on request, and XDataObject answers consumers from these
 * entries. The source and its COM face point at each other, and the one that goes first clears the
 * link. After SetClipboard the COM reference count decides the life of the source; DoDragDrop
 * leaves it with the caller.
 */
#include "afx/COleDataSource.h"

#include <shlobj.h>

namespace {

HGLOBAL CopyGlobal(HGLOBAL source) {
    const SIZE_T size = ::GlobalSize(source);
    // At least one byte is asked for, as a moveable block of size zero could not be locked below
    // and an empty source would count as a failure.
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
    if (!copy) return NULL;
    const void* from = ::GlobalLock(source);
    void* to = ::GlobalLock(copy);
    if (from && to && size) memcpy(to, from, size);
    if (to) ::GlobalUnlock(copy);
    if (from) ::GlobalUnlock(source);
    if (!from || !to) {
        ::GlobalFree(copy);
        return NULL;
    }
    return copy;
}

// Lives on the stack of COleDataSource::DoDragDrop, which returns only when the drag is over. The
// reference counts are therefore constants, and Release deletes nothing.
class DropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDropSource) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keyState) override {
        if (escape) return DRAGDROP_S_CANCEL;
        // The drop comes once neither the left nor the right button is down, so a drag may be made
        // with either. Escape was tested first and wins over a button let go at the same time.
        if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

// The COM face.  Its reference count decides the owner's life only when the
// owner went to the clipboard; a stack source outlives its drag.
class COleDataSource::XDataObject : public IDataObject {
public:
    // The count starts at one for the owner's reference, which its destructor or SetClipboard
    // gives back.
    explicit XDataObject(COleDataSource* owner) : m_owner(owner), m_refs(1) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDataObject) {
            *ppv = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&m_refs);
        if (left == 0) {
            if (m_owner && m_owner->m_onHeapClipboard) {
                COleDataSource* owner = m_owner;
                // Cleared before the delete, or the owner's destructor would release this object
                // again with its count already at zero.
                owner->m_pObject = nullptr;
                delete owner;
            }
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* fmt, STGMEDIUM* medium) override {
        if (!fmt || !medium) return E_INVALIDARG;
        if (!m_owner) return E_UNEXPECTED;
        const Entry* e = m_owner->Find(fmt);
        if (!e) return DV_E_FORMATETC;
        HGLOBAL h = NULL;
        if (e->hGlobal) {
            // The consumer frees what it receives, so it gets a copy and the cached block stays
            // for later requests.
            h = CopyGlobal(e->hGlobal);
        } else {
            FORMATETC asked = e->fmt;
            // Delayed data is rendered anew on each request and not cached; the block passes
            // straight to the consumer.
            if (!m_owner->OnRenderGlobalData(&asked, &h)) h = NULL;
        }
        if (!h) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = h;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* fmt) override {
        if (!fmt) return E_INVALIDARG;
        return m_owner && m_owner->Find(fmt) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        if (m_owner)
            for (const Entry& e : m_owner->m_entries) formats.push_back(e.fmt);
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.empty() ? nullptr : formats.data(),
                                       out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    COleDataSource* m_owner;

private:
    LONG m_refs;
};

COleDataSource::COleDataSource() : m_pObject(new XDataObject(this)), m_onHeapClipboard(false) {}

COleDataSource::~COleDataSource() {
    for (Entry& e : m_entries)
        if (e.hGlobal) ::GlobalFree(e.hGlobal);
    if (m_pObject) {
        // A drag target may still hold the face: it answers nothing more.
        m_pObject->m_owner = nullptr;
        m_pObject->Release();
    }
}

IDataObject* COleDataSource::GetDataObject() { return m_pObject; }

// A request matches when its format is present, it accepts global memory and it asks for the
// content aspect, with aspect 0 taken as content too. The entry's own medium and aspect are not
// compared.
const COleDataSource::Entry* COleDataSource::Find(const FORMATETC* fmt) const {
    for (const Entry& e : m_entries)
        if (e.fmt.cfFormat == fmt->cfFormat && (fmt->tymed & TYMED_HGLOBAL) &&
            (fmt->dwAspect == 0 || fmt->dwAspect == DVASPECT_CONTENT))
            return &e;
    return nullptr;
}

// Takes ownership of h, which is freed when its format is replaced or the source destroyed. There
// is one entry for each format, so Find can stop at the first match. A cfFormat inside fmt gives
// way to cf.
void COleDataSource::Add(CLIPFORMAT cf, HGLOBAL h, LPFORMATETC fmt) {
    Entry e;
    if (fmt) {
        e.fmt = *fmt;
        e.fmt.cfFormat = cf;
    } else {
        e.fmt = {cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    }
    e.hGlobal = h;
    for (Entry& old : m_entries)
        if (old.fmt.cfFormat == cf) {
            if (old.hGlobal) ::GlobalFree(old.hGlobal);
            old = e;
            return;
        }
    m_entries.push_back(e);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc) {
    Add(cfFormat, hGlobal, lpFormatEtc);
}

void COleDataSource::DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc) {
    Add(cfFormat, NULL, lpFormatEtc);
}

// Override this for delayed data: return TRUE and a block, which then belongs to the consumer. The
// FALSE here makes GetData answer E_OUTOFMEMORY.
BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

// The source must have been made with new, because the last release deletes it. On failure no
// ownership changes, and the caller still has to delete it.
BOOL COleDataSource::SetClipboard() {
    if (!m_pObject) return FALSE;
    if (FAILED(::OleSetClipboard(m_pObject))) return FALSE;
    // The clipboard holds its own reference now; ours goes, and the last
    // release (the clipboard emptied or replaced) deletes this object.
    m_onHeapClipboard = true;
    m_pObject->Release();
    return TRUE;
}

void COleDataSource::FlushClipboard() { ::OleSetClipboard(nullptr); }

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects) {
    DropSource source;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT hr = ::DoDragDrop(m_pObject, &source, dwEffects, &effect);
    // The effect counts only after a real drop; a cancelled or failed drag reports none, whatever
    // was written to effect.
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}
