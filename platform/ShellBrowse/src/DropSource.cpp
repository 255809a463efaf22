/*
 * Packs file paths into one DROPFILES memory block and offers such a block to other windows
 * through an OLE drag. The drag first builds the block, then hands it to a data object, which owns
 * it from then on and gives out copies. A separate drop source object watches the mouse buttons
 * and decides when to drop or cancel. Both objects live by reference count, so the block may
 * outlast the drag while a target still holds the data object.
 */
#include "ShellBrowse/FileDrop.h"

#include <ole2.h>
#include <shlobj.h>
#include <string.h>

HGLOBAL gfnMakeFileDropBlock(const std::vector<std::string>& paths, POINT at) {
    if (paths.empty()) return nullptr;
    // The extra byte is the second zero that ends the name list. For "C:\a" and "C:\bc" the size
    // is 20 + 1 + 5 + 6 = 32 bytes.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths) size += p.size() + 1;
    // The zero fill supplies that closing byte, which the copy loop below never writes.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return nullptr;
    DROPFILES* drop = static_cast<DROPFILES*>(::GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    drop->fWide = FALSE;
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& p : paths) {
        memcpy(names, p.c_str(), p.size() + 1);
        names += p.size() + 1;
    }
    ::GlobalUnlock(block);
    return block;
}

namespace {

// The reference count and interface answer of an object of one interface.
template <class Interface>
class ComObject : public Interface {
public:
    // The count starts at 1 for the creator, so each new needs its own Release.
    ComObject(REFIID iid) : m_iid(iid), m_refs(1) {}
    virtual ~ComObject() {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == m_iid) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --m_refs;
        if (!left) delete this;
        return left;
    }

private:
    const IID m_iid;
    ULONG m_refs;
};

class FileDataObject : public ComObject<IDataObject> {
public:
    explicit FileDataObject(HGLOBAL block) : ComObject<IDataObject>(IID_IDataObject), m_block(block) {}
    ~FileDataObject() override {
        if (m_block) ::GlobalFree(m_block);
    }
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        const SIZE_T size = ::GlobalSize(m_block);
        HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
        if (!copy) return E_OUTOFMEMORY;
        memcpy(::GlobalLock(copy), ::GlobalLock(m_block), size);
        ::GlobalUnlock(m_block);
        ::GlobalUnlock(copy);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        // With no release object named, the receiver frees the copy, and m_block stays intact for
        // further requests.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override {
        return format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return ::SHCreateStdEnumFmtEtc(1, &format, out);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    HGLOBAL m_block;
};

class FileDropSource : public ComObject<IDropSource> {
public:
    FileDropSource() : ComObject<IDropSource>(IID_IDropSource) {}
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) return DRAGDROP_S_CANCEL;
        // Both buttons count, so a drag begun with either ends once neither is down.
        if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

DWORD gfnDragFiles(const std::vector<std::string>& paths) {
    HGLOBAL block = gfnMakeFileDropBlock(paths);
    // An empty list gives no block, so no drag starts.
    if (!block) return DROPEFFECT_NONE;
    FileDataObject* data = new FileDataObject(block);
    FileDropSource* source = new FileDropSource;
    DWORD effect = DROPEFFECT_NONE;
    ::DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    // These drop the creator's references; a target that still holds the data object keeps it and
    // its block alive.
    data->Release();
    source->Release();
    return effect;
}
