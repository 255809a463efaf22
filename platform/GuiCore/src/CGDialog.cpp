// The skinned dialog base: a template of a resource library made into a
// modeless child page, its background image and tool tips.

#include "GuiCore/GuiCore.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <vector>

// GDI+'s flat interface of the tool chain, for the background image.
#include <gdiplus.h>

namespace {

// The template copied so that its style can follow the style argument.
std::vector<BYTE> LoadTemplate(HINSTANCE hResource, UINT nID) {
    // An empty vector stands for every failure: no such template, a failed load, or data too short
    // for a template header.
    std::vector<BYTE> copy;
    if (!hResource) hResource = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_DIALOG);
    HRSRC info = ::FindResourceA(hResource, MAKEINTRESOURCE(nID), RT_DIALOG);
    if (!info) return copy;
    HGLOBAL loaded = ::LoadResource(hResource, info);
    const BYTE* bytes = loaded ? (const BYTE*)::LockResource(loaded) : nullptr;
    const DWORD size = ::SizeofResource(hResource, info);
    // The resource itself is mapped read-only, so fnCreate can change the style only in a copy.
    // The size check also makes sure that TemplateStyle can read the first words.
    if (bytes && size >= sizeof(DLGTEMPLATE)) copy.assign(bytes, bytes + size);
    return copy;
}

// The style field of a template (DLGTEMPLATEEX keeps it after the help id
// and extended style).
DWORD* TemplateStyle(std::vector<BYTE>& tmpl) {
    const WORD* words = (const WORD*)tmpl.data();
    // An extended template opens with the words 1 and 0xFFFF. Then come the help id and the
    // extended style, 4 bytes each, which puts the style at 2 + 2 + 4 + 4 = 12; a plain template
    // starts with it.
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    if (extended && tmpl.size() < 16) return nullptr;
    return (DWORD*)(tmpl.data() + (extended ? 12 : 0));
}

// The image file as a bitmap (GDI+ reads PNG, JPEG, BMP, GIF); NULL when it
// cannot be read.
HBITMAP LoadImageFile(const CString& path) {
    using namespace Gdiplus;
    using namespace Gdiplus::DllExports;
    // GDI+ runs only for the length of this call. The result is a plain GDI bitmap, which outlives
    // the shutdown and which the caller must delete.
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    if (GdiplusStartup(&token, &input, nullptr) != Ok) return nullptr;
    HBITMAP bitmap = nullptr;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    std::vector<WCHAR> wide(n > 0 ? n : 1);
    ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), n);
    GpBitmap* image = nullptr;
    if (GdipCreateBitmapFromFile(wide.data(), &image) == Ok && image) {
        // The last argument is opaque white, the ground put behind transparent parts of the image,
        // as the dialog later copies the bitmap without alpha.
        GdipCreateHBITMAPFromBitmap(image, &bitmap, 0xFFFFFFFF);
        GdipDisposeImage(image);
    }
    GdiplusShutdown(token);
    return bitmap;
}

// The folder of the running program's executable, not of the library this code is built into,
// because the module handle is NULL.
CString ProgramFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    ::PathRemoveFileSpecA(path);
    return path;
}

}  // namespace

CGDialog::CGDialog(UINT nIDTemplate, CWnd* pParent, int nStyle)
    : CDialog(nIDTemplate, pParent), m_nStyle(nStyle), m_nIDTemplate(nIDTemplate), m_hResource(nullptr),
      m_hBackground(nullptr), m_hBackgroundBrush(nullptr), m_pToolTip(nullptr) {}

CGDialog::~CGDialog() {
    // The tip's window is destroyed before its object is deleted, and only if it still exists: it
    // may already have gone with the dialog.
    if (m_pToolTip) {
        if (m_pToolTip->GetSafeHwnd()) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
    }
    if (m_hBackground) ::DeleteObject(m_hBackground);
    if (m_hBackgroundBrush) ::DeleteObject(m_hBackgroundBrush);
}

BOOL CGDialog::fnCreate(CWnd* pParent, HINSTANCE hResource) {
    // One window at a time: a second call is refused while the first window exists. The checks
    // come before any member is changed.
    if (GetSafeHwnd()) return FALSE;
    if (m_nStyle == GDLG_STYLE_CHILD && (!pParent || !pParent->GetSafeHwnd())) return FALSE;
    std::vector<BYTE> tmpl = LoadTemplate(hResource, m_nIDTemplate);
    DWORD* style = tmpl.empty() ? nullptr : TemplateStyle(tmpl);
    if (!style) return FALSE;
    // Both cases clear WS_VISIBLE, so the template does not show the window by itself. Any other
    // style value leaves the template's style untouched.
    if (m_nStyle == GDLG_STYLE_CHILD) {
        *style &= ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_BORDER | WS_VISIBLE | DS_MODALFRAME);
        *style |= WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_CONTROL;
    } else if (m_nStyle == GDLG_STYLE_POPUP) {
        *style &= ~(WS_CHILD | WS_VISIBLE | DS_CONTROL);
        *style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
    }
    // Set before the window is made, so that code running during creation already finds it;
    // fnAddTool loads its strings from here. A NULL hResource is resolved by the same search as in
    // LoadTemplate.
    m_hResource = hResource ? hResource : AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDTemplate), RT_DIALOG);
    return CreateIndirect((LPCDLGTEMPLATE)tmpl.data(), pParent, m_hResource);
}

