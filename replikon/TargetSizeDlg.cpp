/*
 * Runs the settings window: its controls are filled from the global preferences, which are written
 * back only once OK accepts the folder. Until then the working folder and the size live in the
 * window's own members, so Cancel just drops them. The size list keeps a size in the item data of
 * its rows, with 0 marking the row that opens the editor. FillSizeList rebuilds the list at the
 * start and after the editor; m_nSize has to be set before, since it decides the selected row.
 */
#include "TargetSizeDlg.h"
#include "BrowseDialogs.h"
#include "CustomSizeDlg.h"
#include "FileHelpers.h"
#include "PreferenceConfig.h"
#include "SizePresets.h"
#include "SizeText.h"
#include "replikon_ids.h"
#include "q32Comm.h"

IMPLEMENT_DYNAMIC(CTargetSizeDlg, CDialog)

BEGIN_MESSAGE_MAP(CTargetSizeDlg, CDialog)
    ON_BN_CLICKED(IDC_TS_BROWSE, OnBrowse)
    ON_CBN_SELCHANGE(IDC_TS_SIZE_LIST, OnSizeChange)
END_MESSAGE_MAP()

CTargetSizeDlg::CTargetSizeDlg(CWnd* pParent)
    : CDialog(IDD_TARGET_SIZE, pParent), m_nSize(0), m_strFixedPresets(GetFixedPresetsPath()),
      m_strCustomPresets(GetCustomPresetsPath())
{
}

BOOL CTargetSizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_TS_NO_EJECT, thePreferenceConfig.m_nAutoEject == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_strWorkFolder = thePreferenceConfig.m_szWorkFolder;
    SetDlgItemText(IDC_TS_WORK_FOLDER, m_strWorkFolder);
    m_nSize = thePreferenceConfig.m_nShrinkSize;
    // FALSE, so that an unwritable folder raises no message box while the window is still opening.
    ShowFreeSpace(FALSE);
    FillSizeList();
    return TRUE;
}

void CTargetSizeDlg::ReportUnwritable()
{
    CString text, message;
    text.LoadString(IDS_FOLDER_NOT_WRITABLE);
    message.Format("%s %s", (LPCSTR)text, (LPCSTR)m_strWorkFolder);
    AfxMessageBox(message, MB_OK);
}

void CTargetSizeDlg::ShowFreeSpace(BOOL bMessages)
{
    // An unwritable folder, or a negative answer from the free space query, is shown as 0, because
    // the formatter takes non-negative values.
    double free = 0;
    if (gfnIsFolderWritable(m_strWorkFolder)) {
        free = ufdGetDiskFreeSpace(m_strWorkFolder);
        if (free < 0)
            free = 0;
    } else if (bMessages) {
        ReportUnwritable();
    }
    SetDlgItemText(IDC_TS_FREE_SPACE, FormatFreeSpaceText(free));
}

void CTargetSizeDlg::FillSizeList()
{
    CComboBox* list = (CComboBox*)GetDlgItem(IDC_TS_SIZE_LIST);
    list->ResetContent();
    int remembered = -1;
    for (const CString& path : {m_strFixedPresets, m_strCustomPresets}) {
        for (const SizePreset& preset : ReadSizePresets(path, TRUE)) {
            int index = list->AddString(preset.text);
            if (index < 0)
                continue;
            list->SetItemData(index, (DWORD_PTR)preset.size);
            if (preset.size == m_nSize)
                remembered = index;
        }
    }
    CString editor;
    editor.LoadString(IDS_CUSTOM_SIZE_ENTRY);
    int index = list->AddString("[" + editor + "]");
    list->SetItemData(index, 0);
    // More than one row means there is a preset besides the editor row. A size that matches no
    // preset is then replaced by that of row 0, so m_nSize and the selection agree; without
    // presets m_nSize stays and nothing is selected.
    if (list->GetCount() > 1) {
        if (remembered < 0) {
            remembered = 0;
            m_nSize = (int)list->GetItemData(0);
        }
        list->SetCurSel(remembered);
    }
}

void CTargetSizeDlg::OnSizeChange()
{
    CComboBox* list = (CComboBox*)GetDlgItem(IDC_TS_SIZE_LIST);
    int selection = list->GetCurSel();
    if (selection < 0)
        return;
    const int size = (int)list->GetItemData(selection);
    if (size != 0) {
        m_nSize = size;
        return;
    }
    CCustomSizeDlg editor(this);
    editor.m_strPath = m_strCustomPresets;
    editor.m_nSize = m_nSize;
    if (editor.DoModal() == IDOK) {
        m_nSize = editor.m_nSize;
        FillSizeList();
        return;
    }
    // The editor was left without OK, but its row is still the selected one: go back to the row of
    // m_nSize. If none has that size, -1 clears the selection.
    int again = -1;
    for (int i = 0; i < list->GetCount() && again < 0; ++i)
        if ((int)list->GetItemData(i) == m_nSize)
            again = i;
    list->SetCurSel(again);
}

void CTargetSizeDlg::OnBrowse()
{
    CString title;
    title.LoadString(IDS_BROWSE_WORK_FOLDER);
    char folder[MAX_PATH] = {};
    if (!gfnBrowseFolder(folder, title, m_hWnd, m_strWorkFolder, 0, ""))
        return;
    m_strWorkFolder = folder;
    SetDlgItemText(IDC_TS_WORK_FOLDER, m_strWorkFolder);
    ShowFreeSpace(TRUE);
}

void CTargetSizeDlg::OnOK()
{
    // The folder is read back from the control. An unwritable one returns before EndDialog and
    // before any preference is touched, so the window stays open.
    GetDlgItemText(IDC_TS_WORK_FOLDER, m_strWorkFolder);
    if (!gfnIsFolderWritable(m_strWorkFolder)) {
        ReportUnwritable();
        return;
    }
    lstrcpynA(thePreferenceConfig.m_szWorkFolder, m_strWorkFolder, MAX_PATH);
    thePreferenceConfig.m_nAutoEject = IsDlgButtonChecked(IDC_TS_NO_EJECT) ? 0 : 1;
    // A size of 0 (the editor closed with an empty list) would shrink every
    // DVD to nothing: the size chosen before stays.
    if (m_nSize > 0)
        thePreferenceConfig.m_nShrinkSize = m_nSize;
    EndDialog(IDOK);
}
