// The copy road: the window's choices become one copy job, and the copy
// engine copies, or the shrink engine first makes a video DVD fit.
#include "CopyRoad.h"

#include "CopyChoices.h"
#include "DriveHelpers.h"
#include "FileHelpers.h"
#include "PreferenceConfig.h"
#include "ReplikonApp.h"
#include "ReplikonEngines.h"
#include "WorkFolderHelpers.h"
#include "copypage_ids.h"
#include "q32Comm.h"
#include "replcopy_ids.h"
#include "panels_info_ids.h"
#include "replikon_ids.h"

#include <kvs/TxDevMgr.h>

#include <string>

namespace {

// Recorders that write DVDs: their copies may go through the shrink road.
const DWORD kDvdWriterCaps = 0xF4000000u;
// Adds bit 0x08000000 to the mask above; OnCopy picks this one when m_shrink.nDvdRam is set.
const DWORD kDvdWriterCapsWithRam = 0xFC000000u;
// Room the shrink needs beyond the video itself.
const ULONGLONG kShrinkHeadroom = 0xC800000;

// Returns -1 both when the control is missing and when nothing is selected, so callers cannot tell
// the two apart.
int SelectedData(CWnd* host, int id)
{
    CComboBox* combo = (CComboBox*)host->GetDlgItem(id);
    if (!combo)
        return -1;
    int sel = combo->GetCurSel();
    return sel < 0 ? -1 : (int)combo->GetItemData(sel);
}

void Message(UINT id, UINT type, LPCSTR arg1 = nullptr, LPCSTR arg2 = nullptr)
{
    if (!arg1) {
        AfxMessageBox(id, type);
        return;
    }
    CString text;
    if (arg2)
        AfxFormatString2(text, id, arg1, arg2);
    else
        AfxFormatString1(text, id, arg1);
    AfxMessageBox(text, type, id);
}

// GetFullPathNameA returns 0 on failure and the needed size when the buffer is too small; in both
// cases the path is kept as given. Trailing backslashes go only while more than three characters
// remain, so "D:\Work\" becomes "D:\Work" but "D:\" stays a root.
std::string FullPath(const std::string& path)
{
    char full[MAX_PATH] = {};
    DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    std::string out = (n == 0 || n >= MAX_PATH) ? path : std::string(full);
    while (out.size() > 3 && out.back() == '\\')
        out.pop_back();
    return out;
}

// The shrunk DVD's folder (the result without "\VIDEO_TS") when it is a
// folder of its own inside the output folder, else "" (never the output
// folder itself, a drive root or the source).
std::string ShrunkFolderToDelete(const char* result, const char* output, const char* source)
{
    char folder[MAX_PATH] = {};
    lstrcpynA(folder, result, MAX_PATH);
    if (!*folder)
        return "";
    StripVideoTsFolder(folder);
    const std::string shrunk = FullPath(folder), out = FullPath(output);
    // The result must start with the output folder and be at least two characters longer, for a
    // separator and a name: with "D:\Work" the shortest match is "D:\Work\A".
    if (shrunk.size() <= out.size() + 1 || _strnicmp(shrunk.c_str(), out.c_str(), out.size()) != 0)
        return "";
    // The prefix alone would let "D:\Work2" pass as lying inside "D:\Work", so the next character
    // must be a separator unless the output path already ends in one.
    if (out.back() != '\\' && shrunk[out.size()] != '\\')
        return "";
    if (*source) {
        char src[MAX_PATH] = {};
        lstrcpynA(src, source, MAX_PATH);
        StripVideoTsFolder(src);
        const std::string s = FullPath(src);
        // A source below the shrunk folder counts as well, because deleting the tree would take
        // the source with it.
        if (_stricmp(s.c_str(), shrunk.c_str()) == 0 ||
            (s.size() > shrunk.size() && _strnicmp(s.c_str(), shrunk.c_str(), shrunk.size()) == 0))
            return "";
    }
    return shrunk;
}

// FillShrinkJob zeroes the block, so if the engine leaves no result folder in it, the name is
// empty and nothing is deleted. The source compared is the one in the shrink job, which stays the
// original even after RunShrink redirects the copy job.
void DeleteShrunk(const SHRINK_JOB& job)
{
    std::string folder = ShrunkFolderToDelete(job.szResultFolder, job.szOutputFolder, job.szSourceFolder);
    if (!folder.empty())
        DeleteFolderTree(folder.c_str());
}

// FillCopyJob loads bFirstUse from m_bFirstBrowse; this stores back whatever value the job holds
// after the run.
void FinishJob(const COPY_JOB& job)
{
    ReplikonGetApp()->m_bFirstBrowse = job.bFirstUse != 0;
}

// Copies a path into a fixed field; FALSE (and the user told) when it is
// too long for it.
BOOL PutPath(char* field, size_t size, const CString& path)
{
    // The size includes the terminating zero, so a field of 260 bytes takes at most 259
    // characters.
    if ((size_t)path.GetLength() >= size) {
        CString text;
        text.Format("This path is too long for a copy (at most %d characters):\n%s", (int)size - 1, (LPCSTR)path);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    lstrcpynA(field, path, (int)size);
    return TRUE;
}

}  // namespace

// Reads the controls and preferences into a zeroed block, so whatever is not set below is 0 or an
// empty string. The job keeps pointers to the host and its speed list and must not outlive the
// window.
BOOL FillCopyJob(CCopyChoices& choices, COPY_JOB* job)
{
    CReplikonApp* app = ReplikonGetApp();
    CDialog* host = choices.m_pHost;
    memset(job, 0, sizeof(*job));
    job->cbSize = sizeof(COPY_JOB);
    const BOOL image = choices.ImageMode();
    job->bImageSource = image ? 1 : 0;
    // Image mode wins over a folder choice, so the two source flags are never both set. With
    // neither set, the source path stays empty and nSource names the drive.
    job->bFolderSource = !image && choices.m_bFolderSource ? 1 : 0;
    CString source;
    if (job->bFolderSource)
        source = thePreferenceConfig.m_strBrowseVideoFolder;
    else if (image)
        host->GetDlgItemText(IDC_COPY_IMAGE_PATH, source);
    if (!PutPath(job->szSourcePath, sizeof(job->szSourcePath), source))
        return FALSE;
    lstrcpynA(job->szWorkingFolder, thePreferenceConfig.m_szWorkFolder, sizeof(job->szWorkingFolder));
    lstrcpynA(job->szMyDocuments, app->m_szMyDocuments, sizeof(job->szMyDocuments));
    if (choices.m_kind != CCopyChoices::kImageToDisc) {
        const int item = choices.SourceItem();
        // An item that is no known device, such as the image or folder entry, becomes 0.
        job->nSource = item > 0 && kvsGetDeviceIndex(item) != -1 ? item : 0;
        job->nReadSpeed = SelectedData(host, IDC_COPY_READ_SPEED);
    }
    job->nTarget = choices.TargetItem();
    CComboBox* writeSpeeds = (CComboBox*)host->GetDlgItem(IDC_COPY_WRITE_SPEED);
    // This call is handed the speed list itself, so the selected speed is read only after it.
    job->fWriteUnit = EngineFillWriteSpeeds(job->nTarget, writeSpeeds);
    job->nWriteSpeed = SelectedData(host, IDC_COPY_WRITE_SPEED);
    job->bDirectCopy = choices.m_kind == CCopyChoices::kImageToDisc
                           ? 1
                           : (host->IsDlgButtonChecked(IDC_COPY_DIRECT) == BST_CHECKED ? 1 : 0);
    job->bTestWrite = host->IsDlgButtonChecked(IDC_COPY_WRITE_OPTION) == BST_CHECKED ? 1 : 0;
    job->bBurnProof = host->IsDlgButtonChecked(IDC_COPY_VERIFY) == BST_CHECKED ? 1 : 0;
    job->bAutoEject = thePreferenceConfig.m_nAutoEject != 0 ? 1 : 0;
    job->nCopies = choices.m_nCopies;
    job->pOwner = host;
    job->pWriteSpeedList = writeSpeeds;
    job->bFeature1 = 1;
    job->bFeature2 = 1;
    job->bFirstUse = app->m_bFirstBrowse ? 1 : 0;
    job->bFeature3 = 1;
    job->bFeature4 = 1;
    job->bFeature5 = 1;
    return TRUE;
}

// dwRequestFlags gets SHRINK_REQUEST_STANDARD unless Ctrl is held, in which case it stays 0.
void FillShrinkAnalysis(const COPY_JOB& job, BOOL ctrlUp, SHRINK_ANALYSIS* analysis)
{
    memset(analysis, 0, sizeof(*analysis));
    analysis->cbSize = sizeof(SHRINK_ANALYSIS);
    analysis->bySourceDrive = (BYTE)job.nSource;
    if (job.bFolderSource)
        lstrcpynA(analysis->szSourceFolder, job.szSourcePath, sizeof(analysis->szSourceFolder));
    analysis->dwRequestFlags = ctrlUp ? SHRINK_REQUEST_STANDARD : 0;
}

void FillShrinkJob(const COPY_JOB& job, HWND wnd, LPCSTR outputFolder, BOOL folderTarget, SHRINK_JOB* shrink)
{
    const ShrinkOptions& options = ReplikonGetApp()->m_shrink;
    memset(shrink, 0, sizeof(*shrink));
    shrink->cbSize = sizeof(SHRINK_JOB);
    shrink->bySourceDrive = (BYTE)job.nSource;
    if (job.bFolderSource)
        lstrcpynA(shrink->szSourceFolder, job.szSourcePath, sizeof(shrink->szSourceFolder));
    shrink->hWnd = wnd;
    // The preference is in units of 1,000,000 bytes. The multiplication is done in 64 bits because
    // 4400 gives 4,400,000,000, more than 32 bits hold.
    shrink->ullTargetSize = (ULONGLONG)(unsigned)thePreferenceConfig.m_nShrinkSize * 1000000ull;
    // nTolerance counts thousandths of the target: 5 on a target of 4,400,000,000 bytes allows
    // 22,000,000.
    shrink->ullTolerance = (ULONGLONG)((double)shrink->ullTargetSize * options.nTolerance * 0.001);
    lstrcpynA(shrink->szOutputFolder, outputFolder, sizeof(shrink->szOutputFolder));
    shrink->fMinRatio = options.fMinRatio;
    shrink->byStopTime = options.byStopTime;
    shrink->nKeepMenu = options.nKeepMenu;
    shrink->fUNoRatio = options.fUNoRatio;
    shrink->nNotAdjNoRatio = options.nNotAdjNoRatio;
    shrink->nCvtMenu = options.nCvtMenu;
    shrink->nFolderTarget = folderTarget ? 1 : 0;
}

// Runs one copy from the window's current choices. An image source, an image target or a recorder
// without the DVD capability bits goes straight to EngineRun. Other jobs are analysed first, and
// the result, the shrink check box and the user's answer decide between RunShrink and a plain
// copy. A folder target can only be served by the shrink.
void CCopyChoices::OnCopy()
{
    FillSpeedsOnce();
    if (!m_pHost->UpdateData(TRUE))
        return;
    COPY_JOB job;
    if (!FillCopyJob(*this, &job))
        return;

    if (m_kind == kImageToDisc) {
        // The status refresh is off just while the engine runs; each path that turns it off must
        // turn it on again before returning.
        EnableStatusRefresh(FALSE);
        EngineRun(&job);
        EnableStatusRefresh(TRUE);
        FinishJob(job);
        return;
    }

    if (job.bFolderSource && !ufdIsDir(job.szSourcePath)) {
        Message(IDS_COPY_FOLDER_MISSING, MB_OK | MB_ICONEXCLAMATION, job.szSourcePath);
        return;
    }
    const BOOL folderTarget = job.nTarget == REPLIKON_FOLDER_DRIVE;
    // The high bit of GetKeyState means the key is down. Ctrl is sampled here, before the analysis
    // can take time.
    const BOOL ctrlUp = (GetKeyState(VK_CONTROL) & 0x8000) == 0;
    const BOOL alwaysShrink = m_pHost->IsDlgButtonChecked(IDC_COPY_SHRINK) == BST_CHECKED;
    CReplikonApp* app = ReplikonGetApp();

    bool analyse = !job.bImageSource && job.nTarget != 0;
    // A folder target is no device, so the capability test is skipped for it. A recorder whose
    // index is not found is still analysed.
    if (analyse && !folderTarget) {
        const int index = kvsGetDeviceIndex(job.nTarget);
        const DWORD mask = app->m_shrink.nDvdRam ? kDvdWriterCapsWithRam : kDvdWriterCaps;
        if (index != -1 && !(kvsGetDeviceCap(index) & mask))
            analyse = false;
    }

    bool shrink = false;
    SHRINK_ANALYSIS analysis;
    if (analyse) {
        FillShrinkAnalysis(job, ctrlUp, &analysis);
        int result;
        {
            CWaitCursor wait;
            result = EngineAnalyse(&analysis);
        }
        const ULONGLONG limit = (ULONGLONG)(unsigned)thePreferenceConfig.m_nShrinkSize * 1000000ull;
        // The check box forces a shrink whatever the size. Otherwise only a video above the limit
        // raises the question: with a preference of 4400, a video of 7,000,000,000 bytes asks and
        // one of 4,000,000,000 does not. Answering No goes on to the plain copy, Cancel ends the
        // whole job.
        if (result >= 0 && alwaysShrink) {
            shrink = true;
        } else if (result >= 0 && analysis.ullVideoSize > limit) {
            int answer = AfxMessageBox(IDS_ASK_SHRINK, MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL)
                return;
            shrink = answer == IDYES;
        }
        if (!shrink && (analysis.dwResultFlags & SHRINK_RESULT_REFUSE)) {
            AfxMessageBox(IDS_NOT_A_VIDEO_DVD, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (shrink) {
            RunShrink(job, analysis, folderTarget, limit);
            return;
        }
    }

    // Reached with a folder target when no shrink was chosen, for example when the video already
    // fits and the box is not checked.
    if (folderTarget) {
        AfxMessageBox(IDS_FOLDER_NEEDS_SHRINK, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EnableStatusRefresh(FALSE);
    EngineRun(&job);
    EnableStatusRefresh(TRUE);
    FinishJob(job);
}

// Checks the output folder, a clash with the source and the free space before the engine starts,
// so these refusals leave no shrunk files behind. For a recorder the output is a temporary folder
// below the work folder that is burned and then deleted; for a folder target it is the final
// result and is kept.
void CCopyChoices::RunShrink(COPY_JOB& job, const SHRINK_ANALYSIS& analysis, BOOL folderTarget, ULONGLONG limit)
{
    CReplikonApp* app = ReplikonGetApp();
    char output[MAX_PATH] = {};
    // The copy stops one character short of the buffer's capacity, which leaves room for a
    // backslash to be added to it.
    lstrcpynA(output, folderTarget ? (LPCSTR)thePreferenceConfig.m_strTargetFolder : thePreferenceConfig.m_szWorkFolder,
              MAX_PATH - 1);
    // A failed creation is not tested here; the writable check that follows reports it.
    if (!ufdIsDir(output))
        CreateDirectoryA(output, nullptr);
    if (!gfnIsFolderWritable(output)) {
        CString title, text;
        title.LoadString(IDS_FOLDER_NOT_WRITABLE);
        text.Format("%s %s", (LPCSTR)title, output);
        AfxMessageBox(text, MB_OK, IDS_FOLDER_NOT_WRITABLE);
        return;
    }
    if (folderTarget && job.bFolderSource) {
        char source[MAX_PATH] = {}, withSlash[MAX_PATH] = {};
        lstrcpynA(source, job.szSourcePath, MAX_PATH);
        StripVideoTsFolder(source);
        lstrcpynA(withSlash, output, MAX_PATH - 1);
        ufdAddSlash(withSlash);
        if (IsSameFolder(source, withSlash)) {
            AfxMessageBox(IDS_SHRINK_INTO_SOURCE, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // The shrunk video is no larger than the limit, and a smaller one needs only its own size. For
    // a video of 7,000,000,000 bytes and a limit of 4,400,000,000 this gives 4,400,000,000 +
    // 209,715,200 = 4,609,715,200.
    const ULONGLONG need = (analysis.ullVideoSize < limit ? analysis.ullVideoSize : limit) + kShrinkHeadroom;
    if (!CheckFreeSpace(output, (double)need)) {
        char size[32] = {};
        FormatSizeMB(&need, size);
        Message(IDS_SHRINK_NO_SPACE, MB_OK | MB_ICONEXCLAMATION, output, size);
        return;
    }
    app->StartVideoLibrary();

    SHRINK_JOB shrink;
    FillShrinkJob(job, m_pHost->GetSafeHwnd(), output, folderTarget, &shrink);
    const int result = EngineShrink(&shrink);
    if (result >= 0 && !folderTarget) {
        // The disc to shrink may sit in the recorder that must write.
        const int requestSource = job.nSource;
        // The same job now reads from the shrunk folder. The drive number was saved first because
        // the question below still needs it.
        job.nSource = 0;
        job.bFolderSource = 1;
        job.bImageSource = 0;
        lstrcpynA(job.szSourcePath, shrink.szResultFolder, sizeof(job.szSourcePath));
        EnableStatusRefresh(FALSE);
        CString ask;
        ask.LoadString(IDS_SAME_DRIVE_SHRUNK);
        // The user is asked to change discs only when source and target are the same drive.
        // EjectAndAsk gives -1 when there is no drive to eject, which is not IDCANCEL, so the burn
        // goes on.
        if (job.nTarget == requestSource && EjectAndAsk(job.nTarget, ask, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL) {
            EnableStatusRefresh(TRUE);
            DeleteShrunk(shrink);
            FinishJob(job);
            return;
        }
        EngineBurnFolder(&job, shrink.burnData, app->m_shrink.nDvdRam ? 1 : 0);
        EnableStatusRefresh(TRUE);
        // The burn reads from this folder, so it can be deleted only now.
        DeleteShrunk(shrink);
    } else if (result < 0 && !folderTarget) {
        DeleteShrunk(shrink);
    }
    FinishJob(job);
}
