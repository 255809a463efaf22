#pragma once
// The play lists of a burn-thread build: what a builder derived from either
// burn-thread base fills before CreateDVD.  Every object is made with `new`
// and hung under its parent with fnAddToPlayList; a composite owns its
// children and deletes them in its (virtual) destructor, so a tree is torn
// down by deleting its root.  An object that was never added belongs to
// whoever made it.
//
// Units: positions and scene numbers of a video list are frames of its
// source (an end excluded); image durations are seconds.

#include <afx/CObject.h>
#include <afx/CString.h>

#include <windows.h>

#include <vector>

class CPlayListComposite;

class CPlayBase : public CObject {
    DECLARE_DYNAMIC(CPlayBase)
public:
    CPlayBase();
    virtual ~CPlayBase();
    CPlayBase(const CPlayBase&) = delete;
    CPlayBase& operator=(const CPlayBase&) = delete;

    // Appends this object to parent's children; the parent owns it from
    // then on.  E_INVALIDARG for a null parent, E_UNEXPECTED when the
    // object already has a parent.
    HRESULT fnAddToPlayList(CPlayListComposite* parent);
    CPlayListComposite* fnGetParent() const { return m_pParent; }

    // Play-list objects alive in this process (made and not yet deleted).
    static LONG fnGetLiveCount();

private:
    friend class CPlayListComposite;
    CPlayListComposite* m_pParent;
};

class CPlayListComposite : public CPlayBase {
    DECLARE_DYNAMIC(CPlayListComposite)
public:
    CPlayListComposite();
    ~CPlayListComposite() override;  // deletes the children

    int fnGetCount() const { return (int)m_aChildren.size(); }
    CPlayBase* fnGetAt(int index) const;
    // Deletes every child.
    void fnDeleteAll();

    // The 16-byte id of the engine's frame source (slide shows); a list
    // without one answers GUID_NULL and FALSE.
    void m_fnSetEngineGUID(const GUID& guid);
    BOOL m_fnGetEngineGUID(GUID* guid) const;

    void fnSetFirstPlay(int firstPlay) { m_bFirstPlay = firstPlay; }
    int fnIsFirstPlay() const { return m_bFirstPlay; }
    // 0-based title index, -1 for the first play.
    void fnSetTitleIndex(int index) { m_nTitleIndex = index; }
    int fnGetTitleIndex() const { return m_nTitleIndex; }

private:
    friend class CPlayBase;
    std::vector<CPlayBase*> m_aChildren;
    GUID m_guidEngine;
    int m_bFirstPlay;
    int m_nTitleIndex;
};

// One stretch of a video list's source.
struct PLAYLIST_ELEMENT {
    CString strSource;   // a file, "GUID:{...}" for a registered frame source
    DWORD dwStart;       // position of the first scene
    DWORD dwEnd;         // position of the end scene
    DWORD dwFirstScene;  // first frame
    DWORD dwLastScene;   // frame after the last (0: to the source's end)
    CString strAudio;    // sound that replaces the source's ("" none)
};

// A video title.  Its CChapterItem children are its chapters.
class CVideoPlayList : public CPlayListComposite {
    DECLARE_DYNAMIC(CVideoPlayList)
public:
    CVideoPlayList();
    CVideoPlayList(int chapterMenu, int firstPlay);

    HRESULT fnAddElement(LPCSTR source, DWORD start, DWORD end, DWORD firstScene, DWORD lastScene,
                         LPCSTR audio);
    int fnGetElementCount() const { return (int)m_aElements.size(); }
    const PLAYLIST_ELEMENT* fnGetElement(int index) const;

    void fnSetChapterMenu(int on) { m_bChapterMenu = on; }
    int fnHasChapterMenu() const { return m_bChapterMenu; }
    void fnSetInOut(DWORD in, DWORD out) { m_dwIn = in, m_dwOut = out; }
    DWORD fnGetIn() const { return m_dwIn; }
    DWORD fnGetOut() const { return m_dwOut; }
    void fnAddAudioFile(LPCSTR path) { m_astrAudioFiles.push_back(path); }
    int fnGetAudioFileCount() const { return (int)m_astrAudioFiles.size(); }
    CString fnGetAudioFile(int index) const;
    void fnSetAudioLength(DWORD frames) { m_dwAudioLength = frames; }
    DWORD fnGetAudioLength() const { return m_dwAudioLength; }
    void fnSetNeedConvert(int on) { m_bNeedConvert = on; }
    int fnIsNeedConvert() const { return m_bNeedConvert; }
    // A converted file of the title that can be taken as it is, and the
    // second file slot (a converted file the builder keeps beside it).
    void fnSetCvtFileName(LPCSTR path) { m_strCvtFile = path; }
    CString fnGetCvtFileName() const { return m_strCvtFile; }
    void fnSetSecondFileName(LPCSTR path) { m_strSecondFile = path; }
    CString fnGetSecondFileName() const { return m_strSecondFile; }
    // Rendered from the host's project: the callback and its context.
    typedef int (*PFN_RENDER_CB)(int type, unsigned long a, unsigned long b, void* context);
    void fnSetRenderCB(PFN_RENDER_CB callback, void* context) { m_pfnRender = callback, m_pRenderContext = context; }
    PFN_RENDER_CB fnGetRenderCB(void** context) const;

private:
    std::vector<PLAYLIST_ELEMENT> m_aElements;
    std::vector<CString> m_astrAudioFiles;
    int m_bChapterMenu;
    DWORD m_dwIn, m_dwOut, m_dwAudioLength;
    int m_bNeedConvert;
    CString m_strCvtFile, m_strSecondFile;
    PFN_RENDER_CB m_pfnRender;
    void* m_pRenderContext;
};

