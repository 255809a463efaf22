/*
 * Finds, names, joins, copies and deletes files for the disc items, through the ANSI file calls.
 * Paths are walked with CharNextA, because the second byte of a double-byte character can equal a
 * backslash. Existence checks go through FileExists, which the naming and copying helpers use to
 * find a free name. Deleting a tree goes depth first and hands a stop up through each level, so
 * that parents of a folder left standing are not tried either.
 */
#include "FileHelpers.h"

#include <q32Comm.h>
#include <winnetwk.h>

namespace {

BOOL EndsWithSlash(const CString& str) {
    int n = str.GetLength();
    if (n == 0) return FALSE;
    // A trail byte 0x5C of a double-byte character is no backslash.
    LPCSTR psz = str;
    // Whether a byte is a trail byte can only be told by walking from the start. When the last
    // character is double-byte, pLast stops on its lead byte at n - 2 and the final test fails.
    LPCSTR pLast = nullptr;
    for (LPCSTR p = psz; *p; p = ::CharNextA(p)) pLast = p;
    return pLast && *pLast == '\\' && pLast == psz + n - 1;
}

// An empty folder stays empty here, so the joined path is relative; JoinFolder differs in this.
CString WithSlash(LPCSTR lpszFolder) {
    CString str = lpszFolder ? lpszFolder : "";
    if (!str.IsEmpty() && !EndsWithSlash(str)) str += '\\';
    return str;
}

// Offset of the name part: after the last "/", ":" or backslash.
int NameStart(LPCSTR psz) {
    int nStart = 0;
    for (LPCSTR p = psz; *p; p = ::CharNextA(p)) {
        if (*p == '\\' || *p == '/' || *p == ':') nStart = (int)(p - psz) + 1;
    }
    return nStart;
}

// Offset of the extension's dot in a name; -1 without one, or when the dot
// comes first.
int ExtensionDot(LPCSTR pszName) {
    // The last dot wins: "a.tar.gz" gives 5, so the title is "a.tar" and the extension "gz".
    // ".profile" gives 0 and is reported as -1.
    int nDot = -1;
    for (LPCSTR p = pszName; *p; p = ::CharNextA(p)) {
        if (*p == '.') nDot = (int)(p - pszName);
    }
    return nDot > 0 ? nDot : -1;
}

// "\\server\share" of a network path; empty for other paths.
CString ShareOf(LPCSTR lpszPath) {
    if (lpszPath[0] != '\\' || lpszPath[1] != '\\' || lpszPath[2] == '?' || lpszPath[2] == '.') return CString();
    CString str = lpszPath;
    // For "\\srv\pics\a.jpg" the server ends at 5 and the share at 10, giving "\\srv\pics". A
    // result of 2 means an empty server name, -1 that no share follows.
    int nServerEnd = str.Find('\\', 2);
    if (nServerEnd <= 2) return CString();
    int nShareEnd = str.Find('\\', nServerEnd + 1);
    return nShareEnd < 0 ? str : str.Left(nShareEnd);
}

BOOL FindEntry(LPCSTR lpszPath, WIN32_FIND_DATAA* pData) {
    HANDLE hFind = ::FindFirstFileA(lpszPath, pData);
    if (hFind == INVALID_HANDLE_VALUE) return FALSE;
    ::FindClose(hFind);
    return TRUE;
}

BOOL LookUp(LPCSTR lpszPath, ULONGLONG* pSize) {
    // The attributes, not a directory search: a name with wildcards must not
    // match other files.
    if (::GetFileAttributesA(lpszPath) == INVALID_FILE_ATTRIBUTES) return FALSE;
    // The path is known to exist by now, so a size that cannot be read becomes 0 and does not turn
    // the answer into "missing".
    if (pSize) {
        CFileStatus status;
        WIN32_FIND_DATAA data;
        if (CFile::GetStatus(lpszPath, status)) {
            *pSize = status.m_size;
        } else if (FindEntry(lpszPath, &data)) {
            *pSize = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
        } else {
            *pSize = 0;
        }
    }
    return TRUE;
}

// Deletes what is inside a folder; FALSE when a file's status stopped it.
BOOL DeleteContents(const CString& strFolder, int& nDeleted) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(JoinFolder(strFolder, "*.*"), &data);
    // Nothing could be listed, so nothing blocks the caller from trying to remove the folder
    // itself.
    if (hFind == INVALID_HANDLE_VALUE) return TRUE;
    BOOL bGoOn = TRUE;
    do {
        // Following "." or ".." would recurse without end or delete outside the tree.
        if (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0) continue;
        CString strPath = JoinFolder(strFolder, data.cFileName);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            bGoOn = DeleteContents(strPath, nDeleted);
            if (bGoOn) ::RemoveDirectoryA(strPath);
            // In a do-while loop, continue jumps to the condition, so a FALSE from the sub-folder
            // ends this level too.
            continue;
        }
        CFileStatus status;
        if (!CFile::GetStatus(strPath, status)) {
            bGoOn = FALSE;
            break;
        }
        // DeleteFileA refuses a read-only file, so the attribute has to go first.
        if (status.m_attribute & FILE_ATTRIBUTE_READONLY) {
            status.m_attribute &= (BYTE)~FILE_ATTRIBUTE_READONLY;
            try {
                CFile::SetStatus(strPath, status);
            } catch (CException* e) {
                e->Delete();
                bGoOn = FALSE;
                break;
            }
        }
        // A file that cannot be deleted does not stop the loop; it is not counted, and its folder
        // then stays because RemoveDirectoryA needs an empty one.
        if (::DeleteFileA(strPath)) ++nDeleted;
    } while (bGoOn && ::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return bGoOn;
}

}  // namespace

