// Adding audio files to the track list: from the open dialog, a folder, a
// drop or a paste of files, all through AddFile.
#include "TrackListCtrl.h"

#include "AudioClientDlg.h"
#include "KVSApp.h"
#include "FolderHelpers.h"
#include "MessageDialogs.h"
#include "ProgressSimpleDialog.h"
#include "q32Comm.h"
#include "audioproj_ids.h"

#include <string.h>

namespace {

// Turns paths from any source into tracks. BeginAdding sets the insert row and forgets the answers
// given in the last batch, AddFile then runs once per file, and EndAdding refreshes totals, ruler
// and controls. AddFile, PreProcess and the length check share m_fileInfo, so one file is handled
// at a time. A negative result from AddFile ends the whole batch, through all levels of a folder
// tree. Files that need conversion or pre-processing get through when AddPathList has set
// m_bDropMode.
const char kConversionFolder[] = "Talix CD-Wav file";

BOOL isFolder(const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Starts the library if needed and then reads the flag again, so a failed start is reported as
// FALSE.
BOOL videoReady() {
    CKVSApp* app = KVSGetApp();
    if (!app) return FALSE;
    // The library is started on first need rather than the add doing nothing.
    if (!app->m_bVideoReady) app->InitVideoLibrary();
    return app->m_bVideoReady;
}

}  // namespace

// Must run before the first AddFile of a batch: the two answers and the insert row are kept in
// members and would otherwise carry over from the batch before. An insert row of -1 appends.
void CTrackListCtrl::BeginAdding(int insertRow) {
    m_nSkipAnswer = 0;
    m_nLongTitleAnswer = 1;
    m_nInsert = insertRow;
}

void CTrackListCtrl::EndAdding() {
    UpdateTotals();
    UpdateRuler();
    ClearSelection();
    m_nCurrent = m_nInsert = -1;
    UpdatePageControls();
}

// Keeps the dialog's result for the rest of the batch: 1 silences later problems, while 2 makes
// AddFile return -1 and so ends the batch.
void CTrackListCtrl::ShowProblem(UINT nFormatId, const char* path) {
    // 1: the user asked to skip every later problem file of this operation.
    if (m_nSkipAnswer == 1) return;
    CMessageDlg dlg(this);
    dlg.SetFormatMessage(path, nFormatId);
    m_nSkipAnswer = (int)dlg.DoModal();
}

// Returns 1 when the track was added, 0 when the file was passed over and the batch may go on, and
// -1 when the batch must end, either by the user's answer or because the list is full.
int CTrackListCtrl::AddFile(const char* path) {
    char name[MAX_PATH] = "";
    const char* base = strrchr(path, '\\');
    base = base ? base + 1 : path;
    strncpy(name, base, MAX_PATH - 1);
    // The title is the file name up to its last dot, so "a.b.wav" becomes "a.b".
    if (char* dot = strrchr(name, '.')) *dot = 0;

    memset(&m_fileInfo, 0, sizeof(m_fileInfo));
    m_fileInfo.cbSize = MEDIA_FILE_INFO_SIZE;
    strncpy(m_fileInfo.szPath, path, sizeof(m_fileInfo.szPath) - 1);
    const BOOL known = uVideoGetFileInfo(&m_fileInfo) > 0;
    const int kind = DiscKind();
    const BOOL needsConversion = known && m_fileInfo.dwKind == UVIDEO_KIND_NEEDS_CONVERSION;
    BYTE minutes = 0, seconds = 0, frames = 0;
    UINT problem = 0;
    BOOL preprocess = needsConversion;
    if (!needsConversion) {
        const BOOL timed = known && gfnComputeTrackLength(&m_fileInfo, kind, &minutes, &seconds, &frames);
        // On a CD a track shorter than five seconds is refused: 0:04 fails and 0:05 passes. A file
        // without sound, or whose length cannot be computed, is refused for every disc kind.
        if (!timed || !m_fileInfo.wHasAudio || (kind == AUDIO_DISC_CD && minutes == 0 && seconds < 5))
            problem = IDS_AUDIO_UNUSABLE_FILE;
        else if (m_fileInfo.dwFlags & 0x4000)
            preprocess = TRUE;
    }
    CString usePath = path;
    if (!problem && preprocess) {
        // A file that needs conversion is converted into the conversion
        // folder; pre-processing runs only for dropped or pasted files.
        const UINT failure = needsConversion ? IDS_AUDIO_UNUSABLE_FILE : IDS_AUDIO_CONVERT_FAIL;
        if (needsConversion && !PrepareConversionFolder())
            problem = failure;
        else if (!m_bDropMode || !((m_fileInfo.dwFlags & 0x2000) || needsConversion))
            problem = failure;
        else if (!PreProcess(path))
            problem = failure;
        else if (needsConversion) {
            // After a successful PreProcess, szPath names the converted file. It is copied here
            // because the record is cleared next and then filled again from the converted file,
            // whose length replaces the values found before.
            const CString converted = m_fileInfo.szPath;
            m_convertedFiles.Add(converted);
            uVideoFreeFileInfo(&m_fileInfo);
            memset(&m_fileInfo, 0, sizeof(m_fileInfo));
            m_fileInfo.cbSize = MEDIA_FILE_INFO_SIZE;
            lstrcpynA(m_fileInfo.szPath, converted, sizeof(m_fileInfo.szPath));
            if (uVideoGetFileInfo(&m_fileInfo) <= 0 || m_fileInfo.dwKind != UVIDEO_KIND_WAV ||
                !gfnComputeTrackLength(&m_fileInfo, kind, &minutes, &seconds, &frames))
                problem = failure;
            usePath = converted;
        }
    }
    // After a conversion m_fileInfo belongs to the converted file, the first record having been
    // freed above, so one call here serves both cases.
    if (known) uVideoFreeFileInfo(&m_fileInfo);
    if (problem) {
        ShowProblem(problem, path);
        return m_nSkipAnswer == 2 ? -1 : 0;
    }

    const int limit = TitleLimit();
    // IDNO stops the question for the rest of the batch. Either way the title is stored with the
    // same limit.
    if ((int)strlen(name) > limit && m_nLongTitleAnswer != IDNO) {
        CString message, number;
        number.Format("%d", limit);
        AfxFormatString2(message, IDS_AUDIO_TITLE_ASK, name, number);
        m_nLongTitleAnswer = AfxMessageBox(message, MB_YESNO | MB_ICONQUESTION);
    }
    TRACK_RECORD record;
    memset(&record, 0, sizeof(record));
    gfnStoreFieldText(record.szTitle, sizeof(record.szTitle), name, limit);

    TRACK_ENTRY entry;
    memset(&entry, 0, sizeof(entry));
    entry.bMinutes = minutes;
    entry.bSeconds = seconds;
    entry.bFrames = frames;
    ::MultiByteToWideChar(CP_ACP, 0, usePath, -1, entry.wszPath, 260);
    // MultiByteToWideChar leaves no terminator when the text does not fit, so the last element is
    // set to zero by hand.
    entry.wszPath[259] = 0;
    ::MultiByteToWideChar(CP_ACP, 0, record.szTitle, -1, entry.wszTitle, 260);
    entry.wszTitle[259] = 0;

    if (GetItemCount() >= TrackLimit()) {
        CString message, number;
        number.Format("%d", TrackLimit());
        AfxFormatString1(message, IDS_AUDIO_TRACK_LIMIT, number);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return -1;
    }
    m_nCurrent = m_nInsert;
    if (m_nInsert >= 0 && m_nInsert < GetItemCount() - 1) {
        // Moving the insert row on after each track keeps the batch in order: two files inserted
        // at row 2 of a long list end up in rows 2 and 3.
        InsertTrack(m_nInsert, entry, record);
        ++m_nInsert;
    } else {
        InsertTrack(-1, entry, record);
    }
    return 1;
}

// Makes the working folder and the conversion folder below it if they are missing, noting in
// m_createdFolders each one made here, then points the library to it. FALSE means that nothing can
// be converted.
BOOL CTrackListCtrl::PrepareConversionFolder() {
    CString work;
    gfnGetWorkingFolder(&work);
    if (work.IsEmpty()) return FALSE;
    if (!isFolder(work)) {
        // Every folder on the way that is made now is this list's.
        CStringArray missing;
        for (CString at = work; !at.IsEmpty() && !isFolder(at);) {
            while (!at.IsEmpty() && at[at.GetLength() - 1] == '\\') at = at.Left(at.GetLength() - 1);
            missing.Add(at);
            const int slash = at.ReverseFind('\\');
            at = slash > 0 ? at.Left(slash) : CString();
        }
        if (!ufdCreateDir(work)) return FALSE;
        // The walk went from the deepest folder upwards, so the list is read backwards to record
        // parents before their children.
        for (INT_PTR i = missing.GetSize() - 1; i >= 0; --i) m_createdFolders.Add(missing[i]);
    }
    // The name is appended without a separator, so the working folder has to end in a backslash.
    const CString folder = work + kConversionFolder;
    if (!isFolder(folder)) {
        if (!::CreateDirectoryA(folder, nullptr)) return FALSE;
        m_createdFolders.Add(folder);
    }
    BOOL known = FALSE;
    for (INT_PTR i = 0; i < m_workFolders.GetSize(); ++i) known |= m_workFolders[i] == work;
    if (!known) m_workFolders.Add(work);
    return uVideoSetPreProcessFolder(folder);
}

namespace {

int CALLBACK preProcessProgress(DWORD, void* context, DWORD total, DWORD done) {
    CSimpleProgressDlg* dialog = static_cast<CSimpleProgressDlg*>(context);
    if (dialog && dialog->m_hWnd && dialog->IsWindowVisible() && total) {
        // The division is done in double because done * 100 would overflow 32 bits on large files.
        // A total of zero was ruled out above.
        dialog->SetPos((int)((double)done / total * 100.0));
        dialog->UpdateWindow();
    }
    return 1;
}

}  // namespace

// Runs the library's pre-processing on the file described by m_fileInfo; path is just the text
// shown. If the progress dialog cannot be created, the work still runs, with a null context that
// the callback accepts.
BOOL CTrackListCtrl::PreProcess(const char* path) {
    CSimpleProgressDlg dialog(this);
    const BOOL shown = dialog.Create(this);
    if (shown) {
        dialog.SetText(path);
        dialog.SetRange(100);
        dialog.ShowWindow(SW_SHOW);
        dialog.UpdateWindow();
    }
    const int result = uVideoPreProcessFile(&m_fileInfo, preProcessProgress, shown ? &dialog : nullptr);
    if (shown) {
        dialog.ShowWindow(SW_HIDE);
        dialog.DestroyWindow();
    }
    return result > 0;
}

// Adds at the current row without setting m_bDropMode, so files that need conversion or
// pre-processing are reported as problems here. Returns the result of the last file tried.
int CTrackListCtrl::AddFileList(const CStringArray& paths) {
    CWaitCursor wait;
    BeginAdding(m_nCurrent);
    int result = 0;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        result = AddFile(paths[i]);
        if (result < 0) break;
    }
    EndAdding();
    return result;
}

