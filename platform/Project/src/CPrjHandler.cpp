// Creating, opening and saving the wizard's projects, with the user.

#include "Project/CPrjHandler.h"

#include "Project/ProjectNames.h"
#include "afx/Afx.h"

namespace {

// Drops the backslash too, so "C:\A.dwz" gives "C:"; GetProjectPath puts it back when it joins
// folder and name.
CString folderOf(const CString& path) {
    const int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Left(slash) : CString();
}

// Without a backslash ReverseFind gives -1, so Mid starts at 0 and the whole text is the name.
CString nameOf(const CString& path) { return path.Mid(path.ReverseFind('\\') + 1); }

LPCTSTR formatName(int nDiscFormat) {
    return nDiscFormat == 2 ? "Video CD Project" : nDiscFormat == 4 ? "Super Video CD Project" : "DVD Project";
}

// Makes a folder and its parents.
BOOL makeFolder(const CString& folder) {
    if (folder.IsEmpty() || ::GetFileAttributesA(folder) != INVALID_FILE_ATTRIBUTES) return TRUE;
    const CString parent = folderOf(folder);
    // Works upwards until something exists or only a drive is left. For "C:\A\B" with neither
    // folder there, the parent "C:\A" is made first; its own parent "C:" ends the climb.
    if (!parent.IsEmpty() && parent != folder && parent.Right(1) != ":" && !makeFolder(parent)) return FALSE;
    // An existing folder counts as success: "C:\A\" has the parent "C:\A", so the folder is
    // already there when its own turn comes.
    return ::CreateDirectoryA(folder, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

// Tries the numbers 1 to 9999 and takes the first name without a file. Nothing is created, so the
// name is not reserved until the project is saved. On FALSE strName is unchanged.
BOOL CPrjHandler::CreateDefaultProjectName(int nDiscFormat, LPCTSTR lpszFolder, CString& strName) {
    CString folder(lpszFolder ? lpszFolder : "");
    if (!folder.IsEmpty() && folder.Right(1) != "\\") folder += "\\";
    for (int n = 1; n < 10000; ++n) {
        CString name;
        name.Format("%s %d%s", formatName(nDiscFormat), n, PRJ_FILE_EXTENSION);
        if (::GetFileAttributesA(folder + name) == INVALID_FILE_ATTRIBUTES) {
            strName = name;
            return TRUE;
        }
    }
    return FALSE;
}

CEzProject* CPrjHandler::NewProject(LPCTSTR lpszName, LPCTSTR lpszFolder, int nTimeBase, int nDiscFormat,
                                    LPCTSTR lpszVolume, LPCTSTR, CWnd*) {
    const CString folder(lpszFolder ? lpszFolder : "");
    if (!makeFolder(folder)) {
        CString text;
        text.Format("The project folder %s cannot be made.", (LPCTSTR)folder);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    CString name(lpszName ? lpszName : "");
    // An empty name is replaced by the first free default name in the folder.
    if (name.IsEmpty()) CreateDefaultProjectName(nDiscFormat, folder, name);
    CEzProject* project = new CEzProject(nTimeBase, nDiscFormat, folder, name);
    // The constructor has already taken a volume name from the project name; only a text that is
    // not empty replaces it.
    if (lpszVolume != nullptr && *lpszVolume != '\0') project->GetDisc(0)->SetVolumeName(lpszVolume);
    return project;
}

BOOL CPrjHandler::SaveProjectAs(CEzProject* pProject, LPCTSTR lpszFolder, CWnd* pParent) {
    if (pProject == nullptr) return FALSE;
    // The + 1 skips the dot, as the dialog wants the default extension without it: "dwz".
    CFileDialog dialog(FALSE, PRJ_FILE_EXTENSION + 1, pProject->fnGetProjectName(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       PRJ_FILE_FILTER, pParent);
    // Kept in a variable of its own because m_ofn holds only a pointer to the text, which must
    // stay valid until DoModal returns.
    const CString folder = lpszFolder ? CString(lpszFolder) : pProject->fnGetProjectFolder();
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK) return FALSE;
    const CString path = dialog.GetPathName();
    // Save writes to the project's own folder and name, so these must be changed before it is
    // called. The old ones are kept to put back if it fails, so that a later save goes to the
    // former file.
    const CString oldFolder = pProject->fnGetProjectFolder(), oldName = pProject->fnGetProjectName();
    pProject->fnSetProjectFolder(folderOf(path));
    pProject->fnSetProjectName(nameOf(path));
    if (pProject->Save() < 0) {
        pProject->fnSetProjectFolder(oldFolder);
        pProject->fnSetProjectName(oldName);
        CString text;
        text.Format("The project cannot be saved as %s.", (LPCTSTR)path);
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

CEzProject* CPrjHandler::OpenProject(LPCTSTR lpszPath, CWnd*) {
    CString error;
    CEzProject* project = CEzProject::Load(lpszPath, &error);
    if (project == nullptr) AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    return project;
}

BOOL CPrjHandler::GetOpenProjectName(CString& strName, CString& strFolder, CWnd* pParent) {
    CFileDialog dialog(TRUE, PRJ_FILE_EXTENSION + 1, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, PRJ_FILE_FILTER, pParent);
    // strFolder is both the starting folder and the result; it is overwritten only after the user
    // confirms, so a cancel leaves both arguments as they were.
    dialog.m_ofn.lpstrInitialDir = strFolder;
    if (dialog.DoModal() != IDOK) return FALSE;
    const CString path = dialog.GetPathName();
    strName = nameOf(path);
    strFolder = folderOf(path);
    return TRUE;
}

int CPrjHandler::AskRelinkTitle(CEzProject* pProject, CWnd* pParent) {
    if (pProject == nullptr) return 0;
    int linked = 0;
    for (int d = 0; d < pProject->GetDiscComposite()->GetDiscNumber(); ++d) {
        CDisc* disc = pProject->GetDisc(d);
        for (int i = 0; i < disc->GetTitleNumber(); ++i) {
            // Only video titles are asked about; image sequences are passed over even when
            // unlinked.
            if (disc->IsTitleLinked(i) || disc->GetTitle(i)->GetKind() != TITLE_KIND_VIDEO) continue;
            CVideoTitle* title = static_cast<CVideoTitle*>(disc->GetTitle(i));
            CString text;
            // The number counts from 1 within its disc, so it starts again with each disc of a
            // set.
            text.Format("The source of title %d, %s, cannot be found. Do you want to look for it?", i + 1,
                        (LPCTSTR)title->GetSourcePath());
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) continue;
            // Offers the old file name without its folder, as a moved source often keeps its name.
            CFileDialog dialog(TRUE, nullptr, nameOf(title->GetSourcePath()), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                               "Video files|*.mpg;*.mpeg;*.m2v;*.m1v;*.vob;*.avi|All files (*.*)|*.*||", pParent);
            if (dialog.DoModal() != IDOK) continue;
            CString error;
            if (title->Relink(dialog.GetPathName(), &error)) {
                ++linked;
                // The project file still names the old source until the next save, and the change
                // also counts for the next burn.
                pProject->SetModified();
            } else {
                // The title stays in the project and the loop goes on to the next one; it is not
                // asked about again in this call.
                AfxMessageBox(error, MB_OK | MB_ICONSTOP);
            }
        }
    }
    return linked;
}
