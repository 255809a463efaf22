// The authoring program's project and its file.

#include "kntDiscModel/CKTRProject.h"

#include <string.h>

#include "afx/CArchive.h"
#include "afx/CException.h"
#include "afx/CFile.h"

namespace {

// Keeps a disc in a project file and reads it back. The file holds this signature, a version and
// then the disc, which StoreDisc writes and LoadDisc reads field by field in the same order. Open
// fills a new disc and Save a temporary file, and each puts its result in place only at the end,
// so a failure leaves the earlier project or file standing. Archive errors travel as exceptions up
// to Open and Save, which turn them into message text.
const char kSignature[8] = {'K', 'T', 'R', 'P', 'R', 'O', 'J', 0x1A};
const WORD kVersion = 1;

// Nothing in the file names a field, so order and widths here must match LoadDisc exactly. Three
// titles write four template paths, the main menu's first.
void StoreDisc(CArchive& ar, const CDisc& disc) {
    ar << (LONG)disc.GetDiscFormat() << (LONG)disc.GetTimeBase() << disc.GetVolumeName() << (BYTE)(disc.IsCreateMenu() ? 1 : 0)
       << (BYTE)(disc.IsMotionMenu() ? 1 : 0) << disc.GetMotionMenuLength() << (BYTE)(disc.IsShowDVDSceneNum() ? 1 : 0);
    ar << (DWORD)(disc.GetTitleNumber() + 1);
    for (int m = 0; m <= disc.GetTitleNumber(); ++m) ar << disc.GetOwnMenuTemplate(m);
    const CFirstPlayTitle* first = disc.GetFirstPlayTitle();
    ar << (BYTE)(first && first->GetActiveObject() ? 1 : 0);
    if (first && first->GetActiveObject()) first->GetActiveObject()->Store(ar);
    ar << (DWORD)disc.GetTitleNumber();
    for (int i = 0; i < disc.GetTitleNumber(); ++i) disc.GetTitle(i)->Store(ar);
}

void LoadDisc(CArchive& ar, CDisc& disc) {
    LONG format = 0, timeBase = 0;
    CString volume;
    BYTE menus = 0, motion = 0, scenes = 0;
    DWORD seconds = 0, templates = 0;
    ar >> format >> timeBase >> volume >> menus >> motion >> seconds >> scenes >> templates;
    // 1000 templates fit the main menu and the 999 titles allowed below. The check comes before
    // the list is sized from a number read out of the file.
    if (!disc.SetDiscFormat(format) || !disc.SetTimeBase(timeBase) || templates > 1000)
        AfxThrowArchiveException(CArchiveException::badIndex);
    disc.SetVolumeName(volume);
    disc.SetCreateMenu(menus != 0);
    disc.SetMotionMenu(motion != 0);
    disc.SetMotionMenuLength(seconds);
    disc.SetShowDVDSceneNum(scenes != 0);
    // The paths precede the titles in the file but wait here, because SetMenuTemplate refuses a
    // chapter menu whose title is not yet on the disc.
    std::vector<CString> paths(templates);
    for (CString& p : paths) ar >> p;
    BYTE hasFirst = 0;
    ar >> hasFirst;
    if (hasFirst) disc.SetFirstPlayTitle(CGenericTitle::Load(ar));
    DWORD titles = 0;
    ar >> titles;
    if (titles > 999) AfxThrowArchiveException(CArchiveException::badIndex);
    for (DWORD i = 0; i < titles; ++i) disc.AddTitle(CGenericTitle::Load(ar));
    // A template whose file is gone is forgotten: the menu takes the default.
    for (size_t m = 0; m < paths.size(); ++m)
        if (!paths[m].IsEmpty() && ::GetFileAttributesA(paths[m]) != INVALID_FILE_ATTRIBUTES)
            disc.SetMenuTemplate((int)m, paths[m], nullptr);
}

// Uses up the exception: it is deleted here, so the caller must not touch it afterwards.
CString ExceptionText(CException* e, LPCTSTR lpszPath, LPCTSTR lpszWhat) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    CString message;
    message.Format("The project %s cannot be %s: %s", lpszPath, lpszWhat, text[0] ? text : "the file is damaged.");
    return message;
}

}  // namespace

