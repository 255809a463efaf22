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
struct tagBITMAPINFOHEADER;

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
    // The two format values of the menu-kind table: the TV system (1 NTSC,
    // 2 PAL) and the disc format.
    int GetFormatValue(int nWhich) const { return nWhich == 0 ? (m_nTvSystem == 1 ? 2 : 1) : m_nFormat; }
    // The menu kind of the renderer those values give (1 DVD NTSC ... 6
    // SVCD PAL; 0 for another format).
    int GetMenuKind() const;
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
    // The menu manager the disc made for its menus: its callback answers
    // the six requests of the video editor's numbering (thumbnail, text,
    // colour, font, style, size) from the titles.
    CMenuMgr* GetMenuMgr() const { return m_pMenuMgr.get(); }
    // Menu nMenu's template (0 the main menu, n title n's chapter menu); a
    // main menu's template also gives the chapter menus without one of
    // their own its "<name> Chapters.qfo" when that exists, else itself.
    // FALSE (pError says why) when it is not a template the renderer reads.
    BOOL SetMenuTemplate(int nMenu, LPCTSTR lpszPath, CString* pError);
    // The template a menu uses ("" none), and the one it was given itself.
    CString GetMenuTemplate(int nMenu) const;
    CString GetOwnMenuTemplate(int nMenu) const {
        return nMenu >= 0 && nMenu < (int)m_templates.size() ? m_templates[nMenu] : CString();
    }
    // Menus forget templates whose files are gone; returns how many.
    int ForgetMissingTemplates();
    // Draws page nPage of menu nMenu (a packed 24-bit DIB of the renderer,
    // valid until the next drawing); FALSE (pError) without a template or
    // when it cannot be drawn.
    BOOL DrawMenuPage(int nMenu, int nPage, const tagBITMAPINFOHEADER** ppImage, CString* pError);
    // Menu pages: from the menu's template, else one button a title (main
    // menu) or an entry (chapter menu) at six a page; 0 without a menu.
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
    // The renderer's menus follow the titles, templates and kind.
    void ApplyMenus() const;
    static int MenuCallback(int type, unsigned long index, unsigned long out, void* context);

    int m_nFormat;
    int m_nTvSystem;
    int m_nTimeBase;
    CString m_strVolume;
    std::vector<std::unique_ptr<CTitle>> m_titles;
    std::unique_ptr<CFirstPlayTitle> m_pFirstPlay;
    BOOL m_bMenu;
    BOOL m_bSceneNumbers;
    std::unique_ptr<CMenuMgr> m_pMenuMgr;
    std::vector<CString> m_templates;  // by menu
    mutable int m_nDrawingMenu;
};
