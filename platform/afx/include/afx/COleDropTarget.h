#pragma once
// Makes a window a target of OLE drag and drop; the virtual operations
// receive the dragged data as a COleDataObject.

#include "afx/COleDataObject.h"
#include "afx/CRect.h"

class CWnd;

class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();

    // Registers the window; FALSE when the system refuses.
    BOOL Register(CWnd* pWnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // Client coordinates of the window.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

private:
    class XDropTarget;
    friend class XDropTarget;
    XDropTarget* m_pTarget;
    CWnd* m_pWnd;
};