BOOL FileExists(LPCSTR lpszPath, ULONGLONG* pSize, BOOL bConnect) {
    if (!lpszPath || !*lpszPath) return FALSE;
    if (LookUp(lpszPath, pSize)) return TRUE;
    CString strShare = bConnect ? ShareOf(lpszPath) : CString();
    if (strShare.IsEmpty()) return FALSE;
    // With no local name the share is connected without a drive letter; the null user and password
    // mean the current user's credentials.
    NETRESOURCEA resource = {};
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpRemoteName = strShare.GetBuffer(0);
    DWORD dwResult = ::WNetAddConnection2A(&resource, nullptr, nullptr, 0);
    strShare.ReleaseBuffer();
    return dwResult == NO_ERROR && LookUp(lpszPath, pSize);
}

CString NewTempName(LPCSTR lpszExt, LPCSTR lpszFolder) {
    CString strFolder;
    if (lpszFolder && *lpszFolder && FileExists(lpszFolder, nullptr, TRUE)) {
        strFolder = lpszFolder;
    } else {
        char szTemp[MAX_PATH + 1] = "";
        // GetTempPathA returns the size it needs when the buffer is too small, so only a value
        // below the buffer size means the path was written.
        DWORD n = ::GetTempPathA(sizeof szTemp, szTemp);
        if (n > 0 && n < sizeof szTemp) strFolder = szTemp;
    }
    strFolder = WithSlash(strFolder);
    LPCSTR pszExt = (lpszExt && *lpszExt) ? lpszExt : "tmp";
    DWORD dwTick = ::GetTickCount();
    // The clock only picks the starting number and i steps on from it. A tick of 123456 gives
    // 23456, so the first name is "snv05ba0" with the extension.
    for (DWORD i = 0; i < 1000; ++i) {
        CString strName;
        strName.Format("%ssnv%05lx.%s", (LPCSTR)strFolder, (unsigned long)((i + dwTick) % 100000), pszExt);
        if (!FileExists(strName)) return strName;
    }
    return CString();
}

BOOL CreateTempFolder(LPCSTR lpszFolder, CString& strFolder) {
    strFolder.Empty();
    // A name another program takes between the check and the making is
    // passed over for the next one.
    for (int nTry = 0; nTry < 1000; ++nTry) {
        CString strName = NewTempName(nullptr, lpszFolder);
        if (strName.IsEmpty()) return FALSE;
        // Set before the attempt, so that after a failure the caller can show which name was
        // tried.
        strFolder = strName;
        if (::CreateDirectoryA(strName, nullptr)) return TRUE;
        DWORD dwError = ::GetLastError();
        // Any other error, such as a denied or missing parent folder, would come back for the next
        // name as well, so the search ends.
        if (dwError != ERROR_ALREADY_EXISTS && dwError != ERROR_FILE_EXISTS) return FALSE;
    }
    return FALSE;
}

CString JoinPath(LPCSTR lpszFolder, LPCSTR lpszName, LPCSTR lpszExt) {
    CString strFolder = WithSlash(lpszFolder);
    CString strName = lpszName ? lpszName : "";
    CString strExt;
    if (lpszExt) {
        strExt = ".";
        strExt += lpszExt;
    }
    int nTotal = strFolder.GetLength() + strName.GetLength() + strExt.GetLength();
    if (nTotal >= MAX_PATH) {
        // Only the name is shortened; folder and extension stay whole. A folder of 20 characters
        // with its slash and ".jpg" leave 259 - 20 - 4 = 235 for the name.
        int nCut = MAX_PATH - 1 - strFolder.GetLength() - strExt.GetLength();
        if (nCut > 0 && nCut < strName.GetLength()) strName = strName.Left(nCut);
    }
    return strFolder + strName + strExt;
}

