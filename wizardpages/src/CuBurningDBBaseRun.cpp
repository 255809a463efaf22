// The burn pages' base: the volume name and copies fields, the browse
// buttons, the start of a run, the working folders and a run's
// intermediate files.

#include "WizardBurnPages/WizardBurnPages.h"

#include <stdlib.h>

#include "AuthorComm.h"
#include "BurnUtil.h"
#include "Project/CEzProject.h"
#include "Q32BROWS.h"
#include "WizardBurnPagesIds.h"
#include "q32Comm.h"

// ---------------------------------------------------------------- volume name

BOOL CuBurningDBBase::bIsValidISO9660VolumeName(LPCSTR lpszName) {
    // A null pointer or more than 32 characters is refused before the loop. An empty name runs no
    // loop step and counts as valid, so callers that treat an empty name apart must test for it
    // themselves.
    if (lpszName == nullptr || strlen(lpszName) > 32) return FALSE;
    for (const unsigned char* p = (const unsigned char*)lpszName; *p; ++p) {
        // Letters of either case, digits and the underscore pass. A space, a hyphen or a byte such
        // as 0xE9 (233) lies outside each range and refuses the whole name.
        const bool ok = (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || *p == '_';
        if (!ok) return FALSE;
    }
    return TRUE;
}

// Compares the field with the disc's present name and takes, clears or refuses the change. The
// name that then holds goes to the task, so after a refusal the task is sent the old name again.
void CuBurningDBBase::OnModifyVolname() {
    CString text;
    GetDlgItemText(IDC_WBP_VOLUME_NAME, text);
    char current[260] = "";
    GetDiscLabelName(current);
    // An unchanged name ends here, without a message box and without a call to the task.
    if (text == current) return;
    if (text.IsEmpty()) {
        fnSetVolumeName("");
    } else if (bIsValidISO9660VolumeName(text)) {
        // The image of an earlier run stays: the cache sees the new name
        // through the changed flag and makes the image again.
        fnSetVolumeName(text);
        m_bVolumeNameChanged = 1;
    } else {
        // The old name goes back into the disc and the field before the message box opens. A
        // notification raised while the box is up then finds field and name equal and returns at
        // the comparison above.
        fnSetVolumeName(current);
        char label[260] = "";
        GetDiscLabelName(label);
        SetDiscLabelName(label);
        SetDlgItemText(IDC_WBP_VOLUME_NAME, label);
        ShowMessage(MessageOwner(), (UINT)IDS_WBP_BAD_VOLUME_NAME, 0, IDS_WBP_CAPTION, 10, 1, 0);
    }
    char name[260] = "";
    GetDiscLabelName(name);
    fnSendMessageToTask(WBPMSG_SET_PROJECT_INFO, WBPINFO_VOLUME_NAME, 0, name);
}

// ---------------------------------------------------------------- copies

void CuBurningDBBase::OnChangeCopies() {
    // When the focus has gone to Cancel, the number is not checked. Otherwise a user leaving with
    // a bad number would first have to answer the range message.
    const HWND focus = ::GetFocus();
    if (focus != nullptr && ::GetDlgCtrlID(focus) == IDCANCEL) return;
    CString text;
    GetDlgItemText(IDC_WBP_COPIES, text);
    // Text without leading digits gives 0 and an overlong number gives the largest long, so both
    // fall to the range check. "12x" gives 12 and is taken.
    const long number = strtol(text, nullptr, 10);
    if (number >= 1 && number <= 99) {
        m_nCopies = (int)number;
        SetCopies(m_nCopies);
        return;
    }
    CString format, message;
    format.LoadString(IDS_WBP_COPIES_RANGE);
    message.Format(format, 1, 99);
    _ShowMessageStr(message, 0, IDS_WBP_CAPTION, 10, 60, 0);
    // The field returns to the last accepted number: with 7 copies set, typing 150 shows the
    // message and then 7 again.
    CString value;
    value.Format("%d", GetCopies());
    SetDlgItemText(IDC_WBP_COPIES, value);
    if (CWnd* edit = GetDlgItem(IDC_WBP_COPIES)) edit->SetFocus();
}

void CuBurningDBBase::OnCopiesSpn(NMHDR* pNMHDR, LRESULT* pResult) {
    // The spin counts down as its arrow goes up: the step is turned round.
    NMUPDOWN* ud = (NMUPDOWN*)pNMHDR;
    // Position 5 with step 1 gives 4, and with step -1 gives 6. The value is worked out before the
    // step is negated, since the negated step would turn the result round.
    const int value = ud->iPos - ud->iDelta;
    ud->iDelta = -ud->iDelta;
    // A nonzero result tells the up-down control to drop the change. From 1 with step 1 the value
    // would be 0, from 99 with step -1 it would be 100, and the copies stay as they were.
    if (value <= 0 || value >= 100) {
        *pResult = 1;
        return;
    }
    m_nCopies = value;
    SetCopies(value);
    *pResult = 0;
}

// ---------------------------------------------------------------- browsing

void CuBurningDBBase::OnBrowseDiscFolderBtn() {
    if (m_pBurnDataSource == nullptr) return;
    HMODULE browser = WizardBurnPages_LoadBeside("Q32BROWS.dll");
    PFN_Q32BROWS_BROWSE_FOR_FOLDER browse =
        browser ? (PFN_Q32BROWS_BROWSE_FOR_FOLDER)(void*)::GetProcAddress(browser, MAKEINTRESOURCEA(Q32BROWS_ORD_BROWSE_FOR_FOLDER))
                : nullptr;
    char chosen[MAX_PATH] = "";
    CString start;
    GetDlgItemText(IDC_WBP_FOLDER_TEXT, start);
    const HRESULT hr = browse ? browse(m_hWnd, start, chosen) : E_FAIL;
    // The library is released before the result is looked at, so a cancelled choice frees it too.
    // The chosen path stays usable because it lies in this method's own buffer.
    if (browser) ::FreeLibrary(browser);
    if (hr != S_OK) return;
    CString path(chosen);
    ufdAddSlash(path);
    // The folder's last name decides whether VIDEO_TS\ is added.
    CString last = path.Left(path.GetLength() - 1);
    // "D:\Film\" gives "Film\" and becomes "D:\Film\VIDEO_TS\"; "D:\Film\video_ts\" stays as it
    // is. For a root "D:\" no backslash is left to find, ReverseFind gives -1, and the whole "D:"
    // is taken.
    last = last.Mid(last.ReverseFind('\\') + 1) + "\\";
    if (last.CompareNoCase("VIDEO_TS\\") != 0) path += "VIDEO_TS\\";
    SetDlgItemText(IDC_WBP_FOLDER_TEXT, path);
}

void CuBurningDBBase::OnBrowseDiscImgBtn() {
    CFileDialog dialog(TRUE, "iso", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Disc images (*.iso)|*.iso||", this);
    dialog.DoModal();
}

// ---------------------------------------------------------------- a run

long CuBurningDBBase::OnRunBtn_Base() {
    if (CWnd* w = GetDlgItem(IDC_WBP_RUN_B)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(IDC_WBP_RUN_A)) w->EnableWindow(FALSE);
    // The title set figures of an earlier run are cleared, as the job's messages fill them anew.
    m_nTitleSetCount = 0;
    ZeroMemory(m_aullTitleSetSize, sizeof(m_aullTitleSetSize));
    if (GetDlgItem(IDC_WBP_STATUS) != nullptr) {
        CString text;
        text.LoadString(IDS_WBP_PREPARING);
        SetDlgItemText(IDC_WBP_STATUS, text);
    }
    m_nRunStage = 2;
    if (GetIncludePrjFile()) {
        CString path = m_szWorkingFolder;
        ufdAddSlash(path);
        path += "DIDUZIRE\\";
        const CString asked = path;
        fnSendMessageToTask(WBPMSG_GET_PROJECT_INFO, WBPINFO_BURN_WORKING_FOLDER, 0, &path);
        // A task that gives no folder leaves the page's own.
        if (path.IsEmpty()) path = asked;
        ufdAddSlash(path);
        path += "DIDUZIRE\\";
        // The task writes the project's copy (KTR2.dwz) into the folder.
        ufdCreateDir(path);
        fnSendMessageToTask(WBPMSG_SAVE_TMP_PROJECT, 0, 0, (void*)(LPCSTR)path);
        // In output modes 1 and 2 the project copy is not listed, so DeleteIntermData leaves it in
        // place. In other modes the file and its folder go with the intermediate files.
        if (m_nOutputMode != 1 && m_nOutputMode != 2) {
            m_astrTempFolders.Add(path);
            m_adsTempFiles.push_back({path + "KTR2.dwz", BURNTHREAD_TEMP_PROJECT});
        }
    }
    m_DirectBurnSource.Reset();
    m_DirectBurnSource.SetFilename(GetCreateVOBFolder() ? GetVideoFolderName() : m_strTargetVideoTS);
    if (m_pTask != nullptr) {
        int stage = 0;
        fnSendMessageToTask(WBPMSG_GET_VALUE, WBPVALUE_BUILD_STAGE, 0, &stage);
        // The task's stage 0 becomes 2 and 1 becomes 4, while other values pass unchanged. A task
        // that writes nothing leaves 0 and so gives 2.
        m_nBuildStage = stage == 0 ? 2 : stage == 1 ? 4 : stage;
    }
    return 0;
}

// Deletes the listed files, then the listed folders, then deals with the DVD folders in the
// working folder according to keepWork. The file list is emptied at the end, but the folder list
// keeps its entries, and a later call skips those that no longer exist.
void CuBurningDBBase::DeleteIntermData(int keepWork) {
    for (const BURNTHREAD_TEMP_FILE& file : m_adsTempFiles)
        if (IsFileExist(file.strPath)) ::DeleteFileA(file.strPath);
    // Going backwards removes a folder that was added after its parent before the parent itself.
    for (int i = (int)m_astrTempFolders.GetSize() - 1; i >= 0; --i)
        if (IsFolderExist(m_astrTempFolders[i])) USCDeleteFolder(m_astrTempFolders[i], m_hWnd);
    CString work = m_szWorkingFolder;
    if (!work.IsEmpty() && IsFolderExist(work)) {
        ufdAddSlash(work);
        // RemoveDirectory takes only empty folders, so a VIDEO_TS or AUDIO_TS that holds files
        // survives this branch.
        if (keepWork == 0) {
            ::RemoveDirectoryA(work + "VIDEO_TS");
            ::RemoveDirectoryA(work + "AUDIO_TS");
        } else if (IsFolderExist(work + "VIDEO_TS") && !m_strProjectFolder.IsEmpty()) {
            // The DVD folder the run made goes to the project; the rest of
            // the working folder (the host's, maybe the user's) stays.
            if (SUCCEEDED(USCCopyVOBFolder(work, m_strProjectFolder, m_hWnd))) {
                // The sources are deleted only after the copy succeeded; a failed copy leaves the
                // run's work where it is.
                USCDeleteFolder(work + "VIDEO_TS", m_hWnd);
                USCDeleteFolder(work + "AUDIO_TS", m_hWnd);
            }
        }
    }
    m_adsTempFiles.clear();
}

// Takes the first folder there is: the page's own, then the project's, then the system's temporary
// one. The scratch paths are built from it, so it must run again after the working folder changes.
// With "C:\Work" the video target is "C:\Work\BurnTmp\VIDEO_TS\". No folder is created here.
void CuBurningDBBase::_priUpdateWorkingFolder() {
    if (m_szWorkingFolder[0] == '\0' && m_pProject != nullptr)
        lstrcpynA(m_szWorkingFolder, m_pProject->fnGetProjectFolder(), sizeof(m_szWorkingFolder));
    // Never the host's current folder: without a folder the scratch
    // folders go into the system's temporary folder.
    if (m_szWorkingFolder[0] == '\0') ::GetTempPathA(sizeof(m_szWorkingFolder), m_szWorkingFolder);
    CString work = m_szWorkingFolder;
    ufdAddSlash(work);
    m_strWorkFolder = work + "BurnOther\\";
    m_strTempFolder = work + "BurnTmp\\";
    m_strTargetVideoTS = m_strTempFolder + "VIDEO_TS\\";
    m_strTargetAudioTS = m_strTempFolder + "AUDIO_TS\\";
    m_strVideoTSRoot = m_strTempFolder;
    m_strAudioTSFolder = m_strTargetAudioTS;
}
