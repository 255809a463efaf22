#pragma once
// The folder tree of a PC picture disc in the work folder: "Media",
// "Talix" with "fio", "vio" and "Talix.dat\snv.ini", and the paths of the
// disc's autorun file and viewer runner.

#include "FolderItem.h"

class CPCDiscContent;

class CPCDiscFoldersItem : public CWorkItem {
public:
    // The media and program folders go into the folder, the plug-in
    // folders into its "Talix" (made here, with "Talix.dat").
    void SetFolder(LPCSTR lpszFolder) override;
    // Copies the content into the folders step by step, each step only
    // when the one before succeeded, and writes the viewer's settings
    // file; the item is valid when every step succeeded.
    BOOL Stage(const CPCDiscContent& content);
    void GetPaths(CString& strAutorun, CString& strViewer, CString& strProgramFolder, CString& strMediaFolder) const;

private:
    BOOL WriteViewerSettings(const CPCDiscContent& content);

    CFolderItem m_media;
    CFolderItem m_program;
    CFolderItem m_fio;
    CFolderItem m_vio;
    CString m_strAutorun;
    CString m_strViewer;
};
