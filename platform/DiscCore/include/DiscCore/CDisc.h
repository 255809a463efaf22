#pragma once
// The disc of a project: its titles (video titles and slide shows), what it
// plays first, its menus, its format and TV system, its volume name, and
// the sizes the wizard shows and checks before a burn.

#include <memory>
#include <vector>

#include "DiscCore/CFirstPlayTitle.h"
#include "DiscCore/CImageSequenceTitle.h"
#include "DiscCore/CVideoTitle.h"
#include "afx/CString.h"

class CMenuMgr;

// Size kinds of GetSizeByKind.
#define DISC_SIZE_KEPT 0       // compliant clips, kept as they are
#define DISC_SIZE_CONVERTED 1  // everything converted at the format's rate
#define DISC_SIZE_MENUS 2      // the menus

class CDisc {
public:
    explicit CDisc(int nDiscFormat = 1, int nTvSystem = 1);
    ~CDisc();
    CDisc(const CDisc&) = delete;
    CDisc& operator=(const CDisc&) = delete;

    int GetDiscFormat() const { return m_nFormat; }
    void SetDiscFormat(int nFormat) { m_nFormat = nFormat; }
    int GetTvSystem() const { return m_nTvSystem; }
    void SetTvSystem(int nTvSystem) { m_nTvSystem = nTvSystem; }
    // The two format values of the menu-kind table: the menu style (0 or 1
    // still, 2 motion) and the disc format.
    int GetFormatValue(int nWhich) const { return nWhich == 0 ? m_nMenuStyle : m_nFormat; }
    void SetMenuStyle(int nStyle) { m_nMenuStyle = nStyle; }
    const CString& GetVolumeName() const { return m_strVolume; }
    void SetVolumeName(LPCTSTR lpszName);
    int GetTimeBase() const { return m_nTimeBase; }
    void SetTimeBase(int nTimeBase) { m_nTimeBase = nTimeBase; }

    // Titles.
    int GetTitleNumber() const { return (int)m_titles.size(); }
    CTitle* GetTitle(int nIndex) const;
    // Index -1 is the first-play title's active object.
    CTitle* GetTitleOrFirstPlay(int nIndex) const;
    // Opens the file and adds a video title playing all of it; NULL when it
    // cannot be read or decoded (pError names the file and says why).
    CVideoTitle* AddVideoTitle(LPCTSTR lpszPath, CString* pError);
    // Adds a slide show of the pictures, each shown for dSeconds; NULL when
    // a picture cannot be read.
    CImageSequenceTitle* AddImageSequenceTitle(const std::vector<CString>& images, double dSeconds, CString* pError);
    BOOL RemoveTitle(int nIndex);
    BOOL MoveTitle(int nFrom, int nTo);
    // Takes a title made elsewhere (a project being read, another disc of
    // the set) and gives one away.
    void AdoptTitle(std::unique_ptr<CTitle> pTitle);
    std::unique_ptr<CTitle> ReleaseTitle(int nIndex);

    CFirstPlayTitle* GetFirstPlayTitle() const { return m_pFirstPlay.get(); }
    // The title becomes what the disc plays first (NULL: nothing); the
    // title it played before goes to pPrevious (else it is deleted).
    void SetFirstPlayTitle(std::unique_ptr<CTitle> pTitle, std::unique_ptr<CTitle>* pPrevious = nullptr);

    // Sources that no longer exist.
    BOOL IsAnyTitleUnlink() const;
    BOOL IsTitleLinked(int nIndex) const;

    // Menus: whether the disc has any, a main menu, chapter menus.
    BOOL IsMenuExist() const { return m_bMenu && !m_titles.empty(); }
    void SetMenuExist(BOOL bMenu) { m_bMenu = bMenu; }
    // The disc is to have menus (whether or not it has titles yet).
    BOOL IsCreateMenu() const { return m_bMenu; }
    BOOL IsMainMenuExist() const { return IsMenuExist(); }
    // Title nTrack (1-based) has a chapter menu: a menu, and chapters.
    BOOL IsChapterMenuExist(int nTrack) const;
    BOOL IsShowDVDSceneNum() const { return m_bSceneNumbers; }
    void SetShowDVDSceneNum(BOOL bShow) { m_bSceneNumbers = bShow; }
    // The menu manager the disc made for its menus (NULL until one is set).
    CMenuMgr* GetMenuMgr() const { return m_pMenuMgr; }
    void SetMenuMgr(CMenuMgr* pMenuMgr) { m_pMenuMgr = pMenuMgr; }
    // Menu pages: the main menu (nMenu 0) one button a title, a chapter
    // menu (nMenu = title number) one a chapter; 0 when there is no menu.
    int GetMenuPageCount(int nMenu) const;
    // Space of menu nMenu (0 the main menu, n title n's chapter menu), in
    // bytes and 2048-byte sectors; FALSE when the disc has no such menu.
    BOOL GetRequiredMenuSpace(int nMenu, ULONGLONG* pBytes, ULONGLONG* pSectors) const;

    // Sizes: bytes by kind, the whole disc in bytes and in MB (bWithMenus
    // counts the menus too).
    ULONGLONG GetSizeByKind(int nKind) const;
    ULONGLONG GetTotalSize() const;
    DWORD GetSizeMB(BOOL bWithMenus = TRUE) const;
    // Every video title's clip is compliant with a Video CD of the disc's
    // TV system (kept as it is); FALSE with no video title.
    BOOL IsVCDCompliant() const;

private:
    int m_nFormat;
    int m_nTvSystem;
    int m_nMenuStyle;
    int m_nTimeBase;
    CString m_strVolume;
    std::vector<std::unique_ptr<CTitle>> m_titles;
    std::unique_ptr<CFirstPlayTitle> m_pFirstPlay;
    BOOL m_bMenu;
    BOOL m_bSceneNumbers;
    CMenuMgr* m_pMenuMgr;
};
