/*
 * Builds a dialog template word by word in memory and shows it as a modal dialog, so no resource
 * file is needed. showAboutBox writes the header and then the controls through TemplateWriter. The
 * recorder count travels as the dialog's init parameter to aboutProc, which puts it into the empty
 * label before the dialog appears and ends the dialog on OK or Cancel.
 */
#include "AboutBox.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace txengine {

namespace {

const char kTitle[] = "About the recording engine";
const int kIdText = 1001;
const int kIdRecorders = 1002;

class TemplateWriter {
public:
    void word(WORD w) { m_data.push_back(w); }
    void dword(DWORD d) {
        word(LOWORD(d));
        word(HIWORD(d));
    }
    void text(const char* s) {
        for (; *s; ++s) word((WORD)(unsigned char)*s);
        word(0);
    }
    // Every control must begin on a DWORD boundary: an odd number of words so far gets one zero
    // word.
    void align() {
        if (m_data.size() % 2) word(0);
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const char* caption) {
        align();
        dword(style | WS_CHILD | WS_VISIBLE);
        dword(0);
        word((WORD)x);
        word((WORD)y);
        word((WORD)cx);
        word((WORD)cy);
        word(id);
        // 0xFFFF says that a class number follows instead of a class name.
        word(0xFFFF);
        word(cls);
        text(caption);
        // No creation data follows.
        word(0);
    }
    const WORD* data() const { return m_data.data(); }

private:
    std::vector<WORD> m_data;
};

INT_PTR CALLBACK aboutProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        char line[128];
        std::snprintf(line, sizeof line, "Virtual recorders: %d", (int)lp);
        SetDlgItemTextA(dlg, kIdRecorders, line);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, LOWORD(wp));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

HRESULT showAboutBox(HWND parent, int recorderCount) {
    TemplateWriter t;
    // DLGTEMPLATE: style, extended style, item count, position, size; then
    // menu, class, title and font.
    t.dword(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.dword(0);
    // Must equal the number of item() calls below.
    t.word(3);
    t.word(0);
    t.word(0);
    t.word(200);
    t.word(80);
    t.word(0);
    t.word(0);
    t.text(kTitle);
    // Point size and face name are read because DS_SETFONT is set.
    t.word(8);
    t.text("MS Shell Dlg");
    t.item(SS_LEFT, 10, 10, 180, 20, kIdText, 0x0082, "TxEngine recording engine 1.0\nWrites CDs and DVDs.");
    t.item(SS_LEFT, 10, 34, 180, 10, kIdRecorders, 0x0082, "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 75, 56, 50, 14, IDOK, 0x0080, "OK");
    INT_PTR r = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), (LPCDLGTEMPLATEA)t.data(), parent, aboutProc,
                                        (LPARAM)recorderCount);
    return r == -1 ? HRESULT_FROM_WIN32(GetLastError()) : S_OK;
}

}  // namespace txengine
