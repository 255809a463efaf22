/*
 * Keeps one state per menu and answers the disc model's calls by menu index. SetTemplate fills a
 * state with template, kind, item count and title; calls that need the template's contents go
 * through loaded(), the others through at(), and both give null when they have nothing to offer.
 * Pictures come from the CMenuRender inside the state: a page is selected first, then drawn, and
 * DrawPage does both. Changes that affect the picture clear the state's drawn flag.
 */
#include <MenuRender.h>

#include <algorithm>
#include <vector>

#include "MenuState.h"
#include "PictureFiles.h"

namespace {

// A COLORREF has red in its low byte, the template's colours have it in the high one: COLORREF
// 0x000080FF is 0xFF8000 here. ToColorRef is the way back.
uint32_t FromColorRef(COLORREF c) { return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c); }
COLORREF ToColorRef(uint32_t rgb) { return RGB(rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255); }

MENU_TEXTSTYLE ToTextStyle(const menurender::QfoStyle& q) {
    MENU_TEXTSTYLE s = {};
    // Only the first face of the comma-separated list is handed out: "Arial, Tahoma" gives
    // "Arial". Without a comma the whole text is taken, and lstrcpynA cuts it to fit szFace with
    // its terminator.
    std::string face = q.faces.substr(0, q.faces.find(','));
    face.erase(0, face.find_first_not_of(' '));
    lstrcpynA(s.szFace, face.c_str(), LF_FACESIZE);
    s.color = ToColorRef(q.colour);
    s.dwStyle = (q.bold ? MENU_TEXT_BOLD : 0) | (q.italic ? MENU_TEXT_ITALIC : 0) | (q.underline ? MENU_TEXT_UNDERLINE : 0);
    s.dwSize = (DWORD)q.size;
    s.dwAlign = (DWORD)q.align;
    return s;
}