// Adds a folder's files and, by calling itself, its subfolders, in the order the search returns
// them. Each level puts back the current directory it found. Returns 0 for something that is not a
// folder, otherwise the last result.
int CTrackListCtrl::AddFolderTree(const char* folder) {
    CString path = folder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += '\\';
    char remembered[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, remembered);
    if (!isFolder(path)) return 0;
    ::SetCurrentDirectoryA(path);
    int result = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA(path + "*.*", &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // In a do-while loop, continue jumps to the condition, so the next entry is still
            // fetched and the earlier result is kept.
            if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..")) continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A link to a folder may lead back up the tree: not followed.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
                result = AddFolderTree(path + found.cFileName);
            } else {
                result = AddFile(path + found.cFileName);
            }
        } while (result >= 0 && ::FindNextFileA(search, &found));
        ::FindClose(search);
    }
    ::SetCurrentDirectoryA(remembered);
    return result;
}

void CTrackListCtrl::AddDroppedFiles(HDROP drop) {
    CStringArray paths;
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char path[MAX_PATH + 1] = "";
        ::DragQueryFileA(drop, i, path, sizeof(path));
        paths.Add(path);
    }
    // DragQueryPoint already answers in client coordinates, so nothing is converted here, unlike
    // in the OLE drop. Names and point are both read before DragFinish frees the handle.
    POINT point = {0, 0};
    ::DragQueryPoint(drop, &point);
    ::DragFinish(drop);
    CPoint at(point);
    AddDroppedPaths(paths, HitTest(at));
}

void CTrackListCtrl::AddDroppedPaths(const CStringArray& paths, int insertRow) {
    if (!videoReady()) return;
    Stop();
    CWaitCursor wait;
    BeginAdding(insertRow);
    AddPathList(paths);
    EndAdding();
}

// Needs BeginAdding first and leaves the closing refresh to the caller. The mode is reset after
// the loop, also when a file ended the batch early, so that a later AddFileList does not run in
// drop mode.
void CTrackListCtrl::AddPathList(const CStringArray& paths) {
    m_bDropMode = TRUE;
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const int result = isFolder(paths[i]) ? AddFolderTree(paths[i]) : AddFile(paths[i]);
        if (result < 0) break;
    }
    m_bDropMode = FALSE;
}
