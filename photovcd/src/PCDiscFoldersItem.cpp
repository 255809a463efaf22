/*
 * Lays out the disc's folder tree in the work folder and fills it from a CPCDiscContent. SetFolder
 * must come first, as it points the four folder items at their parents; Stage then copies media,
 * program files and plug-ins and writes the viewer's settings. GetPaths hands out the results.
 */
#include "PCDiscFoldersItem.h"

#include "FileHelpers.h"
#include "PCDiscContent.h"

void CPCDiscFoldersItem::SetFolder(LPCSTR lpszFolder) {
    CWorkItem::SetFolder(lpszFolder);
    if (m_strBaseFolder.IsEmpty()) {
        // No work folder: nothing may be made or copied at the drive root.
        for (CFolderItem* pItem : {&m_media, &m_program, &m_fio, &m_vio}) pItem->SetFolder("");
        return;
    }
    for (CFolderItem* pItem : {&m_media, &m_program}) {
        pItem->SetFolder(m_strBaseFolder);
        pItem->SetOptions(TRUE, TRUE);
    }
    // The plug-in items have this folder as their parent, so it is made before they are pointed at
    // it. If it already exists the call merely fails, and the result is not looked at.
    CString strProgram = JoinFolder(m_strBaseFolder, "Talix");
    ::CreateDirectoryA(strProgram, nullptr);
    m_fio.SetFolder(strProgram);
    m_vio.SetFolder(strProgram);
    CreateSubfolder(strProgram, "Talix.dat");
}

// The program files go before the plug-ins, whose folders lie inside "Talix", and before the
// settings, which need the program folder's path.
BOOL CPCDiscFoldersItem::Stage(const CPCDiscContent& content) {
    if (!m_media.CopyFiles(content.GetSources(), "Media", FALSE, &content.GetDiscNames())) return FALSE;
    if (!m_program.CopyFiles(content.GetRuntimeFiles(), "Talix", FALSE)) return FALSE;
    if (!m_fio.CopyFiles(content.GetFioFiles(), "fio", FALSE)) return FALSE;
    if (!m_vio.CopyFiles(content.GetVioFiles(), "vio", FALSE)) return FALSE;
    if (!WriteViewerSettings(content)) return FALSE;
    m_strAutorun = content.GetAutorunPath();
    m_strViewer = content.GetRunnerPath();
    // Reached only when every step succeeded; an early return skips it and leaves the two paths
    // above unchanged.
    CWorkItem::Invalidate(FALSE);
    return TRUE;
}

BOOL CPCDiscFoldersItem::WriteViewerSettings(const CPCDiscContent& content) {
    CString strProgram = m_program.GetFolder();
    // "Talix.dat" goes with the program folder when that was made afresh.
    CreateSubfolder(strProgram, "Talix.dat");
    CString strIni = JoinFolder(strProgram, "talix.dat\\snv.ini");
    if (FileExists(content.GetAppIni())) {
        if (!::CopyFileA(content.GetAppIni(), strIni, FALSE)) return FALSE;
        // A copy keeps the source's read-only attribute.
        ::SetFileAttributesA(strIni, FILE_ATTRIBUTE_NORMAL);
    } else if (FileExists(strIni)) {
        // The program has no settings yet: the viewer gets only its own.
        DeleteFileForce(strIni, TRUE);
    }
    // Written after the copy, so these two values replace whatever the program's own settings say.
    return ::WritePrivateProfileStringA("VIODRIVER", "TalixVideoPlay", "0", strIni) &&
           ::WritePrivateProfileStringA("VIODRIVER", "TalixAudioPlay", "0", strIni);
}

void CPCDiscFoldersItem::GetPaths(CString& strAutorun, CString& strViewer, CString& strProgramFolder,
                                  CString& strMediaFolder) const {
    strAutorun = m_strAutorun;
    strViewer = m_strViewer;
    strProgramFolder = m_program.GetFolder();
    strMediaFolder = m_media.GetFolder();
}
