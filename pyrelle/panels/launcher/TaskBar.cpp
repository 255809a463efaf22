/*
 * Draws a column of icon-and-caption items and turns mouse input into hover marks and requests to
 * select a task. The bar owns its item records, whose rectangles come from the layout and serve
 * both hit testing and painting. A click does not change the selection itself: it calls the owner,
 * which is expected to call back to mark the item. Flag changes repaint the item at once, and the
 * merged icon pictures are made on first paint and kept. Background, item size and items have to
 * be set before a layout gives useful positions.
 */
#include "TaskBar.h"

#include "TaskMgr.h"
#include "skinctl/CuFont.h"
#include "skinctl/SkinBitmap.h"

namespace {

const char kTaskBarClass[] = "CuTaskBar";
const COLORREF kCaptionColour = RGB(0xE8, 0xEE, 0xF5);
const COLORREF kSelectedCaptionColour = RGB(0xFF, 0xB7, 0x65);

void RepaintNow(HWND wnd, const RECT& rc) {
    // Without this test a null window would make InvalidateRect repaint every window on the
    // screen.
    if (!wnd) return;
    ::InvalidateRect(wnd, &rc, TRUE);
    ::UpdateWindow(wnd);
}

// The merged drawing of a background file with the item's icon, once.
void MakeDrawing(CuDrawDIB& drawing, const CString& background, const TASK_ITEM& item) {
    // Once made, a drawing is kept, so a background file changed later does not reach it. A merge
    // that failed is tried again at the next paint.
    if (drawing.fnHasImage()) return;
    HBITMAP merged = nullptr;
    if (gfnCreateMergedBitmapByFile(&merged, nullptr, background, item.strIconFile, item.strIconMaskFile, 10, 10, 0,
                                    0) &&
        merged) {
        drawing.fnSetDibBufFromDDB(merged);
        ::DeleteObject(merged);
    }
}

void FillNineCells(HDC dc, const RECT& rc, const CString& file) {
    if (file.IsEmpty()) return;
    if (HBITMAP image = gfnLoadBitmap((LPCTSTR) nullptr, file)) {
        gfnFillRectWith9CellsBitmap(dc, &rc, image, SRCCOPY);
        ::DeleteObject(image);
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(CuTaskBar, CuMouseHoverWnd)

BEGIN_MESSAGE_MAP(CuTaskBar, CuMouseHoverWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CuTaskBar::CuTaskBar()
    : m_nSelected(-1), m_nHover(-1), m_nItemWidth(0), m_nItemHeight(0), m_pOwner(nullptr), m_bCapturing(FALSE),
      m_nPressed(-1) {}

CuTaskBar::~CuTaskBar() {
    // The window goes first, while the items still exist for any message its destruction sends.
    // The array holds plain pointers, so the records are deleted by hand.
    if (m_hWnd) DestroyWindow();
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) delete Item((int)i);
    m_items.RemoveAll();
}

BOOL CuTaskBar::Create(CWnd* pParent, const RECT& rect, UINT nID) {
    // A class of the bar's own: its background is no brush, so the bar's
    // own erase is all there is, and no other window's class is touched.
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kTaskBarClass;
    // Registering the same class again counts as success, so a second bar can be created.
    if (!AfxRegisterClass(&wc)) return FALSE;
    const BOOL created = CWnd::Create(kTaskBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                      rect, pParent, nID);
    fnStartEvent();
    return created;
}

void CuTaskBar::SetBackground(LPCTSTR lpszFile) {
    m_strBackground = lpszFile ? lpszFile : "";
    // The old image is dropped even when the new name is empty, which leaves the bar without a
    // background.
    m_background.fnFree();
    if (!m_strBackground.IsEmpty()) m_background.fnSetDibBufFromDIB(nullptr, m_strBackground);
}

void CuTaskBar::SetItemBackgrounds(LPCTSTR lpszSelected, LPCTSTR lpszHover) {
    m_strSelectedBackground = lpszSelected ? lpszSelected : "";
    m_strHoverBackground = lpszHover ? lpszHover : "";
}

void CuTaskBar::SetItemSize(int width, int height) {
    m_nItemWidth = width;
    m_nItemHeight = height;
}

// The bar keeps its own copy on the heap, made field by field; flags, rectangles and drawings in
// the source are ignored. The new item has empty rectangles and cannot be hit until the next
// layout.
void CuTaskBar::AddItem(const TASK_ITEM& source) {
    TASK_ITEM* item = new TASK_ITEM;
    item->nTaskId = source.nTaskId;
    item->strCaption = source.strCaption;
    item->strIconFile = source.strIconFile;
    item->strIconMaskFile = source.strIconMaskFile;
    item->nIconWidth = item->nIconFrameHeight = 0;
    item->bSelected = item->bHover = FALSE;
    ::SetRectEmpty(&item->rcItem);
    ::SetRectEmpty(&item->rcText);
    m_items.Add(item);
    if (HBITMAP icon = gfnLoadBitmap((LPCTSTR) nullptr, item->strIconFile)) {
        SIZE size = {};
        if (gfnGetBitmapSize(icon, size)) {
            item->nIconWidth = size.cx;
            // The strip holds four frames, so an icon file 256 high gives frames of 64. If the
            // icon cannot be loaded, both sizes stay 0.
            item->nIconFrameHeight = size.cy / 4;
        }
        ::DeleteObject(icon);
    }
}

// The member pointer lets one method serve the selected and the hover flag. An index of -1,
// meaning no item, is ignored, so callers may pass the old index unchecked.
void CuTaskBar::SetItemState(int index, BOOL TASK_ITEM::*state, BOOL on) {
    if (index < 0 || index >= GetItemCount()) return;
    TASK_ITEM* item = Item(index);
    item->*state = on;
    RepaintNow(m_hWnd, item->rcItem);
}

void CuTaskBar::SelectItem(int index) {
    if (index == m_nSelected) return;
    SetItemState(m_nSelected, &TASK_ITEM::bSelected, FALSE);
    m_nSelected = index;
    if (index >= 0) SetItemState(index, &TASK_ITEM::bSelected, TRUE);
}

int CuTaskBar::HitTest(POINT pt) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (::PtInRect(&Item(i)->rcItem, pt)) return i;
    return -1;
}

// Centres the items across and stacks them with gaps of 10. In a bar 140 wide, items of 120 by 90
// start at x 10 and y 10, 110, 210 and so on. It has to run again after items are added or their
// size changes, and it does not repaint.
void CuTaskBar::Layout() {
    RECT client = {};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    const int x = (client.right - m_nItemWidth - client.left) / 2;
    for (int i = 0; i < GetItemCount(); ++i) {
        TASK_ITEM* item = Item(i);
        const int y = i * (m_nItemHeight + 10) + 10;
        ::SetRect(&item->rcItem, x, y, x + m_nItemWidth, y + m_nItemHeight);
        item->rcText = item->rcItem;
        ::InflateRect(&item->rcText, -2, -2);
        // The caption gets what is left below the icon frame, inside a margin of 2.
        item->rcText.top += item->nIconFrameHeight;
    }
}

void CuTaskBar::OnPointerOver() {
    const int index = HitTest(m_ptMouse);
    // The selected item takes no hover mark, so moving onto it clears the mark just as moving into
    // a gap does.
    if (index < 0 || index == m_nSelected) {
        if (m_nHover >= 0) {
            SetItemState(m_nHover, &TASK_ITEM::bHover, FALSE);
            m_nHover = -1;
        }
        return;
    }
    if (index == m_nHover) return;
    SetItemState(m_nHover, &TASK_ITEM::bHover, FALSE);
    m_nHover = index;
    SetItemState(index, &TASK_ITEM::bHover, TRUE);
}

void CuTaskBar::OnPointerLeave() {
    SetItemState(m_nHover, &TASK_ITEM::bHover, FALSE);
    m_nHover = -1;
}

void CuTaskBar::OnLButtonDown(UINT, CPoint point) {
    Default();
    // With the capture held, the button release arrives even when the pointer has left the bar.
    SetCapture();
    m_bCapturing = TRUE;
    m_nPressed = HitTest(point);
}

void CuTaskBar::OnLButtonUp(UINT, CPoint point) {
    Default();
    if (!m_bCapturing) return;
    const int index = HitTest(point);
    // Clear the press first: selecting a task repaints and may pump.
    const int pressed = m_nPressed;
    m_nPressed = -1;
    ::ReleaseCapture();
    m_bCapturing = FALSE;
    // A click counts only when press and release hit the same item. The current selection is left
    // alone, so its page is not asked for again.
    if (index != -1 && index == pressed && index != m_nSelected && m_pOwner)
        m_pOwner->SelectTask(&Item(index)->nTaskId, 0);
}

BOOL CuTaskBar::OnEraseBkgnd(CDC* pDC) {
    if (!m_strBackground.IsEmpty() && pDC) {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        m_background.fnDrawDibFillRectWith9Cells(pDC->GetSafeHdc(), &rc);
    }
    // TRUE tells Windows that the erasing is done; the window class has no brush to do it.
    return TRUE;
}

void CuTaskBar::PaintItem(HDC dc, TASK_ITEM& item) {
    // The normal drawing is made in every state, because its width also centres the selected and
    // hover drawings.
    MakeDrawing(item.normal, m_strBackground, item);
    const RECT& rc = item.rcItem;
    const int width = rc.right - rc.left;
    if (item.bSelected || item.bHover) {
        // Selected wins over hover when both flags are set.
        const CString& file = item.bSelected ? m_strSelectedBackground : m_strHoverBackground;
        CuDrawDIB& drawing = item.bSelected ? item.selected : item.hover;
        FillNineCells(dc, rc, file);
        MakeDrawing(drawing, file, item);
        // Selected uses the first frame of the strip and hover the fourth: with frames 64 high the
        // offset is 192.
        drawing.fnDrawDib(dc, rc.left + (width - item.normal.fnGetWidth()) / 2, rc.top + 1, item.nIconWidth,
                          item.nIconFrameHeight, 0, item.bSelected ? 0 : 3 * item.nIconFrameHeight);
    } else if (item.normal.fnHasImage()) {
        item.normal.fnDrawDib(dc, rc.left + (width - item.nIconWidth) / 2, rc.top + 1, item.nIconWidth,
                              item.nIconFrameHeight, 0, 0);
    }
    ::SetTextColor(dc, item.bSelected ? kSelectedCaptionColour : kCaptionColour);
    RECT text = item.rcText;
    ::DrawTextA(dc, item.strCaption, -1, &text, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
}

void CuTaskBar::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    // The font is made for this paint alone and must be selected out of the device context before
    // it is deleted.
    HFONT font = CuFont::fnCreateFont(0, 0, 0, 1, nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < GetItemCount(); ++i) PaintItem(dc, *Item(i));
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::EndPaint(m_hWnd, &ps);
}

void CuTaskBar::OnWindowPosChanged(WINDOWPOS*) {
    // The default handling runs first; the layout then reads the new client area, so the items
    // stay centred after a resize.
    Default();
    Layout();
}
