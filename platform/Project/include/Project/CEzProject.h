#pragma once
// A project of the video editor's DVD wizard: its disc (or disc set) of
// titles, the disc format and TV system, its folder and name, the choices
// the wizard's pages make and the folders of its burns.  Saved as a text
// file of sections and key=value lines (ProjectNames.h).

#include <vector>

#include "DiscCore/CDiscComposite.h"
#include "afx/CString.h"

class CEzProject {
public:
    // A new project: time base, disc format (1 DVD, 2 VCD, 4 SVCD), folder
    // and name (the file is folder\name).
    CEzProject(int nTimeBase, int nDiscFormat, LPCTSTR lpszFolder, LPCTSTR lpszName);
    ~CEzProject();
    CEzProject(const CEzProject&) = delete;
    CEzProject& operator=(const CEzProject&) = delete;

    // Writes the project to its file (a new file replaces the old one only
    // once it is complete).  0, or a negative value when it cannot be
    // written.
    int Save();
    // Writes a copy into the folder (the burn's copy), under the name
    // KTR2.dwz; the project's own file and state stay as they are.  0 or
    // more on success.
    int SaveOnDisc(LPCTSTR lpszFolder);
    // Reads a project file; NULL when it is none or damaged (pError says
    // why and names the file).  Sources that cannot be read stay in the
    // project as unlinked titles.
    static CEzProject* Load(LPCTSTR lpszPath, CString* pError);
    // Whether the file is a project of this format that can be read, and
    // whether it belongs to another program than this wizard.
    static BOOL IsLegalExistProject(LPCTSTR lpszPath, bool& bBelongsElsewhere);

    CDisc* GetDisc(int nIndex) const { return m_discs.GetDisc(nIndex); }
    CDiscComposite* GetDiscComposite() { return &m_discs; }

    const CString& fnGetProjectFolder() const { return m_strFolder; }
    const CString& fnGetProjectName() const { return m_strName; }
    void fnSetProjectFolder(LPCTSTR lpszFolder) { m_strFolder = lpszFolder; }
    void fnSetProjectName(LPCTSTR lpszName) { m_strName = lpszName; }
    // folder\name
    CString GetProjectPath() const;

    int GetDiscFormat() const;
    int fnGetPrjTvSystem() const;
    void fnSetPrjTvSystem(int nTvSystem);
    int fnGetTimeBase() const { return m_nTimeBase; }
    // The time base (TV system of new clips) and what follows from it.
    void fnSetTimeBase(int nTimeBase);

    BOOL IsVCDCompliant() const { return m_bVcdCompliant; }
    void SetVCDCompliant(BOOL b) { Set(m_bVcdCompliant, b); }
    BOOL IsSupportMultiDisc() const { return m_bMultiDisc; }
    void SupportMultiDisc(BOOL b) { Set(m_bMultiDisc, b); }
    DWORD GetMaxDiscSize() const { return m_dwMaxDiscMB; }
    void SetMaxDiscSize(DWORD dwMB) { Set(m_dwMaxDiscMB, dwMB); }
    BOOL IsCreateMenu() const;
    void SetCreateMenu(BOOL b);
    int fnGetFrameType() const { return m_nFrameType; }
    void fnSetFrameType(int n) { Set(m_nFrameType, n); }
    BOOL IsShowDVDSceneNum() const;
    void SetShowDVDSceneNum(BOOL b);
    BOOL fnGetDoNotConvertCompliantMpg() const { return m_bDoNotConvert; }
    void fnSetDoNotConvertCompliantMpg(BOOL b) { Set(m_bDoNotConvert, b); }
    // The opaque values of items 5, 11 and 12 of the wizard.
    int GetItemValue(int nItem) const;
    void SetItemValue(int nItem, int nValue);
    int fnGetOkCaptureFlag() const { return m_nOkCapture; }
    int fnGetStopTapFlag() const { return m_nStopTape; }
    int GetTitleValue() const { return m_nTitleValue; }
    void SetTitleValue(int n) { Set(m_nTitleValue, n); }

    // The saved encoding settings, kept as they were given.
    const std::vector<BYTE>& fnCopySaveData() const { return m_saveData; }
    void fnSetSaveDataForMakeDisc(const void* pData, size_t cb);

    // Burn folders and files.
    enum BurnPath { kBurnWorking, kBurnProjectFolder, kBurnProjectName, kBurnVideoTs, kBurnAudioTs, kBurnImage, kBurnOther, kBurnPathCount };
    const CString& fnGetBurnPath(int nWhich) const;
    void fnSetBurnPath(int nWhich, LPCTSTR lpszPath);
    const CString& fnGetBurnWorkingFolder() const { return fnGetBurnPath(kBurnWorking); }
    void fnSetBurnWorkingFolder(LPCTSTR lpszFolder) { fnSetBurnPath(kBurnWorking, lpszFolder); }

    // Changed since the last save; changed since the last burn.
    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL b = TRUE) { m_bModified = b; if (b) m_bBurningModified = TRUE; }
    BOOL IsBurningModified() const { return m_bBurningModified; }
    void ClearBurningModifiedFlag() { m_bBurningModified = FALSE; }

    // Titles whose source is gone: removed (bFirstPlay: the first play
    // too); returns how many went.  Menu files that no longer exist are
    // forgotten (RemoveUnlinkMenuRelatedFile).
    int RemoveUnlinkTitle(bool bWithFirstPlay, bool bAsk);
    int RemoveUnlinkMenuRelatedFile();
    // Files the project's menus use (template, music, background).
    std::vector<CString>& GetMenuFiles() { return m_menuFiles; }

private:
    template <class T> void Set(T& field, T value) {
        if (field != value) {
            field = value;
            SetModified();
        }
    }
    CString Serialise() const;
    BOOL WriteTo(const CString& path) const;

    CString m_strFolder;
    CString m_strName;
    int m_nTimeBase;
    CDiscComposite m_discs;
    BOOL m_bVcdCompliant;
    BOOL m_bMultiDisc;
    DWORD m_dwMaxDiscMB;
    int m_nFrameType;
    BOOL m_bDoNotConvert;
    int m_items[3];  // 5, 11, 12
    int m_nOkCapture;
    int m_nStopTape;
    int m_nTitleValue;
    std::vector<BYTE> m_saveData;
    CString m_burn[kBurnPathCount];
    std::vector<CString> m_menuFiles;
    BOOL m_bModified;
    BOOL m_bBurningModified;
};
