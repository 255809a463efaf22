/*
 * Serves a caller's requests about one menu page from the MenuState behind m_pState, which holds
 * the layout, the answers and the finished pictures. Choosing a page lays its buttons out, and the
 * button queries then read that stored layout. The image getters read the template, lay out, ask
 * the callback and draw as far as needed. They hand out pointers into the state's own vectors, so
 * a later drawing replaces what an earlier pointer showed. Changes that affect the picture clear
 * the drawn flag.
 */
#include <MenuRender.h>

#include "MenuState.h"
#include "PictureFiles.h"

namespace {

// 0xRRGGBB to a COLORREF, which has red in its lowest byte: 0xFF8000 gives RGB(255, 128, 0),
// stored as 0x000080FF.
COLORREF ToColorRef(uint32_t rgb) { return RGB(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255); }

// nullptr without a template or for a number outside the layout. The pointer goes into m->buttons,
// so it must not be kept across a layOut().
const menurender::PageButton* ButtonOf(MenuState* m, int button) {
    if (!m->tpl || button < 0 || button >= (int)m->buttons.size()) return nullptr;
    return &m->buttons[(size_t)button];
}

}  // namespace

BOOL CMenuRender::fnSetMenuPage(int page, int layout, int back) {
    MenuState* m = m_pState;
    if (!m->ready()) return FALSE;
    if (page < 0 || page >= m->pages())
        return m->fail("menu " + std::to_string(m->menu) + " has no page " + std::to_string(page));
    // Back is compared as a bool, so going from 1 to 2 is no change; an empty button list counts
    // as one.
    bool changed = page != m->page || (back != 0) != m->back || m->buttons.empty();
    m->page = page;
    m->back = back != 0;
    // layOut() throws away the callback's answers as well, so the same page set again with layout
    // 0 keeps both them and the drawing.
    if (layout || changed) m->layOut();
    return TRUE;
}

void CMenuRender::fnSetShowSceneNum(int show, void*) {
    m_pState->showNumbers = show != 0;
    m_pState->drawn = false;
}

// Types 1 to 3 pick highlight[0] to highlight[2]; either output may be null.
BOOL CMenuRender::fnGetHLColor(int type, MENU_HLCOLOR* selected, MENU_HLCOLOR* activated) {
    MenuState* m = m_pState;
    if (type < 1 || type > 3 || !m->ready()) return FALSE;
    const menurender::QfoHighlight& h = m->tpl->highlight[type - 1];
    if (selected) *selected = MENU_HLCOLOR{ToColorRef(h.selected), (DWORD)h.selectedContrast};
    if (activated) *activated = MENU_HLCOLOR{ToColorRef(h.activated), (DWORD)h.activatedContrast};
    return TRUE;
}

BOOL CMenuRender::fnSetBackgroundImageBuffer(int, const BITMAPINFOHEADER* buffer, BITMAPINFOHEADER** image) {
    MenuState* m = m_pState;
    if (buffer) {
        // Converted before the state is touched: a picture that is refused leaves the former
        // background in use.
        menudraw::Picture p = menudraw::FromDib(buffer);
        if (p.empty()) return m->fail("the background handed in is no 8, 24 or 32-bit picture");
        m->bgBuffer = std::move(p);
    } else {
        m->bgBuffer = menudraw::Picture();
    }
    m->drawn = false;
    if (!image) return TRUE;
    // Asks nothing, so the page is drawn with the answers already held.
    return fnGetMenuImage(image, 0);
}

BOOL CMenuRender::fnGetMenuImage(BITMAPINFOHEADER** image, int ask) {
    MenuState* m = m_pState;
    if (image) *image = nullptr;
    if (!m->ready()) return FALSE;
    // contents runs parallel to buttons, and ask() indexes it by button number.
    if (m->buttons.empty() || m->contents.size() != m->buttons.size()) m->layOut();
    if (ask) m->ask();
    if (!m->draw()) return FALSE;
    if (image) *image = reinterpret_cast<BITMAPINFOHEADER*>(m->pageDib.data());
    return TRUE;
}

BOOL CMenuRender::fnGetHighlightImage(BITMAPINFOHEADER** image) {
    MenuState* m = m_pState;
    if (image) *image = nullptr;
    // Page and highlight come out of one drawing, so an existing one is reused; otherwise the
    // callback is asked first.
    if (!m->drawn && !fnGetMenuImage(nullptr, 1)) return FALSE;
    if (image) *image = reinterpret_cast<BITMAPINFOHEADER*>(m->highlightDib.data());
    return TRUE;
}

BOOL CMenuRender::fnGetBGMusic(int page, CString& path, int) {
    path.Empty();
    if (!m_pState->ready() || page < 0) return FALSE;
    path = m_pState->musicFile(page).c_str();
    return !path.IsEmpty();
}

BOOL CMenuRender::fnGetBGImage(int page, CString& path, int reserved) { return fnGetBGImage(page, path, nullptr, reserved); }

BOOL CMenuRender::fnGetBGImage(int page, CString& path, int* video, int) {
    path.Empty();
    if (video) *video = 0;
    if (!m_pState->ready() || page < 0) return FALSE;
    std::string file = m_pState->backgroundFile(page);
    path = file.c_str();
    // The empty name is tested first because IsVideoFile takes a name without an extension for a
    // video.
    if (video) *video = !file.empty() && menurender::IsVideoFile(file) ? 1 : 0;
    return !file.empty();
}

CString CMenuRender::fnGetTemplateFileName() { return CString(m_pState->templatePath.c_str()); }

int CMenuRender::fnGetBtnNumber() { return m_pState->tpl ? (int)m_pState->buttons.size() : 0; }

int CMenuRender::fnQueryBtnType(int button, void*) {
    const menurender::PageButton* b = ButtonOf(m_pState, button);
    return b ? b->type : 0;
}

BOOL CMenuRender::fnGetBtnRange(int button, RECT* rect) {
    const menurender::PageButton* b = ButtonOf(m_pState, button);
    if (!b) return FALSE;
    if (rect) *rect = b->rect;
    return TRUE;
}

// As with the other three directions, -1 means either no such button or no neighbour on that side.
int CMenuRender::fnGetUpperBtn(int button) {
    const menurender::PageButton* b = ButtonOf(m_pState, button);
    return b ? b->up : -1;
}

int CMenuRender::fnGetLowerBtn(int button) {
    const menurender::PageButton* b = ButtonOf(m_pState, button);
    return b ? b->down : -1;
}

int CMenuRender::fnGetLeftBtn(int button) {
    const menurender::PageButton* b = ButtonOf(m_pState, button);
    return b ? b->left : -1;
}

int CMenuRender::fnGetRightBtn(int button) {
    const menurender::PageButton* b = ButtonOf(m_pState, button);
    return b ? b->right : -1;
}

int CMenuRender::fnGetBtnItem(int button) {
    const menurender::PageButton* b = ButtonOf(m_pState, button);
    return b ? b->item : -1;
}

SIZE CMenuRender::fnGetPageSize() { return m_pState->pageSize(); }

CString CMenuRender::fnGetLastError() { return CString(m_pState->error.c_str()); }