// A DVD+VR recording's title: a stream file with a range.
class CVRVideoPlayList : public CPlayListComposite {
    DECLARE_DYNAMIC(CVRVideoPlayList)
public:
    CVRVideoPlayList();
    CVRVideoPlayList(int chapterMenu, int firstPlay, LPCSTR streamFile);

    void fnSetChapterMenu(int on) { m_bChapterMenu = on; }
    int fnHasChapterMenu() const { return m_bChapterMenu; }
    void fnSetStreamFile(LPCSTR path) { m_strStreamFile = path; }
    CString fnGetStreamFile() const { return m_strStreamFile; }
    void fnSetStreamNumber(DWORD number) { m_dwStream = number; }
    DWORD fnGetStreamNumber() const { return m_dwStream; }
    // out 1 with in 0: the whole recording.
    void fnSetRange(DWORD in, DWORD out, DWORD extra) { m_dwIn = in, m_dwOut = out, m_dwExtra = extra; }
    DWORD fnGetIn() const { return m_dwIn; }
    DWORD fnGetOut() const { return m_dwOut; }
    DWORD fnGetExtra() const { return m_dwExtra; }

private:
    int m_bChapterMenu;
    CString m_strStreamFile;
    DWORD m_dwStream, m_dwIn, m_dwOut, m_dwExtra;
};

// An image-sequence title: its CImgFileItem children are its pictures; a
// list with an engine GUID is a slide show rendered by a registered frame
// source instead.
class CImgPlayList : public CPlayListComposite {
    DECLARE_DYNAMIC(CImgPlayList)
public:
    CImgPlayList();
    CImgPlayList(int firstPlay, int titleIndex, int timeBase, LPCSTR backgroundAudio);

    // 0 or 1 NTSC, 2 PAL.
    void fnSetTimeBase(int timeBase) { m_nTimeBase = timeBase; }
    int fnGetTimeBase() const { return m_nTimeBase; }
    void fnAddAudioBKFileName(LPCSTR path) { m_astrAudio.push_back(path); }
    int fnGetAudioBKCount() const { return (int)m_astrAudio.size(); }
    CString fnGetAudioBKFileName(int index) const;

private:
    int m_nTimeBase;
    std::vector<CString> m_astrAudio;
};

// A picture of an image sequence.
class CImgFileItem : public CPlayBase {
    DECLARE_DYNAMIC(CImgFileItem)
public:
    CImgFileItem();
    // filter: 2 the anti-flicker filter, 0 none.
    void fnSetItem(LPCSTR path, double seconds, int value10, int filter, int value0, LPCSTR text);
    CString fnGetFileName() const { return m_strPath; }
    double fnGetDuration() const { return m_dSeconds; }
    int fnGetFilter() const { return m_nFilter; }
    // Quarter turns clockwise, 0 to 3.
    void fnSetRotation(int quarterTurns) { m_nRotation = quarterTurns; }
    int fnGetRotation() const { return m_nRotation; }

private:
    CString m_strPath, m_strText;
    double m_dSeconds;
    int m_nValue10, m_nFilter, m_nValue0, m_nRotation;
};

class CChapterItem : public CPlayBase {
    DECLARE_DYNAMIC(CChapterItem)
public:
    CChapterItem();
    CChapterItem(DWORD start, DWORD end, int number);
    void fnSetChapter(DWORD start, DWORD end, int number) { m_dwStart = start, m_dwEnd = end, m_nNumber = number; }
    DWORD fnGetStart() const { return m_dwStart; }
    DWORD fnGetEnd() const { return m_dwEnd; }
    int fnGetNumber() const { return m_nNumber; }

private:
    DWORD m_dwStart, m_dwEnd;
    int m_nNumber;
};

