/*
 * Gathers what a PC picture disc needs and holds it as lists of source paths for the work set to
 * copy. PrepareFromSlideShow drives it: viewer files and plug-ins are listed first, then a
 * temporary run folder is made, the show is saved there with its media renamed, and the autorun
 * and info files are written. AddMediaFile fills two parallel lists, so one index gives both a
 * source and its name on the disc. The temporary files live as long as the object, so it must
 * outlive any copying from its paths.
 */
#include "PCDiscContent.h"

#include <SNVWVCD_Res_ids.h>
#include <SnvSlide.h>
#include <pcviewer/ViewerFiles.h>
#include <q32File.h>

#include "FileHelpers.h"
#include "PluginTexts.h"
#include "ProductInfo.h"

namespace {

const int kMaxDiscName = 64;

// The folder of the module this code is in, with a trailing backslash.
CString ThisModuleFolder() {
    // The function's own address picks out the module holding this code, which need not be the
    // program's main executable. The reference count is left unchanged, so there is no handle to
    // free.
    HMODULE hModule = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         (LPCSTR)&ThisModuleFolder, &hModule);
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(hModule, szPath, MAX_PATH);
    return GetFolderOf(szPath, FALSE);
}

// Asks the directory only, without opening the file. CollectRuntimeFiles uses it to tell a file
// that is absent, and passed over, from one that is there but fails the stricter test and stops
// the collection.
BOOL Found(LPCSTR lpszPath) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(lpszPath, &data);
    if (hFind == INVALID_HANDLE_VALUE) return FALSE;
    ::FindClose(hFind);
    return TRUE;
}

BOOL IsSkipped(LPCSTR lpszName) {
    for (LPCSTR pszSkipped : pcviewer::kSkippedFiles) {
        if (lstrcmpiA(lpszName, pszSkipped) == 0) return TRUE;
    }
    return FALSE;
}

// The files of a folder (not its sub-folders), less the skipped names when
// asked.
void AddFolderFiles(const CString& strFolder, BOOL bSkip, CStringArray& list) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(JoinFolder(strFolder, "*.*"), &data);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do {
        // Sub-folders, with "." and "..", are dropped here. In a do-while loop "continue" still
        // runs FindNextFileA, so the search moves on.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (bSkip && IsSkipped(data.cFileName)) continue;
        list.Add(JoinFolder(strFolder, data.cFileName));
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
}

// Returns FALSE so that a caller can report and fail in one statement. The LPCSTR parameter also
// turns a caller's CString into a plain pointer before it enters the variable arguments.
BOOL ViewerFileMissing(LPCSTR lpszPath) {
    PluginMessageBox(MB_OK | MB_ICONSTOP, IDS_WVCD_VIEWER_MISSING, lpszPath);
    return FALSE;
}

ULONGLONG SizeOf(LPCSTR lpszPath) {
    ULONGLONG nSize = 0;
    return FileExists(lpszPath, &nSize) ? nSize : 0;
}

// An empty file of this run's; FALSE when it cannot be made.
BOOL CreateEmpty(LPCSTR lpszPath) {
    HANDLE h = ::CreateFileA(lpszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    ::CloseHandle(h);
    return TRUE;
}

}  // namespace

// File names are later appended to this folder without a separator, so it must end in a backslash;
// joining with an empty name is there to give it one. An empty folder counts as NULL.
CPCDiscContent::CPCDiscContent(LPCSTR lpszModuleFolder) {
    m_strModuleFolder = (lpszModuleFolder && *lpszModuleFolder) ? JoinFolder(lpszModuleFolder, "")
                                                                 : ThisModuleFolder();
}

// MakeRunFolder alone sets the flag, so an object that never got that far deletes nothing. The
// slide-show path may be empty when its copy could not be saved.
CPCDiscContent::~CPCDiscContent() {
    if (!m_bTempFilesMade) return;
    for (const CString* pPath : {&m_strAutorun, &m_strSlideShow, &m_strInfo}) {
        if (!pPath->IsEmpty()) DeleteFileForce(*pPath, TRUE);
    }
    // Only this run's files were in the folder.
    if (!m_strRunFolder.IsEmpty()) DeleteTree(m_strRunFolder);
}

