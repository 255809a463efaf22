/*
 * Receives OLE drags over a window and passes them to overridable handlers. Register gives the
 * system an inner COM object, which calls the handlers with the window, the data and a point in
 * client coordinates, and limits their answers to the effects the source allows. The default
 * handlers refuse, so a derived class must override them to take a drop.
 */
#include "afx/COleDropTarget.h"

#include "afx/CWnd.h"

class COleDropTarget::XDropTarget : public IDropTarget {
public:
    explicit XDropTarget(COleDropTarget* owner) : m_owner(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IDropTarget) {
            *ppv = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives as long as its COleDropTarget, which revokes it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        // Attached without automatic release; the reference taken by hand and kept in m_held holds
        // the provider until Forget.
        m_data.Attach(data, FALSE);
        if (data) data->AddRef();
        m_held = data;
        *effect = m_owner->OnDragEnter(m_owner->m_pWnd, &m_data, keys, Client(pt)) & *effect;
        return S_OK;
    }
    // The effect brings in what the source allows and takes out the choice: a handler that answers
    // copy or move (3) to a source allowing only copy (1) yields 3 & 1 = 1.
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL pt, DWORD* effect) override {
        *effect = m_owner->OnDragOver(m_owner->m_pWnd, &m_data, keys, Client(pt)) & *effect;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        m_owner->OnDragLeave(m_owner->m_pWnd);
        Forget();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override {
        COleDataObject object;
        object.Attach(data, FALSE);
        const CPoint point = Client(pt);
        // The handler is asked once more with the final keys and point, so OnDrop gets an effect
        // that both it and the source accept at that place. If none is left, OnDragLeave ends the
        // drag instead.
        const DROPEFFECT wanted = m_owner->OnDragOver(m_owner->m_pWnd, &object, keys, point) & *effect;
        BOOL done = FALSE;
        if (wanted != DROPEFFECT_NONE) done = m_owner->OnDrop(m_owner->m_pWnd, &object, wanted, point);
        else m_owner->OnDragLeave(m_owner->m_pWnd);
        *effect = done ? wanted : DROPEFFECT_NONE;
        Forget();
        return S_OK;
    }
    // May be called with nothing held, as Revoke does. m_data only drops its pointer here; the
    // reference itself is given back through m_held.
    void Forget() {
        m_data.Release();
        if (m_held) m_held->Release();
        m_held = nullptr;
    }

private:
    CPoint Client(POINTL pt) const {
        POINT p = {pt.x, pt.y};
        if (m_owner->m_pWnd) ::ScreenToClient(m_owner->m_pWnd->GetSafeHwnd(), &p);
        return CPoint(p.x, p.y);
    }
    COleDropTarget* m_owner;
    COleDataObject m_data;
    IDataObject* m_held = nullptr;
};

COleDropTarget::COleDropTarget() : m_pTarget(new XDropTarget(this)), m_pWnd(nullptr) {}

COleDropTarget::~COleDropTarget() {
    Revoke();
    delete m_pTarget;
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
    if (!pWnd || !pWnd->GetSafeHwnd()) return FALSE;
    Revoke();
    if (FAILED(::RegisterDragDrop(pWnd->GetSafeHwnd(), m_pTarget))) return FALSE;
    m_pWnd = pWnd;
    return TRUE;
}

void COleDropTarget::Revoke() {
    if (m_pWnd && ::IsWindow(m_pWnd->GetSafeHwnd())) ::RevokeDragDrop(m_pWnd->GetSafeHwnd());
    m_pWnd = nullptr;
    m_pTarget->Forget();
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