CString JoinFolder(LPCSTR lpszFolder, LPCSTR lpszName) {
    CString str = lpszFolder ? lpszFolder : "";
    // An empty folder also gets a backslash, which makes the result a path at the current drive's
    // root. Callers must rule out an empty folder first.
    if (!EndsWithSlash(str)) str += '\\';
    return str + (lpszName ? lpszName : "");
}

BOOL CopyIntoFolder(LPCSTR lpszFolder, LPCSTR lpszSource, BOOL bRenameOnClash, LPCSTR lpszNewName) {
    CString strTarget;
    if (lpszNewName) {
        // A given new name skips the clash test, so bRenameOnClash has no effect and an existing
        // file is replaced.
        strTarget = JoinPath(lpszFolder, lpszNewName);
    } else {
        CString strName = GetFileName(lpszSource);
        strTarget = JoinPath(lpszFolder, strName);
        if (bRenameOnClash && FileExists(strTarget)) {
            CString strTitle = GetFileTitle(strName);
            CString strExt = GetFileExtension(strName);
            for (int n = 2; n <= 9999; ++n) {
                CString strTry;
                strTry.Format("%s%d", (LPCSTR)strTitle, n);
                // Passing null for an empty extension avoids a trailing dot: "readme" becomes
                // "readme2", not "readme2.".
                strTarget = JoinPath(lpszFolder, strTry, strExt.IsEmpty() ? nullptr : (LPCSTR)strExt);
                if (!FileExists(strTarget)) break;
            }
        }
    }
    return ::CopyFileA(lpszSource, strTarget, FALSE);
}

CString GetFileName(LPCSTR lpszPath) {
    if (!lpszPath) return CString();
    CString strName = lpszPath + NameStart(lpszPath);
    if (strName.GetLength() > 255) strName = strName.Left(255);
    return strName;
}

CString GetFileTitle(LPCSTR lpszPath) {
    CString strName = GetFileName(lpszPath);
    int nDot = ExtensionDot(strName);
    return nDot < 0 ? strName : strName.Left(nDot);
}

CString GetFileExtension(LPCSTR lpszPath) {
    CString strName = GetFileName(lpszPath);
    int nDot = ExtensionDot(strName);
    return nDot < 0 ? CString() : strName.Mid(nDot + 1);
}

CString GetFolderOf(LPCSTR lpszPath, BOOL bStrip) {
    if (!lpszPath) return CString();
    CString strFolder(lpszPath, NameStart(lpszPath));
    // Stripping "C:\a.jpg" leaves "C:"; a bare file name gives an empty folder.
    if (bStrip && EndsWithSlash(strFolder)) strFolder = strFolder.Left(strFolder.GetLength() - 1);
    return strFolder;
}

int DeleteTree(LPCSTR lpszFolder) {
    // An empty path must stop here: JoinFolder would turn it into the root of the current drive,
    // and that would be emptied.
    if (!lpszFolder || !*lpszFolder) return 0;
    int nDeleted = 0;
    CString strFolder = lpszFolder;
    // The count covers files deleted before a stop too, so it does not tell whether the folder
    // itself is gone.
    if (DeleteContents(strFolder, nDeleted)) ::RemoveDirectoryA(strFolder);
    return nDeleted;
}

BOOL DeleteFileForce(LPCSTR lpszPath, BOOL bClearReadOnly) {
    if (bClearReadOnly) {
        DWORD dwAttr = ::GetFileAttributesA(lpszPath);
        if (dwAttr != INVALID_FILE_ATTRIBUTES && (dwAttr & FILE_ATTRIBUTE_READONLY))
            ::SetFileAttributesA(lpszPath, dwAttr & ~FILE_ATTRIBUTE_READONLY);
    }
    return ::DeleteFileA(lpszPath);
}

void DeleteSubfolder(LPCSTR lpszFolder, LPCSTR lpszName) {
    CString strPath = JoinFolder(lpszFolder, lpszName);
    if (FileExists(strPath)) DeleteTree(strPath);
}

BOOL CreateSubfolder(LPCSTR lpszFolder, LPCSTR lpszName) {
    CString strPath = JoinFolder(lpszFolder, lpszName);
    // A folder left from an earlier call counts as success.
    return ::CreateDirectoryA(strPath, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

BOOL GetAppIniPath(CString& strPath) {
    char szFolder[MAX_PATH] = "";
    char szIni[MAX_PATH] = "";
    if (!q32GetAppDataFolder(0, 0, 0, szFolder, MAX_PATH, 0, TRUE) || !q32GetAppIni(szIni, MAX_PATH)) return FALSE;
    strPath = JoinFolder(szFolder, szIni);
    return TRUE;
}