// The lists are added to, not cleared, so prepare an object once. MakeRunFolder must come before
// the two steps after it, because it sets the paths they write to.
BOOL CPCDiscContent::PrepareFromSlideShow(LPCSTR lpszSlideShow) {
    if (!CollectRuntimeFiles()) return FALSE;
    AddFolderFiles(m_strModuleFolder + pcviewer::kFormatPlugins, TRUE, m_fio);
    AddFolderFiles(m_strModuleFolder + pcviewer::kVideoPlugins, FALSE, m_vio);
    GetAppIniPath(m_strAppIni);
    CString strRunner = m_strModuleFolder + pcviewer::kRunner;
    // A missing runner is no error: its path stays empty and it adds nothing to the total size.
    m_strRunner = FileExists(strRunner) ? strRunner : CString();

    if (!MakeRunFolder()) return FALSE;
    if (!RewriteSlideShow(lpszSlideShow)) return FALSE;
    WriteAutorunAndInfo();
    // The info file travels with the run-time files and so lands in the viewer's program folder,
    // not beside the autorun file.
    m_runtime.Add(m_strInfo);
    return TRUE;
}

BOOL CPCDiscContent::CollectRuntimeFiles() {
    for (LPCSTR pszName : pcviewer::kRuntimeFiles) {
        CString strPath = m_strModuleFolder + pszName;
        if (!Found(strPath) || IsSkipped(pszName)) continue;
        // The MPEG module's presence in the module folder only decides whether it is wanted; the
        // file listed is the one in the data folder, and the collection fails if that one is
        // missing.
        if (lstrcmpiA(pszName, pcviewer::kMpegModule) == 0) {
            strPath = JoinFolder(m_strModuleFolder + pcviewer::kDataFolder, pcviewer::kMpegModule);
            if (!FileExists(strPath)) return ViewerFileMissing(strPath);
        }
        if (!q32FileExists(strPath)) return ViewerFileMissing(strPath);
        m_runtime.Add(strPath);
    }
    AddFolderFiles(JoinFolder(m_strModuleFolder + pcviewer::kDataFolder, pcviewer::kMpegFolder), FALSE, m_runtime);

    char szSystem[MAX_PATH] = "";
    ::GetSystemDirectoryA(szSystem, MAX_PATH);
    for (LPCSTR pszName : pcviewer::kSystemFiles) {
        CString strPath = JoinFolder(szSystem, pszName);
        if (!Found(strPath)) continue;
        if (!q32FileExists(strPath)) return ViewerFileMissing(strPath);
        m_runtime.Add(strPath);
    }
    return TRUE;
}

BOOL CPCDiscContent::MakeRunFolder() {
    // The run folder is made once per object; a further call keeps it and clears the three files
    // out of it.
    if (m_strRunFolder.IsEmpty()) {
        CString strFolder;
        if (!CreateTempFolder(nullptr, strFolder)) return FALSE;
        m_strRunFolder = strFolder;
        m_bTempFilesMade = TRUE;
    }
    m_strSlideShow = JoinFolder(m_strRunFolder, "AutoSlideShow.sls");
    m_strAutorun = JoinFolder(m_strRunFolder, "autorun.inf");
    m_strInfo = JoinFolder(m_strRunFolder, "q32comm.ini");
    for (const CString* pPath : {&m_strSlideShow, &m_strAutorun, &m_strInfo}) {
        if (FileExists(*pPath)) DeleteFileForce(*pPath, TRUE);
    }
    return TRUE;
}

// Works on the show in memory: each media file found is registered with AddMediaFile, and the name
// that comes back replaces the path in the show. Saving comes last, so the copy holds the disc
// names, and the show passed in is not saved over.
BOOL CPCDiscContent::RewriteSlideShow(LPCSTR lpszSlideShow) {
    HSNVSHOW hShow = snvLoadShow(lpszSlideShow);
    if (!hShow) return FALSE;
    CString strName;
    int nItems = snvGetItemCount(hShow);
    for (int i = 0; i < nItems; ++i) {
        SNVSLIDE_ITEM item = {};
        item.cbSize = sizeof item;
        // Paths read from the document are never connected to.
        if (!snvGetItem(hShow, i, &item) || !FileExists(item.szFile)) continue;
        if (item.nKind != SNV_ITEM_PICTURE && item.nKind != SNV_ITEM_VIDEO && item.nKind != SNV_ITEM_MOVING) continue;
        AddMediaFile(item.szFile, strName);
        snvSetItemFile(hShow, i, strName);
        // A second file is looked at only for items whose main file passed the tests above.
        if (item.szFile2[0] && FileExists(item.szFile2) &&
            (item.nFile2Kind == SNV_FILE2_SOUND || item.nFile2Kind == SNV_FILE2_OVERLAY)) {
            AddMediaFile(item.szFile2, strName);
            snvSetItemFile2(hShow, i, strName);
        }
    }
    // A missing sound keeps its name, as a missing picture does: it cannot
    // be copied onto the disc.
    for (int s = 0; s < snvGetSoundCount(hShow); ++s) {
        for (int f = 0; f < snvGetSoundFileCount(hShow, s); ++f) {
            char szSound[MAX_PATH] = "";
            if (!snvGetSoundFile(hShow, s, f, szSound, MAX_PATH) || !FileExists(szSound)) continue;
            AddMediaFile(szSound, strName);
            snvSetSoundFile(hShow, s, f, strName);
        }
    }
    if (snvSaveShow(hShow, m_strSlideShow) && FileExists(m_strSlideShow)) {
        // The copy itself goes onto the disc as a media file. Being added last, it is the one to
        // get a suffix if a media file already has its name.
        AddMediaFile(m_strSlideShow, strName);
    } else {
        m_strSlideShow.Empty();
    }
    snvFreeShow(hShow);
    return TRUE;
}