CKTRProject::CKTRProject(int nDiscFormat, int nTimeBase) : m_pDisc(new CDisc(nDiscFormat, nTimeBase)), m_bModified(FALSE) {}

CKTRProject::~CKTRProject() {}

BOOL CKTRProject::IsPlusVRWarning() {
    if (m_pDisc->IsMenuExist() || m_pDisc->GetFirstPlayTitle() != nullptr) return TRUE;
    // Reached only without menus and first play, so one title that is no video decides.
    for (int i = 0; i < m_pDisc->GetTitleNumber(); ++i)
        if (!IsVideoTitleKind(m_pDisc->GetTitle(i)->GetKind())) return TRUE;
    return FALSE;
}

// A first play of 1 chapter and titles of 5 and 3 count 9 chapters or 3 titles.
int CKTRProject::GetCount(int nWhat) {
    int count = 0;
    for (int i = -1; i < m_pDisc->GetTitleNumber(); ++i) {
        CGenericTitle* title = m_pDisc->GetTitleOrFirstPlay(i);
        // Counts the title inside the wrapper; an empty wrapper counts for nothing.
        if (title != nullptr && i == -1) title = static_cast<CFirstPlayTitle*>(title)->GetActiveObject();
        if (title == nullptr) continue;
        count += nWhat == KTR_COUNT_CHAPTERS ? title->GetChapterNumber() : 1;
    }
    return count;
}

void CKTRProject::New(int nDiscFormat, int nTimeBase) {
    // Deletes the old disc, so pointers taken from GetDisc before this call are no longer valid.
    m_pDisc.reset(new CDisc(nDiscFormat, nTimeBase));
    m_strPath.Empty();
    m_bModified = FALSE;
}

BOOL CKTRProject::Open(LPCTSTR lpszPath, CString* pError) {
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        if (pError != nullptr) pError->Format("The project %s cannot be opened.", lpszPath);
        return FALSE;
    }
    std::unique_ptr<CDisc> disc(new CDisc);
    try {
        CArchive ar(&file, CArchive::load);
        char signature[sizeof kSignature] = {};
        WORD version = 0;
        // A file shorter than the signature fails on the length, before any comparison.
        if (ar.Read(signature, sizeof signature) != sizeof signature || memcmp(signature, kSignature, sizeof signature) != 0) {
            if (pError != nullptr) pError->Format("%s is no project of this program.", lpszPath);
            return FALSE;
        }
        ar >> version;
        if (version != kVersion) {
            if (pError != nullptr) pError->Format("The project %s was written by a later version of this program.", lpszPath);
            return FALSE;
        }
        LoadDisc(ar, *disc);
    } catch (CException* e) {
        if (pError != nullptr) *pError = ExceptionText(e, lpszPath, "read");
        return FALSE;
    }
    // From here nothing can fail. The old disc and its titles are deleted, so callers must fetch
    // GetDisc again.
    m_pDisc = std::move(disc);
    m_strPath = lpszPath;
    m_bModified = FALSE;
    return TRUE;
}

BOOL CKTRProject::Save(LPCTSTR lpszPath, CString* pError) {
    const CString path = lpszPath && *lpszPath ? CString(lpszPath) : m_strPath;
    if (path.IsEmpty()) {
        if (pError != nullptr) *pError = "The project has no file name yet.";
        return FALSE;
    }
    // Lies in the target's folder, so the final step is a rename rather than a copy across drives.
    const CString temporary = path + ".saving";
    try {
        CFile file(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive ar(&file, CArchive::store);
        ar.Write(kSignature, sizeof kSignature);
        ar << kVersion;
        StoreDisc(ar, *m_pDisc);
        // Closing writes out what the archive still buffers, so it must precede the file's close
        // and stay inside the try, where a full disk is still reported. The file must be closed
        // before it can be moved.
        ar.Close();
        file.Close();
    } catch (CException* e) {
        ::DeleteFileA(temporary);
        if (pError != nullptr) *pError = ExceptionText(e, path, "written");
        return FALSE;
    }
    if (!::MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileA(temporary);
        if (pError != nullptr) pError->Format("The project %s cannot be written: the file cannot be replaced.", (LPCTSTR)path);
        return FALSE;
    }
    // Name and modified mark change only once the file is in place, so after a failed save the
    // project still counts as unsaved.
    m_strPath = path;
    m_bModified = FALSE;
    return TRUE;
}
