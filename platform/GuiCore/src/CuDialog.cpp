// A skinned page: its labels, check boxes, radio buttons and group boxes let
// the page's background show through (they are painted with a brush of the
// background, aligned to where they sit).

#include "GuiCore/GuiCore.h"

CuDialog::CuDialog(UINT nIDTemplate, int nStyle, CWnd* pParent) : CGDialog(nIDTemplate, pParent, nStyle) {}

LRESULT CuDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) && m_hBackground) {
        char cls[16] = "";
        ::GetClassNameA((HWND)lParam, cls, sizeof(cls));
        // Edits shown read-only also ask with WM_CTLCOLORSTATIC: they keep
        // their own ground.
        if (lstrcmpiA(cls, "Edit") != 0) {
            ::SetBkMode((HDC)wParam, TRANSPARENT);
            if (HBRUSH brush = fnGetBackgroundBrush()) {
                POINT at = {0, 0};
                ::MapWindowPoints((HWND)lParam, m_hWnd, &at, 1);
                ::SetBrushOrgEx((HDC)wParam, -at.x, -at.y, nullptr);
                return (LRESULT)brush;
            }
        }
    }
    return CGDialog::WindowProc(message, wParam, lParam);
}
