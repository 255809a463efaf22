// The runtime player's files beside the host program.

#include "WizardBurnPages/CRuntimePlayerFileList.h"

#include <stdlib.h>

namespace {

// Finds the files below one folder beside the host program by directory search and adds up their
// sizes. The constructor works out the module folder, SetPlayerFolderName supplies the
// sub-folder's name, and Collect joins the two and fills the lists. SetPlayerFolderName has to run
// before Collect: with the name still empty, Collect would walk the whole module folder.
bool isDots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Every file below the folder, depth first; a junction or symbolic link is
// not entered (a link back up the tree would never end).
void walk(const CString& folder, CStringArray& files) {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA(folder + "\\*.*", &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        // Without this test walk would call itself on "." without end.
        if (isDots(fd.cFileName)) continue;
        const CString path = folder + "\\" + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) walk(path, files);
        } else if (path.Right(1) != "\\") {
            files.Add(path);
        }
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
}

}  // namespace

CRuntimePlayerFileList::CRuntimePlayerFileList() : m_ullTotalSize(0) {
    char module[MAX_PATH] = "";
    ::GetModuleFileNameA(AfxGetInstanceHandle(), module, MAX_PATH);
    char drive[_MAX_DRIVE], dir[_MAX_DIR];
    // The directory part keeps its trailing backslash: C:\Apps\Host.exe gives C:\Apps\, so Collect
    // can append the sub-folder's name directly.
    _splitpath(module, drive, dir, nullptr, nullptr);
    m_strModuleFolder.Format("%s%s", drive, dir);
}

CRuntimePlayerFileList::~CRuntimePlayerFileList() {}

BOOL CRuntimePlayerFileList::SetPlayerFolderName() {
    m_strSubFolderName = "Player";
    return TRUE;
}

BOOL CRuntimePlayerFileList::Collect() {
    m_astrAllFiles.RemoveAll();
    m_astrSubFolderFiles.RemoveAll();
    m_astrTopLevelFiles.RemoveAll();
    m_ullTotalSize = 0;
    const CString player = m_strModuleFolder + m_strSubFolderName;
    walk(player, m_astrAllFiles);
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA(player + "\\*.*", &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (isDots(fd.cFileName)) continue;
            const CString path = player + "\\" + fd.cFileName;
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) m_astrTopLevelFiles.Add(path);
            else if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) walk(path, m_astrSubFolderFiles);
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    // A file that cannot be opened, such as one held open for writing, adds nothing to the total
    // but stays in the lists.
    for (int i = 0; i < m_astrAllFiles.GetSize(); ++i) {
        HANDLE file = ::CreateFileA(m_astrAllFiles[i], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        DWORD high = 0;
        const DWORD low = ::GetFileSize(file, &high);
        // 0xFFFFFFFF is also the valid low half of a 4,294,967,295-byte file, so only the last
        // error tells a failure.
        if (!(low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR)) m_ullTotalSize += ((ULONGLONG)high << 32) | low;
        ::CloseHandle(file);
    }
    return TRUE;
}
