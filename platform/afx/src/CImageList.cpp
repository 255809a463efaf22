/*
 * Wraps common controls image lists and the drag image functions built on them. Handles enter and
 * leave an object through Attach and Detach, which go through one handle map shared by the whole
 * class. The destructor destroys the list still attached, so code that wants to keep the handle
 * must call Detach first. Drag state belongs to the common controls library, not to an object,
 * which is why most drag methods are static.
 */
#include "afx/CImageList.h"

#include "afx/CWinApp.h"

#include "afx/CDC.h"
#include "afx/CGdiObject.h"
#include "afx/CWnd.h"
#include "AfxState.h"
#include "HandleMap.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {
afxui::HandleMap<CImageList, HIMAGELIST, &CImageList::m_hImageList>& Map() {
    // Being local, the map is built on first use, so it does not depend on the initialization
    // order of other globals.
    static afxui::HandleMap<CImageList, HIMAGELIST, &CImageList::m_hImageList> map(RUNTIME_CLASS(CImageList));
    return map;
}
// Lets callers leave out a bitmap, such as the mask in Add or Replace.
HBITMAP BitmapOf(CBitmap* p) { return p ? (HBITMAP)p->GetSafeHandle() : NULL; }
}  // namespace

CImageList::CImageList() : m_hImageList(NULL) {}

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    // The test comes first, so no second list is created while one is attached; call
    // DeleteImageList before creating again.
    return !m_hImageList && Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

// The image count follows from the bitmap width: a bitmap 64 pixels wide with cx 16 gives 4
// images.
BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    return !m_hImageList && Attach(ImageList_LoadImage(AfxFindResourceHandle(MAKEINTRESOURCE(nBitmapID), RT_BITMAP),
                                                       MAKEINTRESOURCE(nBitmapID), cx,
                                                       nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::Create(CImageList* pImageList) {
    // The duplicate is a separate list, so each wrapper destroys its own.
    return pImageList && !m_hImageList && Attach(ImageList_Duplicate(pImageList->m_hImageList));
}

BOOL CImageList::Attach(HIMAGELIST hImageList) { return Map().Attach(this, hImageList); }
HIMAGELIST CImageList::Detach() { return Map().Detach(this); }

BOOL CImageList::DeleteImageList() {
    // Detach runs before the destroy call, so the object no longer holds the handle when the list
    // goes away.
    HIMAGELIST h = Detach();
    return h ? ImageList_Destroy(h) : FALSE;
}

// For a list just created by the system. The caller owns the returned object, and deleting it
// destroys the list too.
CImageList* PASCAL CImageList::FromNewHandle(HIMAGELIST hImageList) {
    if (!hImageList) return nullptr;
    CImageList* list = new CImageList;
    list->Attach(hImageList);
    return list;
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList) { return Map().FromHandle(hImageList); }

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
}
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    return ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}
// Pixels of the crMask color become transparent; the system call also turns them black in the
// source bitmap.
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    return ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}
// Appends the icon's image; the list keeps a copy, so the caller still owns hIcon.
int CImageList::Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    return ImageList_Replace(m_hImageList, nImage, BitmapOf(pbmImage), BitmapOf(pbmMask));
}
int CImageList::Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
// An index of -1 removes all images.
BOOL CImageList::Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
// The icon is a new one, which the caller must release with DestroyIcon.
HICON CImageList::ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
// nOverlay counts from one, and is the number later given to INDEXTOOVERLAYMASK when drawing.
BOOL CImageList::SetOverlayImage(int nImage, int nOverlay) {
    return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay);
}
BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return pDC && ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

// Starts a drag; DragEnter then shows the image, DragMove follows the mouse, and DragLeave and
// EndDrag finish. One drag can run at a time.
BOOL CImageList::BeginDrag(int nImage, POINT ptHotSpot) {
    return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}
void PASCAL CImageList::EndDrag() { ImageList_EndDrag(); }
BOOL PASCAL CImageList::DragMove(POINT pt) { return ImageList_DragMove(pt.x, pt.y); }
BOOL CImageList::SetDragCursorImage(int nDrag, POINT ptHotSpot) {
    return ImageList_SetDragCursorImage(m_hImageList, nDrag, ptHotSpot.x, ptHotSpot.y);
}
// Hides or shows the drag image without unlocking the window, so that the window can be repainted
// during a drag.
BOOL PASCAL CImageList::DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }
// The point is relative to the window's upper left corner, not its client area. With a null window
// it is in screen coordinates.
BOOL PASCAL CImageList::DragEnter(CWnd* pWndLock, POINT point) {
    return ImageList_DragEnter(pWndLock ? pWndLock->m_hWnd : NULL, point.x, point.y);
}
BOOL PASCAL CImageList::DragLeave(CWnd* pWndLock) { return ImageList_DragLeave(pWndLock ? pWndLock->m_hWnd : NULL); }