BOOL CGDialog::fnSetBGBitmap(LPCTSTR lpszImage) {
    // A NULL or empty name keeps the present background, whereas a file that cannot be read,
    // further down, removes it.
    if (!lpszImage || !*lpszImage) return FALSE;
    // The pages' images live in the skin's folder beside the program.
    CString path = lpszImage;
    if (::PathIsRelativeA(lpszImage)) path = ProgramFolder() + "\\IGNITA\\" + lpszImage;
    HBITMAP image = LoadImageFile(path);
    if (m_hBackground) ::DeleteObject(m_hBackground);
    m_hBackground = image;
    // The brush was drawn from the old image. It is dropped here and made again when
    // fnGetBackgroundBrush is next asked for it.
    if (m_hBackgroundBrush) ::DeleteObject(m_hBackgroundBrush);
    m_hBackgroundBrush = nullptr;
    if (GetSafeHwnd()) Invalidate(TRUE);
    return image != nullptr;
}

BOOL CGDialog::fnAddTool(CWnd* pControl, UINT nStringId) {
    if (!GetSafeHwnd() || !pControl || !pControl->GetSafeHwnd()) return FALSE;
    CString text;
    // m_hResource is set by fnCreate, so tips can be added only after that.
    if (!m_hResource || !text.LoadString(m_hResource, nStringId) || text.IsEmpty()) return FALSE;
    // One tool tip window serves all controls and is made with the first tip. If that fails the
    // pointer goes back to NULL, so a later call can try again.
    if (!m_pToolTip) {
        m_pToolTip = new CToolTipCtrl;
        if (!m_pToolTip->Create(this, TTS_ALWAYSTIP)) {
            delete m_pToolTip;
            m_pToolTip = nullptr;
            return FALSE;
        }
        // Setting a maximum width also lets the tip break long texts into several lines; without
        // it they stay on one.
        m_pToolTip->SetMaxTipWidth(320);
        m_pToolTip->Activate(TRUE);
    }
    return m_pToolTip->AddTool(pControl, (LPCTSTR)text);
}

BOOL CGDialog::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip && m_pToolTip->GetSafeHwnd() && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_pToolTip->RelayEvent(pMsg);
    // A child page leaves Enter and Esc to the program around it.
    if (m_nStyle == GDLG_STYLE_CHILD && pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CGDialog::OnInitDialog() { return CDialog::OnInitDialog(); }

// Draws at the client area's origin and size whatever dc is, so the same code serves the window
// itself and the memory bitmap behind the brush.
void CGDialog::fnPaintBackground(HDC dc) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    BITMAP bm;
    if (m_hBackground && ::GetObject(m_hBackground, sizeof(bm), &bm)) {
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, m_hBackground);
        ::SetStretchBltMode(dc, HALFTONE);
        ::StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    } else
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
}

// The brush is made on first use and holds the whole client area as its pattern. A user must shift
// the brush origin by the control's position, as CuDialog does: for a control at (40, 25) the
// origin is (-40, -25), so its corner shows the background's pixel (40, 25). The caller must not
// delete the brush, and should not keep it past a resize or a new image.
HBRUSH CGDialog::fnGetBackgroundBrush() {
    if (!m_hBackground || !m_hWnd) return nullptr;
    if (!m_hBackgroundBrush) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        if (client.right <= 0 || client.bottom <= 0) return nullptr;
        HDC screen = ::GetDC(m_hWnd);
        HDC memory = ::CreateCompatibleDC(screen);
        // Made to match the window's DC, not the memory DC: a fresh memory DC holds a monochrome
        // bitmap, and the pattern would lose its colours.
        HBITMAP ground = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ old = ::SelectObject(memory, ground);
        fnPaintBackground(memory);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(m_hWnd, screen);
        // The brush has its own copy of the pattern, so the bitmap can be deleted straight away.
        m_hBackgroundBrush = ::CreatePatternBrush(ground);
        ::DeleteObject(ground);
    }
    return m_hBackgroundBrush;
}

LRESULT CGDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // TRUE tells Windows that the background is done, so the class library does not paint the
    // plain face over it. Without an image the message takes the usual way.
    if (message == WM_ERASEBKGND && m_hBackground) {
        fnPaintBackground((HDC)wParam);
        return TRUE;
    }
    if (message == WM_SIZE && m_hBackground) {
        // The background is stretched anew, and its brush made anew.
        if (m_hBackgroundBrush) ::DeleteObject(m_hBackgroundBrush);
        m_hBackgroundBrush = nullptr;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
