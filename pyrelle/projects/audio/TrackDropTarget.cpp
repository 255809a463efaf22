// Files dragged onto the track list: the drop's file names go where the
// pointer lets go of them.
#include "TrackListCtrl.h"

#include <ole2.h>
#include <shellapi.h>

namespace {

// Takes files dragged onto the track list through OLE. DragEnter asks whether the data offers a
// CF_HDROP file list and keeps the answer in m_bFiles, from which DragOver answers while the
// pointer moves. Drop fetches the list itself, copies the names out and hands them to the track
// list with the row under the pointer.
class TrackDropTarget : public IDropTarget {
public:
    // The count starts at one, and that reference belongs to the caller of gfnNewTrackDropTarget.
    // The list is a plain pointer, so it must outlive this object.
    explicit TrackDropTarget(CTrackListCtrl* list) : m_refs(1), m_list(list), m_bFiles(FALSE) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDropTarget) {
            *out = static_cast<IDropTarget*>(this);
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
    STDMETHODIMP DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        m_bFiles = data && data->QueryGetData(&format) == S_OK;
        *effect = m_bFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = m_bFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
        *effect = DROPEFFECT_NONE;
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        if (!data || data->GetData(&format, &medium) != S_OK) return S_OK;
        CStringArray paths;
        HDROP drop = (HDROP)medium.hGlobal;
        // Index 0xFFFFFFFF asks for the number of files. The names are copied out before
        // ReleaseStgMedium, after which the handle is no longer valid.
        const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH + 1] = "";
            ::DragQueryFileA(drop, i, path, sizeof(path));
            paths.Add(path);
        }
        ::ReleaseStgMedium(&medium);
        // OLE gives the point in screen coordinates, but HitTest works in client ones. A miss
        // gives -1, which makes AddFile append.
        CPoint at(pt.x, pt.y);
        m_list->ScreenToClient(&at);
        m_list->AddDroppedPaths(paths, m_list->HitTest(at));
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }

private:
    ULONG m_refs;
    CTrackListCtrl* m_list;
    BOOL m_bFiles;
};

}  // namespace

IDropTarget* gfnNewTrackDropTarget(CTrackListCtrl* list) { return new TrackDropTarget(list); }