// The folder of this library.
std::string LibraryFolder() {
    HMODULE self = nullptr;
    // Looking the module up by the address of this function finds the library's own folder and not
    // the program's. The reference count is left unchanged, so there is no handle to free.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&LibraryFolder), &self);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, MAX_PATH);
    std::string p = path;
    size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// The ".qfo" files of a folder, by name.
std::vector<std::string> TemplatesIn(const std::string& folder) {
    std::vector<std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*.qfo").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + "\\" + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    // FindNextFile's order depends on the file system; sorting keeps the choice of a folder's
    // first template the same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

CMenuMgr::CMenuMgr(int callbacks) : m_pImpl(new Impl()) {
    m_pImpl->numbering = callbacks == MENUMGR_CALLBACKS_SIX ? MENUMGR_CALLBACKS_SIX : MENUMGR_CALLBACKS_EIGHT;
    SetTemplateNumber(1);
}

CMenuMgr::~CMenuMgr() { delete m_pImpl; }

int CMenuMgr::GetCallbackNumbering() const { return m_pImpl->numbering; }

void CMenuMgr::SetCallback(PFN_MENUMGR_CALLBACK callback, void* context) {
    m_pImpl->callback = callback;
    m_pImpl->context = context;
}

void CMenuMgr::SetTemplateNumber(int menus) {
    // At least one menu remains, so the main menu always has a state. Growing keeps the existing
    // states and gives each new one its index; shrinking drops those past the end, along with the
    // renderers inside them.
    menus = std::clamp(menus, 1, 100);
    while ((int)m_pImpl->menus.size() < menus)
        m_pImpl->menus.emplace_back(new MenuState(m_pImpl, (int)m_pImpl->menus.size()));
    m_pImpl->menus.resize((size_t)menus);
}

int CMenuMgr::GetTemplateNumber() { return (int)m_pImpl->menus.size(); }

BOOL CMenuMgr::IsTemplateInitialized(int menu) {
    MenuState* m = m_pImpl->at(menu);
    return m && !m->templatePath.empty();
}

CString CMenuMgr::GetDefaultTemplate(int menu) {
    if (!m_pImpl->at(menu)) return CString();
    const bool chapter = menu > 0;
    // Reads the templates in name order until one loads, suits the menu (chapter or main) and is
    // not a motion template; files that cannot be read are passed over.
    for (const std::string& file : TemplatesIn(LibraryFolder() + "\\Templates")) {
        menurender::QfoTemplate t;
        std::string why;
        if (menurender::LoadQfo(file, &t, &why) && t.chapterMenu == chapter && !t.motion) return CString(file.c_str());
    }
    return CString();
}

// All checks and the reading come before the state is touched, so after FALSE the menu still has
// its former template.
BOOL CMenuMgr::SetTemplate(int menu, LPCSTR path, int kind, int count, LPCSTR titleText, int load) {
    MenuState* m = m_pImpl->at(menu);
    if (!m) return FALSE;
    if (!path || !*path) return (m_pImpl->error = "no template file was given"), FALSE;
    if (kind < MENU_KIND_DVD_NTSC || kind > MENU_KIND_SVCD_PAL)
        return (m_pImpl->error = "menu kind " + std::to_string(kind) + " is none of 1 to 6"), FALSE;
    std::string file = path;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::vector<std::string> files = TemplatesIn(file);
        if (files.empty()) return (m_pImpl->error = file + ": the folder holds no template"), FALSE;
        file = files.front();
    }
    std::unique_ptr<menurender::QfoTemplate> t;
    if (load) {
        t.reset(new menurender::QfoTemplate());
        std::string why;
        if (!menurender::LoadQfo(file, t.get(), &why)) return (m_pImpl->error = why), FALSE;
    } else if (attributes == INVALID_FILE_ATTRIBUTES) {
        return (m_pImpl->error = file + ": the template cannot be found"), FALSE;
    }
    m->templatePath = file;
    m->tpl = std::move(t);
    m->kind = kind;
    m->items = std::max(0, count);
    m->title = titleText ? titleText : "";
    // What was worked out from the former template is dropped, so the next drawing starts afresh
    // on page 0. Page music, page images and a title style set by the caller are not cleared and
    // carry over.
    m->bgFile.clear();
    m->buttons.clear();
    m->contents.clear();
    m->drawn = false;
    m->page = 0;
    return TRUE;
}

CString CMenuMgr::GetTemplate(int menu) {
    MenuState* m = m_pImpl->at(menu);
    return m ? CString(m->templatePath.c_str()) : CString();
}

int CMenuMgr::GetMenuKind(int menu) {
    MenuState* m = m_pImpl->at(menu);
    return m && !m->templatePath.empty() ? m->kind : 0;
}

BOOL CMenuMgr::DrawPage(int menu, int page, BITMAPINFOHEADER** image) {
    if (image != nullptr) *image = nullptr;
    BITMAPINFOHEADER* drawn = nullptr;
    // The page must be selected before it is drawn, and the || stops at the first failure, leaving
    // *image null. Only the main menu's first page gets no way back.
    if (!SetMenuPage(menu, page, 0, menu == 0 && page == 0 ? 0 : 1) || !GetMenuImage(menu, &drawn, 1) || drawn == nullptr)
        return FALSE;
    if (image != nullptr) *image = drawn;
    return TRUE;
}

BOOL CMenuMgr::KeepTemplate(int menu, LPCSTR path, int kind, int count, LPCSTR titleText) {
    // The comparison is with the file recorded by SetTemplate. A folder path therefore never
    // matches and sets the template anew, and when all matches titleText is not used.
    if (GetTemplate(menu) != path || GetMenuKind(menu) != kind || !IsTemplateInitialized(menu))
        return SetTemplate(menu, path, kind, count, titleText, 1);
    // An unchanged count skips SetSceneCount, which would discard the button layout and the drawn
    // page.
    return GetSceneCount(menu) == count || SetSceneCount(menu, count);
}

CString CMenuMgr::GetChapterTemplateOf(LPCSTR mainTemplate) {
    const CString main(mainTemplate ? mainTemplate : "");
    if (main.IsEmpty()) return main;
    const int dot = main.ReverseFind('.');
    // "Blue.qfo" looks for "Blue Chapters.qfo" in the same folder.
    const CString partner = (dot > 0 ? main.Left(dot) : main) + " Chapters.qfo";
    return ::GetFileAttributesA(partner) != INVALID_FILE_ATTRIBUTES ? partner : main;
}

BOOL CMenuMgr::SetSceneCount(int menu, int count) {
    MenuState* m = m_pImpl->at(menu);
    if (!m) return FALSE;
    m->items = std::max(0, count);
    // The button layout depends on the number of items, so it must be made again.
    m->buttons.clear();
    m->drawn = false;
    return TRUE;
}

int CMenuMgr::GetSceneCount(int menu) {
    MenuState* m = m_pImpl->at(menu);
    return m ? m->items : 0;
}

BOOL CMenuMgr::GetTitleText(int menu, CString& text, int* maxLength, MENU_TEXTSTYLE* style) {
    MenuState* m = m_pImpl->at(menu);
    if (!m) return FALSE;
    text = m->title.c_str();
    if (maxLength) *maxLength = m->titleMax;
    if (style) {
        // The template is needed only when the caller has set no style of its own. On FALSE here
        // the text and length have already been filled in.
        if (!m->titleStyleSet && !m_pImpl->loaded(menu)) return FALSE;
        *style = ToTextStyle(m->titleStyleSet ? m->titleStyle : m->tpl->title);
    }
    return TRUE;
}

BOOL CMenuMgr::SetTitleText(int menu, LPCSTR text, int maxLength, const MENU_TEXTSTYLE* style) {
    MenuState* m = m_pImpl->at(menu);
    if (!m) return FALSE;
    // The new limit is set before the text is cut to it and stays for later calls; 0 or less keeps
    // the present one. Lengths count bytes.
    if (maxLength > 0) m->titleMax = std::min(maxLength, 255);
    std::string t = text ? text : "";
    if ((int)t.size() > m->titleMax) t.resize((size_t)m->titleMax);
    m->title = t;
    if (style) {
        if (!m_pImpl->loaded(menu)) return FALSE;
        // Starts from the template's style, not from one set earlier: size 0 or an empty face goes
        // back to the template's value.
        menurender::QfoStyle q = m->tpl->title;
        // The new face goes to the front, where ToTextStyle reads it back, with the template's
        // faces kept behind it. strnlen copes with a name that fills szFace without a terminator.
        if (style->szFace[0]) q.faces = std::string(style->szFace, strnlen(style->szFace, LF_FACESIZE)) + ", " + q.faces;
        q.colour = FromColorRef(style->color);
        q.bold = (style->dwStyle & MENU_TEXT_BOLD) != 0;
        q.italic = (style->dwStyle & MENU_TEXT_ITALIC) != 0;
        q.underline = (style->dwStyle & MENU_TEXT_UNDERLINE) != 0;
        // A size of 200 becomes 160 and one of 3 becomes 6.
        if (style->dwSize) q.size = std::clamp<int>((int)style->dwSize, 6, 160);
        if (style->dwAlign <= 2) q.align = (int)style->dwAlign;
        m->titleStyle = q;
        m->titleStyleSet = true;
    }
    m->drawn = false;
    return TRUE;
}

COLORREF CMenuMgr::GetSceneTextColor(int menu, int) {
    MenuState* m = m_pImpl->loaded(menu);
    return m ? ToColorRef(m->tpl->label.colour) : 0;
}

BOOL CMenuMgr::GetSceneTextFontInfo(int menu, int, CString& face, DWORD& style, DWORD& size) {
    MenuState* m = m_pImpl->loaded(menu);
    if (!m) return FALSE;
    MENU_TEXTSTYLE s = ToTextStyle(m->tpl->label);
    face = s.szFace;
    style = s.dwStyle;
    size = s.dwSize;
    return TRUE;
}

DWORD CMenuMgr::GetSceneTextAlign(int menu, int) {
    MenuState* m = m_pImpl->loaded(menu);
    return m ? (DWORD)m->tpl->label.align : 0;
}

int CMenuMgr::GetMenuNumber(int menu) {
    MenuState* m = m_pImpl->loaded(menu);
    return m ? m->pages() : 0;
}

int CMenuMgr::GetSceneBtnNumber(int menu) {
    MenuState* m = m_pImpl->loaded(menu);
    return m ? m->tpl->sceneButtons() : 0;
}

int CMenuMgr::GetBtnNumberPerPage(int menu) { return GetSceneBtnNumber(menu); }

BOOL CMenuMgr::IsMotionTemplate(int menu) {
    MenuState* m = m_pImpl->loaded(menu);
    return m && m->tpl->motion;
}

DWORD CMenuMgr::GetMotionLength(int menu) {
    MenuState* m = m_pImpl->loaded(menu);
    return m ? (DWORD)m->tpl->length : 0;
}

CMenuRender* CMenuMgr::GetMenuRenderPtr(int menu) {
    MenuState* m = m_pImpl->loaded(menu);
    // The renderer is part of the menu's state, so the pointer is good only as long as
    // SetTemplateNumber keeps that menu.
    return m ? &m->render : nullptr;
}

BOOL CMenuMgr::GetMenuRenderPtr(int menu, CMenuRender** render) {
    CMenuRender* r = GetMenuRenderPtr(menu);
    if (render) *render = r;
    return r != nullptr;
}

BOOL CMenuMgr::GetBGMusic(int menu, int page, CString& path, int) {
    path.Empty();
    MenuState* m = m_pImpl->loaded(menu);
    if (!m || page < 0) return FALSE;
    path = m->musicFile(page).c_str();
    return !path.IsEmpty();
}

BOOL CMenuMgr::GetBGImage(int menu, int page, CString& path, int reserved) {
    return GetBGImage(menu, page, path, nullptr, reserved);
}

BOOL CMenuMgr::GetBGImage(int menu, int page, CString& path, int* video, int) {
    path.Empty();
    if (video) *video = 0;
    MenuState* m = m_pImpl->loaded(menu);
    if (!m || page < 0) return FALSE;
    std::string file = m->backgroundFile(page);
    path = file.c_str();
    if (video) *video = !file.empty() && menurender::IsVideoFile(file) ? 1 : 0;
    return !file.empty();
}

BOOL CMenuMgr::SetBGMusic(int menu, int page, LPCSTR path) {
    MenuState* m = m_pImpl->at(menu);
    if (!m || page < 0) return FALSE;
    if (path && *path)
        m->pageMusic[page] = path;
    else
        m->pageMusic.erase(page);
    // The drawn flag stays as it is, since music does not show in the page picture; SetBGImage has
    // to clear it.
    return TRUE;
}

BOOL CMenuMgr::SetBGImage(int menu, int page, LPCSTR path) {
    MenuState* m = m_pImpl->at(menu);
    if (!m || page < 0) return FALSE;
    if (path && *path)
        m->pageImage[page] = path;
    else
        m->pageImage.erase(page);
    m->drawn = false;
    return TRUE;
}

BOOL CMenuMgr::ResetBGImage(int menu, int page, BITMAPINFOHEADER** image) {
    MenuState* m = m_pImpl->at(menu);
    if (!m || page < 0) return FALSE;
    m->pageImage.erase(page);
    // The picture handed in belongs to the whole menu, so resetting one page drops it for the
    // others as well.
    m->bgBuffer = menudraw::Picture();
    m->drawn = false;
    if (!image) return TRUE;
    // The last argument is 0 only for page 0 of menu 0, the same rule as in DrawPage.
    if (!SetMenuPage(menu, page, 0, page || menu)) return FALSE;
    return GetMenuImage(menu, image, 1);
}

BOOL CMenuMgr::SetMenuPage(int menu, int page, int, int back) {
    CMenuRender* r = GetMenuRenderPtr(menu);
    return r && r->fnSetMenuPage(page, 1, back);
}

BOOL CMenuMgr::GetMenuImage(int menu, BITMAPINFOHEADER** image, int ask) {
    CMenuRender* r = GetMenuRenderPtr(menu);
    if (!r) return FALSE;
    if (r->fnGetMenuImage(image, ask)) return TRUE;
    // The renderer leaves its error text in the menu's state; it is copied here so that
    // GetLastError can give it. The index is valid because a renderer was found for it.
    m_pImpl->error = m_pImpl->menus[(size_t)menu]->error;
    return FALSE;
}

CString CMenuMgr::GetLastError() { return CString(m_pImpl->error.c_str()); }
