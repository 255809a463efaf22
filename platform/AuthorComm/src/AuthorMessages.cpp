// Message boxes of AuthorComm.

#include "AuthorComm.h"

#include "afx/Afx.h"

namespace {

// Id 0 and a missing string both give an empty text, which the callers take as the sign to fall
// back or give up.
CString loadText(UINT id) {
    CString text;
    if (id != 0) text.LoadString(id);
    return text;
}

}  // namespace

CString NormaliseLineBreaks(LPCSTR text) {
    CString out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Pairs are tested before single characters, or "\r\n" would become two breaks. Equal
        // characters do not pair, so "\n\n" keeps its blank line.
        if ((p[0] == '\n' && p[1] == '\r') || (p[0] == '\r' && p[1] == '\n')) {
            out += "\r\n";
            ++p;
        } else if (*p == '\n' || *p == '\r') {
            out += "\r\n";
        } else {
            out += *p;
        }
    }
    return out;
}

UINT ShowMessage(HWND owner, LPCSTR text, UINT type, int captionId, int, int, int) {
    if (text == nullptr || *text == '\0') return 0;
    CString caption = loadText((UINT)captionId);
    if (caption.IsEmpty()) caption = AfxGetAppName();
    const CString shown = NormaliseLineBreaks(text);
    // Through the class library's box, so that its seam sees it; the
    // owner is borrowed for the call only.
    CWnd wnd;
    // A handle that is no longer a window is dropped, and the box then has no owner.
    wnd.m_hWnd = owner != nullptr && ::IsWindow(owner) ? owner : nullptr;
    const int answer = wnd.MessageBox(shown, caption, type);
    // Cleared before wnd is destroyed, because a CWnd destroys the window it still holds.
    wnd.m_hWnd = nullptr;
    return (UINT)answer;
}

UINT ShowMessage(HWND owner, UINT textId, UINT type, int captionId, int source, int number, int reserved) {
    const CString text = loadText(textId);
    return ShowMessage(owner, (LPCSTR)text, type, captionId, source, number, reserved);
}
