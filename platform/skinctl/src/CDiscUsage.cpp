#include "skinctl/CDiscUsage.h"

#include <math.h>
#include <stdio.h>

#include "skinctl/CuFont.h"

IMPLEMENT_DYNAMIC(CDiscUsage, CWnd)

namespace {

const char kClass[] = "TXDiscUsage";
// The share of the disc above which it is nearly full.
const float kNearlyFull = 0.9f;
const COLORREF kTrack = RGB(0xF4, 0xF6, 0xF8);
const COLORREF kFrame = RGB(0x70, 0x78, 0x84);
const COLORREF kGreen = RGB(0x3C, 0xB0, 0x4C);
const COLORREF kAmber = RGB(0xF0, 0xA8, 0x20);
const COLORREF kRed = RGB(0xD8, 0x30, 0x28);

void RegisterClassOnce() {
    WNDCLASSA wc = {};
    HINSTANCE inst = ::GetModuleHandleA(nullptr);
    if (::GetClassInfoA(inst, kClass, &wc)) return;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = inst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    ::RegisterClassA(&wc);
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    if (right <= left) return;
    RECT rc = {left, top, right, bottom};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rc, brush);
    ::DeleteObject(brush);
}

}  // namespace

CDiscUsage::CDiscUsage() : m_fAvailable(0), m_fUsed(0), m_fMinutes(0) {}

CDiscUsage::~CDiscUsage() {
    if (m_hWnd) DestroyWindow();
}

BOOL CDiscUsage::fnCreate(CWnd* pParent, UINT nID, const RECT& rect, int nShow) {
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr) return FALSE;
    RegisterClassOnce();
    const DWORD style = WS_CHILD | (nShow ? WS_VISIBLE : 0);
    return CreateEx(0, kClass, "", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    pParent->GetSafeHwnd(), (HMENU)(UINT_PTR)nID);
}

void CDiscUsage::fnSetAvailableSize(float fAvailableMB) {
    m_fAvailable = fAvailableMB > 0 ? fAvailableMB : 0;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CDiscUsage::fnSetUseSizeTime(float fUsedMB, float fMinutes, int nRedraw) {
    m_fUsed = fUsedMB > 0 ? fUsedMB : 0;
    m_fMinutes = fMinutes > 0 ? fMinutes : 0;
    if (m_hWnd) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        if (nRedraw) ::UpdateWindow(m_hWnd);
    }
}

int CDiscUsage::GetState() const {
    if (m_fAvailable <= 0) return DISC_USAGE_NO_DISC;
    if (m_fUsed <= 0) return DISC_USAGE_EMPTY;
    if (m_fUsed > m_fAvailable) return DISC_USAGE_OVER;
    return m_fUsed > m_fAvailable * kNearlyFull ? DISC_USAGE_FULL : DISC_USAGE_NORMAL;
}

CString CDiscUsage::GetText() const {
    const int seconds = (int)floor(m_fMinutes * 60 + 0.5f);
    CString text;
    if (m_fAvailable > 0)
        text.Format("%.0f MB of %.0f MB, %d:%02d:%02d", ceil(m_fUsed), floor(m_fAvailable), seconds / 3600,
                    seconds / 60 % 60, seconds % 60);
    else
        text.Format("%.0f MB, %d:%02d:%02d", ceil(m_fUsed), seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (GetState() == DISC_USAGE_OVER) text += CString(" - ") + "too large for the disc";
    return text;
}

void CDiscUsage::GetBarParts(RECT* pTrack, int* pUsedRight, int* pDiscEnd) const {
    RECT client = {0, 0, 0, 0};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    RECT track = {client.left + 1, client.top + 1, client.right - 1, client.top + (client.bottom - client.top) / 2};
    const int width = track.right - track.left;
    // Past the disc's end the scale grows so that the whole project shows.
    const float scale = m_fUsed > m_fAvailable ? m_fUsed : m_fAvailable;
    int discEnd = track.right, used = track.left;
    if (scale > 0) {
        discEnd = track.left + (int)(width * (m_fAvailable / scale));
        used = track.left + (int)ceil(width * (m_fUsed / scale));
        if (m_fUsed > 0 && used == track.left) used = track.left + 1;
    }
    if (pTrack != nullptr) *pTrack = track;
    if (pUsedRight != nullptr) *pUsedRight = used;
    if (pDiscEnd != nullptr) *pDiscEnd = discEnd;
}

void CDiscUsage::Paint(HDC dc) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    Fill(dc, client.left, client.top, client.right, client.bottom, ::GetSysColor(COLOR_BTNFACE));
    RECT track;
    int used = 0, discEnd = 0;
    GetBarParts(&track, &used, &discEnd);
    Fill(dc, track.left, track.top, track.right, track.bottom, kTrack);
    const int nearly = track.left + (int)((discEnd - track.left) * kNearlyFull);
    Fill(dc, track.left, track.top, used < nearly ? used : nearly, track.bottom, kGreen);
    if (used > nearly) Fill(dc, nearly, track.top, used < discEnd ? used : discEnd, track.bottom, kAmber);
    if (used > discEnd) Fill(dc, discEnd, track.top, used, track.bottom, kRed);
    HBRUSH frame = ::CreateSolidBrush(kFrame);
    RECT outline = {track.left - 1, track.top - 1, track.right + 1, track.bottom + 1};
    ::FrameRect(dc, &outline, frame);
    ::DeleteObject(frame);
    // The disc's end.
    Fill(dc, discEnd - 1, track.top - 1, discEnd + 1, track.bottom + 3, kFrame);
    HGDIOBJ old = ::SelectObject(dc, CuFont::fnGetSharedFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, GetState() == DISC_USAGE_OVER ? kRed : ::GetSysColor(COLOR_BTNTEXT));
    const CString text = GetText();
    RECT line = {client.left + 2, track.bottom + 3, client.right - 2, client.bottom};
    ::DrawTextA(dc, text, text.GetLength(), &line, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, old);
}

LRESULT CDiscUsage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) return TRUE;
    return CWnd::WindowProc(message, wParam, lParam);
}
