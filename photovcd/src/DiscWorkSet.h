#pragma once
// The outputs of one wizard run, kept in one work folder inside the
// temporary folder the user chose: each item remembers whether it is still
// valid for the current settings, so that a later Burn makes again only
// what a change made invalid.  The work folder goes with the object.

#include "DiscImageItem.h"
#include "FolderItem.h"
#include "PCDiscFoldersItem.h"
#include "StillsItem.h"
#include "TempFileItem.h"

#include <initializer_list>

class CDiscWorkSet {
public:
    CDiscWorkSet() = default;
    ~CDiscWorkSet();
    CDiscWorkSet(const CDiscWorkSet&) = delete;
    CDiscWorkSet& operator=(const CDiscWorkSet&) = delete;

    // The settings of a video disc; invalidates the outputs they change.
    // 1, or the result of making a new work folder when the temporary
    // folder changed (0, after message 10018, when it cannot be made).
    int ConfigureVideo(int nDiscKind, int nTvSystem, LPCSTR lpszLabel, LPCSTR lpszTempFolder, BOOL bArchive,
                       BOOL bJoliet, BOOL bFitSafe, int nSafeMargin);
    // The settings of a PC picture disc; as ConfigureVideo.
    int ConfigurePC(LPCSTR lpszLabel, LPCSTR lpszTempFolder, BOOL bJoliet);

    // Copies the source pictures into the archive folder (its name from
    // the plug-in's texts), numbering names that clash.
    int CopyArchive(const CStringArray& files);

    // What must be made again.
    BOOL NeedsVideo() const { return m_video.IsInvalid(); }
    BOOL NeedsSoundTrack() const { return m_stills.IsInvalid(); }
    BOOL NeedsContent() const { return m_content.IsInvalid(); }
    BOOL NeedsArchive() const { return m_archive.IsInvalid(); }
    BOOL NeedsPCFolders() const { return m_pcFolders.IsInvalid(); }

    CTempFileItem& Video() { return m_video; }
    CDiscImageItem& Content() { return m_content; }
    CStillsItem& Stills() { return m_stills; }
    CFolderItem& Archive() { return m_archive; }
    CPCDiscFoldersItem& PCFolders() { return m_pcFolders; }

    // The work folder; empty while none was made.
    CString GetWorkFolder() const { return m_bCreated ? m_strWorkFolder : CString(); }

private:
    // The label, the archive's options and the temporary folder; a new
    // work folder invalidates the items listed.
    int Configure(LPCSTR lpszLabel, LPCSTR lpszTempFolder, BOOL bArchive, BOOL bJoliet,
                  std::initializer_list<CWorkItem*> madeInTheWorkFolder);
    int CreateWorkFolder(LPCSTR lpszTempFolder);
    void RemoveWorkFolder();
    BOOL SameTempFolder(LPCSTR lpszTempFolder) const;

    CTempFileItem m_video;
    CDiscImageItem m_content;
    CStillsItem m_stills;
    CFolderItem m_archive;
    CPCDiscFoldersItem m_pcFolders;
    CString m_strWorkFolder;
    CString m_strRequestedTemp;
    BOOL m_bCreated = FALSE;
    int m_nDiscKind = 0;
    int m_nTvSystem = 0;
    CString m_strLabel;
    int m_nSafeMargin = 0;
    BOOL m_bFitSafe = TRUE;
};
