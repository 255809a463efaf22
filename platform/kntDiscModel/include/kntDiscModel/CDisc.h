#pragma once
// The authoring program's disc: its titles (kntMediaModel), what it plays
// first, its menus (main and chapter menus, still or motion, drawn by
// MenuRender from their templates), its format, time base and volume name,
// and the sizes the burn checks ask for.
//
// Sizes: the titles at their estimate (a compliant clip as it is, the rest
// at the format's rate, MediaCore's DiscRates) and the menus at their
// pages' space; megabytes are 1048576 bytes, rounded up.

#include <memory>
#include <vector>

#include "afx/CString.h"
#include "kntDiscModel/CFirstPlayTitle.h"

class CMenuMgr;
struct tagBITMAPINFOHEADER;

// Time bases: 0 NTSC film (30), 1 NTSC (29.97), 2 PAL (25).
#define TIME_BASE_NTSC_30 0
#define TIME_BASE_NTSC 1
#define TIME_BASE_PAL 2

// Size queries of GetSizeInMB.
#define DISC_SIZE_TITLES 0       // the titles
#define DISC_SIZE_WITH_MENUS 1   // the titles and the menus

class CDisc {
public:
    explicit CDisc(int nDiscFormat = DISC_FORMAT_DVD, int nTimeBase = TIME_BASE_PAL);
    ~CDisc();
    CDisc(const CDisc&) = delete;
    CDisc& operator=(const CDisc&) = delete;

    // DISC_FORMAT_DVD, _VCD or _SVCD.
    int GetDiscFormat() const { return m_nFormat; }
    BOOL SetDiscFormat(int nFormat);
    int GetTimeBase() const { return m_nTimeBase; }
    BOOL SetTimeBase(int nTimeBase);
    // TV_SYSTEM_NTSC or _PAL of the time base.
    int GetTvSystem() const { return m_nTimeBase == TIME_BASE_PAL ? TV_SYSTEM_PAL : TV_SYSTEM_NTSC; }
    // The menu kind of format and TV system (MENU_KIND_*).
    int GetMenuKind() const;
    // At most 32 characters.
    const CString& GetVolumeName() const { return m_strVolume; }
    void SetVolumeName(LPCTSTR lpszName);

    // Titles, in disc order.
    int GetTitleNumber() const { return (int)m_titles.size(); }
    CGenericTitle* GetTitle(int nIndex) const;
    // Index -1 is the first-play title.
    CGenericTitle* GetTitleOrFirstPlay(int nIndex) const;
    CGenericTitle* AddTitle(std::unique_ptr<CGenericTitle> pTitle);
    BOOL RemoveTitle(int nIndex);
    BOOL MoveTitle(int nFrom, int nTo);
    std::unique_ptr<CGenericTitle> ReleaseTitle(int nIndex);
    // What the disc plays first (NULL: nothing): the title is wrapped in a
    // CFirstPlayTitle; the one it played before is deleted.
    CFirstPlayTitle* GetFirstPlayTitle() const { return m_pFirstPlay.get(); }
    void SetFirstPlayTitle(std::unique_ptr<CGenericTitle> pTitle);
    BOOL IsAnyTitleUnlink() const;

    // Menus: whether the disc has them, a main menu (with titles), title n's
    // chapter menu (track n: a title of more than one chapter that is no
    // slide show).
    BOOL IsMenuExist() const { return m_bMenu && !m_titles.empty(); }
    BOOL IsCreateMenu() const { return m_bMenu; }
    void SetCreateMenu(BOOL bMenu) { m_bMenu = bMenu; }
    BOOL IsMainMenuExist() const { return IsMenuExist(); }
    BOOL IsChapterMenuExist(int nTrack) const;
    // Motion menus: the pages move for the loop length in seconds.
    BOOL IsMotionMenu() const { return m_bMotion; }
    void SetMotionMenu(BOOL bMotion) { m_bMotion = bMotion; }
    DWORD GetMotionMenuLength() const { return m_dwMotionSeconds; }
    void SetMotionMenuLength(DWORD dwSeconds) { m_dwMotionSeconds = dwSeconds ? dwSeconds : 1; }
    BOOL IsShowDVDSceneNum() const { return m_bSceneNumbers; }
    void SetShowDVDSceneNum(BOOL bShow) { m_bSceneNumbers = bShow; }

    // The menu manager of the disc's menus (menu 0 the main menu, n title
    // n's chapter menu), made with the authoring program's eight callback
    // requests.  The disc answers them from its titles (thumbnails, texts
    // the user set) unless a caller (the burn builder) sets its own
    // callback; DrawMenuPage puts the disc's back.  The templates, items and
    // texts follow the disc whenever it is asked through the calls below.
    CMenuMgr* GetMenuMgr() const;
    // Menu nMenu's template (a ".qfo" file; "" the shipped default of its
    // kind); FALSE (pError says why) when it is no template the renderer
    // reads.  A chapter menu without one takes the main menu's.
    BOOL SetMenuTemplate(int nMenu, LPCTSTR lpszPath, CString* pError);
    CString GetMenuTemplate(int nMenu) const;
    CString GetOwnMenuTemplate(int nMenu) const;
    // Menu pages (0 for a menu the disc does not have).
    int GetMenuPageCount(int nMenu) const;
    // Draws page nPage of menu nMenu (a packed 24-bit DIB of the renderer,
    // valid until the next drawing); FALSE (pError) when it cannot be drawn.
    BOOL DrawMenuPage(int nMenu, int nPage, const tagBITMAPINFOHEADER** ppImage, CString* pError);
    // The space of menu nMenu in bytes and 2048-byte sectors: a still page
    // takes DiscMenuPageBytes, a motion page its loop at the format's rate;
    // FALSE when the disc has no such menu.
    BOOL GetRequiredMenuSpace(int nMenu, ULONGLONG* pBytes, ULONGLONG* pSectors) const;

    // Sizes.  GetSizeInMB: DISC_SIZE_TITLES or DISC_SIZE_WITH_MENUS.
    // GetConvertedSizeInMB: the titles when every one of them is coded
    // anew at the format's rate (bAllConverted; else only those that must
    // be), with the menus when bWithMenus.  GetLimitMB: what a disc of the
    // format holds.
    DWORD GetSizeInMB(int nQuery) const;
    DWORD GetConvertedSizeInMB(int bWithMenus, int bAllConverted) const;
    int GetLimitMB() const;
    ULONGLONG GetTitleBytes(ULONGLONG* pToConvert) const;
    ULONGLONG GetMenuBytes() const;
    // Every title plays as it is (no conversion); FALSE without titles.
    BOOL IsCompliant() const;

private:
    void ApplyMenus() const;
    static int MenuCallback(int type, unsigned long index, unsigned long out, void* context);

    int m_nFormat;
    int m_nTimeBase;
    CString m_strVolume;
    std::vector<std::unique_ptr<CGenericTitle>> m_titles;
    std::unique_ptr<CFirstPlayTitle> m_pFirstPlay;
    BOOL m_bMenu;
    BOOL m_bMotion;
    DWORD m_dwMotionSeconds;
    BOOL m_bSceneNumbers;
    std::unique_ptr<CMenuMgr> m_pMenuMgr;
    std::vector<CString> m_templates;
    mutable int m_nDrawingMenu;
};
