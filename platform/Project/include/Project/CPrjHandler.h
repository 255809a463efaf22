#pragma once
// Creates, opens and saves the wizard's projects and asks the user what it
// needs: where to save, which project to open, where a moved source went.
// Every failure is told to the user with the file's name.

#include "Project/CEzProject.h"

class CWnd;

class CPrjHandler {
public:
    // A name for a new project of the format not yet taken in the folder:
    // "DVD Project 1.dwz", "Video CD Project 2.dwz", ...
    static BOOL CreateDefaultProjectName(int nDiscFormat, LPCTSTR lpszFolder, CString& strName);
    // A new project (not yet saved): folder\name, time base, disc format;
    // the volume name and description as given (empty: from the name).
    // NULL (and a message) when the folder cannot be made.
    static CEzProject* NewProject(LPCTSTR lpszName, LPCTSTR lpszFolder, int nTimeBase, int nDiscFormat, LPCTSTR lpszVolume,
                                  LPCTSTR lpszDescription, CWnd* pParent);
    // Asks where to save (a save dialog starting in the folder) and saves
    // there; FALSE when cancelled or it cannot be written (told).
    static BOOL SaveProjectAs(CEzProject* pProject, LPCTSTR lpszFolder, CWnd* pParent);
    // Opens a project file; NULL when it cannot be read (told).
    static CEzProject* OpenProject(LPCTSTR lpszPath, CWnd* pParent);
    // Asks which project to open (an open dialog in the folder): the name
    // and folder chosen; FALSE when cancelled.
    static BOOL GetOpenProjectName(CString& strName, CString& strFolder, CWnd* pParent);
    // Tells the user which titles' sources are gone and lets them find
    // each (an open dialog); returns how many are linked again.
    static int AskRelinkTitle(CEzProject* pProject, CWnd* pParent);
};
