#pragma once
// Image lists.  An object owns the list it created or attached and
// destroys it with itself; Detach hands the list back without destroying
// it (as for the shell's system image list).

#include "afx/CObject.h"

class CBitmap;
class CDC;
class CWnd;

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList();
    ~CImageList() override;

    HIMAGELIST m_hImageList;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // From a bitmap resource of the resource module, cx wide per image.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // A copy of another list.
    BOOL Create(CImageList* pImageList);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    // The object owning the handle, or a temporary wrapper (freed at the
    // thread's next idle time) when none does.  NULL for NULL.
    static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
    // A new object (the caller deletes it) owning a list just made, as
    // drag images are; NULL for NULL.
    static CImageList* PASCAL FromNewHandle(HIMAGELIST hImageList);

    int GetImageCount() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    int Replace(int nImage, HICON hIcon);
    BOOL Remove(int nImage);
    HICON ExtractIcon(int nImage);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL SetOverlayImage(int nImage, int nOverlay);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    // Dragging (the list being dragged is global to the process).
    BOOL BeginDrag(int nImage, POINT ptHotSpot);
    static void PASCAL EndDrag();
    static BOOL PASCAL DragMove(POINT pt);
    BOOL SetDragCursorImage(int nDrag, POINT ptHotSpot);
    static BOOL PASCAL DragShowNolock(BOOL bShow);
    static BOOL PASCAL DragEnter(CWnd* pWndLock, POINT point);
    static BOOL PASCAL DragLeave(CWnd* pWndLock);
};
