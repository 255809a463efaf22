/*
 * Edits a list of sizes in which each entry carries its number of megabytes as item data.
 * OnInitDialog fills the list from the preset file, and Add and Delete change only the list box.
 * OnOK picks the chosen size and writes the whole list back, so Cancel drops the changes.
 */
#include "CustomSizeDlg.h"
#include "SizePresets.h"
#include "replikon_ids.h"

#include <stdlib.h>

IMPLEMENT_DYNAMIC(CCustomSizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CCustomSizeDlg, CDialog)
    ON_BN_CLICKED(IDC_CS_ADD, OnAdd)
    ON_BN_CLICKED(IDC_CS_DELETE, OnDelete)
END_MESSAGE_MAP()

CCustomSizeDlg::CCustomSizeDlg(CWnd* pParent) : CDialog(IDD_CUSTOM_SIZE, pParent), m_nSize(0) {}

CListBox* CCustomSizeDlg::List() const
{
    return (CListBox*)GetDlgItem(IDC_CS_LIST);
}

BOOL CCustomSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_strPath.IsEmpty())
        m_strPath = GetCustomPresetsPath();
    ::SendDlgItemMessageA(m_hWnd, IDC_CS_SIZE, EM_LIMITTEXT, 9, 0);
    CListBox* list = List();
    for (const SizePreset& preset : ReadSizePresets(m_strPath, FALSE)) {
        int index = list->AddString(preset.text);
        if (index >= 0)
            list->SetItemData(index, (DWORD_PTR)preset.size);
    }
    // m_nSize preselects its entry; a size not in the list falls back to the first one.
    int selection = FindSize(m_nSize);
    list->SetCurSel(selection >= 0 ? selection : 0);
    return TRUE;
}

int CCustomSizeDlg::FindSize(int size) const
{
    CListBox* list = List();
    for (int i = 0; i < list->GetCount(); ++i)
        if ((int)list->GetItemData(i) == size)
            return i;
    return -1;
}

int CCustomSizeDlg::AddSize(int size)
{
    CString unit, text;
    unit.LoadString(IDS_UNIT_MB);
    text.Format("%d %s", size, (LPCSTR)unit);
    CListBox* list = List();
    int index = list->AddString(text);
    // The data goes to the index AddString returned, since a sorted list may not add at the end.
    if (index >= 0)
        list->SetItemData(index, (DWORD_PTR)size);
    return index;
}

void CCustomSizeDlg::ShowRangeMessage()
{
    CString format, message;
    format.LoadString(IDS_SIZE_OUT_OF_RANGE);
    message.Format(format, 1, 999999999);
    AfxMessageBox(message, MB_OK);
}

void CCustomSizeDlg::OnAdd()
{
    CString text;
    GetDlgItemText(IDC_CS_SIZE, text);
    // The edit field takes nine characters, so the value cannot exceed 999,999,999 and fits an
    // int. Only the lower bound needs a test; text without a leading number gives 0.
    const long value = atol(text);
    if (value <= 0) {
        ShowRangeMessage();
        CWnd* edit = GetDlgItem(IDC_CS_SIZE);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
        return;
    }
    int existing = FindSize((int)value);
    if (existing >= 0) {
        AfxMessageBox(IDS_SIZE_ALREADY_LISTED, MB_OK);
        List()->SetCurSel(existing);
        return;
    }
    List()->SetCurSel(AddSize((int)value));
    SetDlgItemText(IDC_CS_SIZE, "");
}

void CCustomSizeDlg::OnDelete()
{
    CListBox* list = List();
    int selection = list->GetCurSel();
    if (selection < 0)
        return;
    list->DeleteString(selection);
    const int count = list->GetCount();
    // The entry that moves up is selected, or the new last one: deleting index 2 of three entries
    // selects index 1.
    if (count > 0)
        list->SetCurSel(selection < count ? selection : count - 1);
}

BOOL CCustomSizeDlg::PreTranslateMessage(MSG* pMsg)
{
    // Delete is taken only when the list has the focus, so it still edits text in the size field.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && pMsg->hwnd == List()->GetSafeHwnd()) {
        OnDelete();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CCustomSizeDlg::OnOK()
{
    CListBox* list = List();
    CString text;
    GetDlgItemText(IDC_CS_SIZE, text);
    long value = 0;
    // Typed text wins over the selection, even when it is not a valid size.
    if (!text.IsEmpty()) {
        value = atol(text);
    } else {
        int selection = list->GetCurSel();
        value = selection >= 0 ? (long)list->GetItemData(selection) : 0;
    }
    if (value > 0) {
        // A typed size that was never added joins the list here, before the list is saved.
        if (FindSize((int)value) < 0)
            AddSize((int)value);
    } else if (list->GetCount() > 0) {
        // With entries in the list a valid size is required; an empty list may be saved without
        // one.
        ShowRangeMessage();
        return;
    }
    m_nSize = (int)value;
    std::vector<SizePreset> presets;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString entry;
        list->GetText(i, entry);
        presets.push_back(SizePreset{entry, (int)list->GetItemData(i)});
    }
    WriteSizePresets(m_strPath, presets);
    EndDialog(IDOK);
}