void CPCDiscContent::WriteAutorunAndInfo() {
    if (CreateEmpty(m_strAutorun)) {
        ::WritePrivateProfileStringA("autorun", "open", "SlideRunner.exe", m_strAutorun);
        ::WritePrivateProfileStringA("autorun", "icon", "SlideRunner.exe", m_strAutorun);
    }
    // The file is made empty first, so no entries from an earlier one survive, and the entries are
    // skipped when it cannot be made.
    if (CreateEmpty(m_strInfo)) {
        const QLC_PRODUCT_INFO& info = GetProductInfo();
        ::WritePrivateProfileStringA("Info", "Name", info.szProductKeyName, m_strInfo);
        ::WritePrivateProfileStringA("Info", "Version", info.szProductVersion, m_strInfo);
        ::WritePrivateProfileStringA("Info", "AppIni", "slideview.ini", m_strInfo);
    }
}

// Sources are not compared, so a picture used twice is listed twice, as "a.jpg" and "a-1.jpg".
int CPCDiscContent::AddMediaFile(LPCSTR lpszSource, CString& strDiscName) {
    int nIndex = (int)m_sources.GetSize();
    m_sources.Add(lpszSource);

    CString strName = GetFileName(lpszSource);
    int nDot = strName.ReverseFind('.');
    CString strBase = nDot < 0 ? strName : strName.Left(nDot);
    CString strExt = nDot < 0 ? CString() : strName.Mid(nDot + 1);
    if (strName.GetLength() >= kMaxDiscName) {
        // Cut the title so that the name has 64 characters with its
        // extension (a name without one keeps its first 64).
        int nTitle = strExt.IsEmpty() ? kMaxDiscName : kMaxDiscName - 1 - strExt.GetLength();
        // An extension of 63 characters or more would leave no title at all; one character is
        // kept.
        if (nTitle < 1) nTitle = 1;
        strBase = strBase.Left(nTitle);
        strName = strExt.IsEmpty() ? strBase : strBase + "." + strExt;
    }

    CString strCandidate = strName;
    int n = 1;
    for (INT_PTR i = 0; i < m_discNames.GetSize(); ++i) {
        if (m_discNames[i].CompareNoCase(strCandidate) != 0) continue;
        strCandidate.Format("%s-%i", (LPCSTR)strBase, n++);
        if (!strExt.IsEmpty()) strCandidate += "." + strExt;
        // The new candidate may equal a name already passed, so the search starts again from the
        // first. With "a.jpg" and "a-1.jpg" taken, another "a.jpg" becomes "a-1.jpg", collides
        // again and ends as "a-2.jpg".
        i = -1;
    }
    strDiscName = strCandidate;
    m_discNames.Add(strCandidate);
    return nIndex;
}

ULONGLONG CPCDiscContent::GetTotalSize(int* pnCount) const {
    ULONGLONG nTotal = 0;
    int nCount = 0;
    for (const CStringArray* pList : {&m_sources, &m_runtime, &m_fio, &m_vio}) {
        for (INT_PTR i = 0; i < pList->GetSize(); ++i) nTotal += SizeOf(pList->GetAt(i));
        nCount += (int)pList->GetSize();
    }
    // These three are in none of the lists, so they add to the bytes but not to the count. The
    // info file and the slide-show copy are already counted through their lists.
    for (const CString* pPath : {&m_strAutorun, &m_strRunner, &m_strAppIni}) nTotal += SizeOf(*pPath);
    if (pnCount) *pnCount = nCount;
    return nTotal;
}
