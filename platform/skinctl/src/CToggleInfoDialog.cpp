// The kit's ask-again prompt, made from a template built in memory.

#include "skinctl/CToggleInfoDialog.h"

IMPLEMENT_DYNAMIC(CToggleInfoDialog, CDialog)

namespace {

void addText(std::vector<WORD>& t, LPCSTR text) {
    WCHAR wide[256] = {};
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 255);
    for (const WCHAR* p = wide; *p; ++p) t.push_back(*p);
    t.push_back(0);
}

void align(std::vector<WORD>& t) {
    if (t.size() % 2) t.push_back(0);
}

// One item: style, position and size in dialog units, id, class atom.
void addItem(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, LPCSTR text) {
    align(t);
    const DWORD full = style | WS_CHILD | WS_VISIBLE;
    t.push_back(LOWORD(full));
    t.push_back(HIWORD(full));
    t.push_back(0);
    t.push_back(0);  // extended style
    t.push_back((WORD)x);
    t.push_back((WORD)y);
    t.push_back((WORD)cx);
    t.push_back((WORD)cy);
    t.push_back(id);
    t.push_back(0xFFFF);
    t.push_back(atom);
    addText(t, text);
    t.push_back(0);  // no creation data
}

}  // namespace

CToggleInfoDialog::CToggleInfoDialog(CWnd* pParent, LPCTSTR lpszCaption, UINT nIDText)
    : CDialog(), m_nOptionFlag(0), m_nOptionState(0), m_strCaption(lpszCaption ? lpszCaption : "") {
    m_pParentWnd = pParent;
    if (nIDText != 0) m_strText.LoadString(nIDText);
}

INT_PTR CToggleInfoDialog::DoModal() {
    std::vector<WORD>& t = m_template;
    t.clear();
    const DWORD style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.push_back(LOWORD(style));
    t.push_back(HIWORD(style));
    t.push_back(0);
    t.push_back(0);
    t.push_back(4);  // items
    t.push_back(0);
    t.push_back(0);
    t.push_back(260);
    t.push_back(106);
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    addText(t, "");  // the caption comes in OnInitDialog
    t.push_back(8);
    addText(t, "MS Shell Dlg");
    addItem(t, SS_LEFT | SS_NOPREFIX, 10, 10, 240, 58, IDC_TOGGLEINFO_TEXT, 0x0082, "");
    addItem(t, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 72, 240, 10, IDC_TOGGLEINFO_CHECK, 0x0080, "Do not ask me again");
    addItem(t, BS_DEFPUSHBUTTON | WS_TABSTOP, 146, 86, 50, 14, IDOK, 0x0080, "OK");
    addItem(t, BS_PUSHBUTTON | WS_TABSTOP, 200, 86, 50, 14, IDCANCEL, 0x0080, "Cancel");
    m_lpDialogTemplate = (LPCDLGTEMPLATE)t.data();
    return CDialog::DoModal();
}

BOOL CToggleInfoDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_TOGGLEINFO_TEXT, m_strText);
    CheckDlgButton(IDC_TOGGLEINFO_CHECK, m_nOptionFlag ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CToggleInfoDialog::OnOK() {
    m_nOptionState = IsDlgButtonChecked(IDC_TOGGLEINFO_CHECK) == BST_CHECKED ? 1 : 0;
    CDialog::OnOK();
}