// The colour and contrast of one highlight type (1 to 3).
struct PLAYLIST_HLCOLOR {
    COLORREF color;
    DWORD contrast;  // 0 transparent to 15 opaque
};

// A menu page: the page and highlight bitmaps, its sound and its buttons
// (CBtnPlayList children, in button order).
class CMenuPlayList : public CPlayListComposite {
    DECLARE_DYNAMIC(CMenuPlayList)
public:
    CMenuPlayList();

    // selected: the first table, activated: the second; type 1 to 3.
    void fnSetHLColor(int type, const PLAYLIST_HLCOLOR& selected, const PLAYLIST_HLCOLOR& activated);
    BOOL fnGetHLColor(int type, PLAYLIST_HLCOLOR* selected, PLAYLIST_HLCOLOR* activated) const;
    BOOL fnHasHLColor() const { return m_bHLColor; }

    void fnSetMenuTmplFileName(LPCSTR path) { m_strTemplate = path; }
    CString fnGetMenuTmplFileName() const { return m_strTemplate; }
    void fnSetStill(int still) { m_bStill = still; }
    int fnIsStill() const { return m_bStill; }
    // Seconds of a motion page.
    void fnSetMotionLength(DWORD seconds) { m_dwMotionLength = seconds; }
    DWORD fnGetMotionLength() const { return m_dwMotionLength; }
    void fnSetMenuPage(int menu, int page) { m_nMenu = menu, m_nPage = page; }
    int fnGetMenuNumber() const { return m_nMenu; }
    int fnGetPageNumber() const { return m_nPage; }
    void fnSetMenuImageFileName(LPCSTR path) { m_strImage = path; }
    CString fnGetMenuImageFileName() const { return m_strImage; }
    void fnSetMenuHLImageFileName(LPCSTR path) { m_strHLImage = path; }
    CString fnGetMenuHLImageFileName() const { return m_strHLImage; }
    void fnAddAudioBKFileName(LPCSTR path) { m_astrAudio.push_back(path); }
    CString fnGetAudioBKFileName(int index) const;
    int fnGetAudioBKCount() const { return (int)m_astrAudio.size(); }
    void fnAddAudioBKLength(DWORD start, DWORD length) { m_adwAudioLength.push_back({start, length}); }
    DWORD fnGetAudioBKLength(int index) const;
    void fnAddBKVideoFileName(LPCSTR path) { m_astrVideo.push_back(path); }
    CString fnGetBKVideoFileName(int index) const;
    void fnSetBKImageFileName(LPCSTR path) { m_strBKImage = path; }
    CString fnGetBKImageFileName() const { return m_strBKImage; }
    void fnSetStrings(LPCSTR first, LPCSTR second) { m_strExtra[0] = first, m_strExtra[1] = second; }
    void fnSetNumbers(DWORD first, DWORD second) { m_dwExtra[0] = first, m_dwExtra[1] = second; }
    void fnSetMainMenu(int on) { m_bMainMenu = on; }
    int fnIsMainMenu() const { return m_bMainMenu; }

private:
    PLAYLIST_HLCOLOR m_aSelected[3], m_aActivated[3];
    BOOL m_bHLColor;
    CString m_strTemplate, m_strImage, m_strHLImage, m_strBKImage, m_strExtra[2];
    int m_bStill;
    DWORD m_dwMotionLength;
    int m_nMenu, m_nPage;
    std::vector<CString> m_astrAudio, m_astrVideo;
    struct Length {
        DWORD start, length;
    };
    std::vector<Length> m_adwAudioLength;
    DWORD m_dwExtra[2];
    int m_bMainMenu;
};

// A button of a menu page.  Types: 1 plays its item (on the main menu a
// title, on a chapter menu a chapter of the menu's title), 2 the page
// before, 3 the page after, 4 back to the main menu.  The item of a scene
// button is its place among the scene buttons of its menu's pages.
class CBtnPlayList : public CPlayListComposite {
    DECLARE_DYNAMIC(CBtnPlayList)
public:
    CBtnPlayList();
    void fnSetType(int type) { m_nType = type; }
    int fnGetType() const { return m_nType; }
    // Page pixels; right and bottom excluded.
    void fnSetRect(const RECT& rect) { m_rc = rect; }
    RECT fnGetRect() const { return m_rc; }
    // 1-based buttons the arrow keys move to; 0 none.
    void fnSetNeighbours(int up, int down, int left, int right);
    int fnGetUpper() const { return m_nUp; }
    int fnGetLower() const { return m_nDown; }
    int fnGetLeft() const { return m_nLeft; }
    int fnGetRight() const { return m_nRight; }

private:
    int m_nType;
    RECT m_rc;
    int m_nUp, m_nDown, m_nLeft, m_nRight;
};
