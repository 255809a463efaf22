// Device context wrappers.

#include "afx/CDC.h"
#include "afx/CWnd.h"
#include "afx/AfxTempMap.h"
#include "afx/CException.h"

// Wraps device context handles and ties their release to object lifetime. Attach and Detach change
// the drawing handle m_hDC and the query handle m_hAttribDC together. The base destructor frees
// what it still holds with DeleteDC, which suits created contexts; the paint, client and window
// classes acquire theirs in the constructor, give it back with the matching call and detach it, so
// the base destructor finds nothing to delete. Selecting an object returns the previous one, which
// the caller should select back before its own object is destroyed.
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
    if (m_hDC != nullptr) ::DeleteDC(Detach());
}

// The wrapper is a temporary one, so do not store the pointer. The helper is given only the m_hDC
// member, so m_hAttribDC is filled in here.
CDC* PASCAL CDC::FromHandle(HDC hDC) {
    CDC* pDC = AfxTempObjectFromHandle<CDC, HDC>(hDC, &CDC::m_hDC, RUNTIME_CLASS(CDC));
    if (pDC != nullptr) pDC->m_hAttribDC = hDC;
    return pDC;
}

// Refusing null lets the create functions return this result directly. A handle already held is
// overwritten, not freed, so the object should be empty.
BOOL CDC::Attach(HDC hDC) {
    if (hDC == nullptr) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

// Ownership passes to the caller, and the destructor then has nothing to delete.
HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

// A null source handle gives a memory DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC->GetSafeHdc())); }

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
    return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODE*)lpInitData));
}

BOOL CDC::DeleteDC() {
    if (m_hDC == nullptr) return FALSE;
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

// The cast holds because GDI replaces an object with one of the same kind, so selecting a pen
// returns a pen.
CPen* CDC::SelectObject(CPen* pPen) { return (CPen*)CGdiObject::FromHandle(::SelectObject(m_hDC, pPen->GetSafeHandle())); }
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return (CBrush*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBrush->GetSafeHandle()));
}
CFont* CDC::SelectObject(CFont* pFont) {
    return (CFont*)CGdiObject::FromHandle(::SelectObject(m_hDC, pFont->GetSafeHandle()));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return (CBitmap*)CGdiObject::FromHandle(::SelectObject(m_hDC, pBitmap->GetSafeHandle()));
}
// For a region GDI returns a code for its shape, not the previous object, so there is nothing to
// select back.
int CDC::SelectObject(CRgn* pRgn) { return (int)(INT_PTR)::SelectObject(m_hDC, pRgn->GetSafeHandle()); }
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->GetSafeHandle()));
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}
CFont* CDC::GetCurrentFont() const { return (CFont*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CPen* CDC::GetCurrentPen() const { return (CPen*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return (CBrush*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CBitmap* CDC::GetCurrentBitmap() const {
    return (CBitmap*)CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

// Returns the previous origin for restoring later, or (0, 0) if the call fails.
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT pt = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &pt);
    return pt;
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT pt = {0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &pt);
    return pt;
}
CPoint CDC::GetViewportOrg() const {
    POINT pt = {0, 0};
    ::GetViewportOrgEx(m_hDC, &pt);
    return pt;
}

CPoint CDC::MoveTo(int x, int y) {
    POINT pt = {0, 0};
    ::MoveToEx(m_hDC, x, y, &pt);
    return pt;
}

// Drawing no text with ETO_OPAQUE fills the rectangle with the background colour, so no brush is
// needed. The old colour is put back afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    COLORREF old = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT r = {x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // The negative width makes the strip reach back inside the rectangle: with x = 0 and cx = 10
    // it runs from 10 to 9 and covers column 9. The top and left strips stop one short, so the
    // shared corners take the bottom-right colour.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    SIZE size = {0, 0};
    ::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, lpszString, nCount, &size);
    return size;
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
    // If this throws, the destructor does not run, so EndPaint is not called for a failed
    // BeginPaint.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already released the handle, so it must be gone before the base destructor
    // would call DeleteDC on it.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
    if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}

// Detach supplies the handle and clears it in one step, since a DC from GetDC must be released,
// not deleted.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

// Covers the whole window including its frame and caption, with the origin at the window's corner,
// unlike CClientDC.
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
    if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
