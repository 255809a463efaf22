/*
 * Implements the tree of titles, pictures, chapters, menus and buttons that a build is described
 * with. A composite owns its children: fnAddToPlayList hands a node over, fnDeleteAll deletes the
 * children, and a node deleted on its own first takes itself out of its parent. The remaining
 * methods store settings and look up entries by index, answering a bad index with null, an empty
 * string or 0.
 */
#include <burnthread/BurnPlayList.h>

namespace {
// Counts the CPlayBase objects alive; the interlocked calls keep it right when nodes are created
// and deleted on different threads.
volatile LONG g_nLive = 0;
}

// This run-time class information is what lets DYNAMIC_DOWNCAST tell a CVideoPlayList from the
// other children of a list.
IMPLEMENT_DYNAMIC(CPlayBase, CObject)
IMPLEMENT_DYNAMIC(CPlayListComposite, CPlayBase)
IMPLEMENT_DYNAMIC(CVideoPlayList, CPlayListComposite)
IMPLEMENT_DYNAMIC(CVRVideoPlayList, CPlayListComposite)
IMPLEMENT_DYNAMIC(CImgPlayList, CPlayListComposite)
IMPLEMENT_DYNAMIC(CImgFileItem, CPlayBase)
IMPLEMENT_DYNAMIC(CChapterItem, CPlayBase)
IMPLEMENT_DYNAMIC(CMenuPlayList, CPlayListComposite)
IMPLEMENT_DYNAMIC(CBtnPlayList, CPlayListComposite)

// ------------------------------------------------------------ CPlayBase

CPlayBase::CPlayBase() : m_pParent(nullptr) { InterlockedIncrement(&g_nLive); }

// For a composite, the children are already gone here, because its own destructor has run
// fnDeleteAll before this one.
CPlayBase::~CPlayBase() {
    // An object deleted by its owner while it hangs in a tree leaves it, so
    // the parent never deletes it a second time.
    if (m_pParent) {
        auto& siblings = m_pParent->m_aChildren;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == this) {
                siblings.erase(siblings.begin() + (ptrdiff_t)i);
                break;
            }
    }
    InterlockedDecrement(&g_nLive);
}

// On success the parent owns this node and will delete it, so the node must come from new. A node
// that already has a parent is refused, not moved.
HRESULT CPlayBase::fnAddToPlayList(CPlayListComposite* parent) {
    if (!parent || parent == this) return E_INVALIDARG;
    if (m_pParent) return E_UNEXPECTED;
    // The parent is recorded after the insertion, so if push_back throws the node still counts as
    // free.
    parent->m_aChildren.push_back(this);
    m_pParent = parent;
    return S_OK;
}

// Exchanging 0 for 0 changes nothing and returns the current value atomically.
LONG CPlayBase::fnGetLiveCount() { return InterlockedCompareExchange(&g_nLive, 0, 0); }

// --------------------------------------------------- CPlayListComposite

CPlayListComposite::CPlayListComposite() : m_guidEngine(GUID_NULL), m_bFirstPlay(0), m_nTitleIndex(0) {}

CPlayListComposite::~CPlayListComposite() { fnDeleteAll(); }

CPlayBase* CPlayListComposite::fnGetAt(int index) const {
    return index >= 0 && index < (int)m_aChildren.size() ? m_aChildren[(size_t)index] : nullptr;
}

// Deletes from the last child to the first. Each one is unlinked on both sides before the delete,
// so its destructor does not go looking for itself in m_aChildren.
void CPlayListComposite::fnDeleteAll() {
    while (!m_aChildren.empty()) {
        CPlayBase* child = m_aChildren.back();
        m_aChildren.pop_back();
        child->m_pParent = nullptr;
        delete child;
    }
}

void CPlayListComposite::m_fnSetEngineGUID(const GUID& guid) { m_guidEngine = guid; }

// The result tells whether an engine was set; guid is filled in either way, with GUID_NULL when
// there is none.
BOOL CPlayListComposite::m_fnGetEngineGUID(GUID* guid) const {
    if (guid) *guid = m_guidEngine;
    return !IsEqualGUID(m_guidEngine, GUID_NULL);
}

// ------------------------------------------------------------ the lists

CVideoPlayList::CVideoPlayList() : CVideoPlayList(0, 0) {}

CVideoPlayList::CVideoPlayList(int chapterMenu, int firstPlay)
    : m_bChapterMenu(chapterMenu), m_dwIn(0), m_dwOut(0), m_dwAudioLength(0), m_bNeedConvert(0),
      m_pfnRender(nullptr), m_pRenderContext(nullptr) {
    fnSetFirstPlay(firstPlay);
    // A first-play list takes the title index -1, which keeps it apart from ordinary titles, whose
    // index starts at 0.
    fnSetTitleIndex(firstPlay ? -1 : 0);
}

HRESULT CVideoPlayList::fnAddElement(LPCSTR source, DWORD start, DWORD end, DWORD firstScene, DWORD lastScene,
                                     LPCSTR audio) {
    // A source is required, while a null audio is stored as an empty string.
    if (!source || !*source) return E_INVALIDARG;
    PLAYLIST_ELEMENT e;
    e.strSource = source;
    e.dwStart = start;
    e.dwEnd = end;
    e.dwFirstScene = firstScene;
    e.dwLastScene = lastScene;
    e.strAudio = audio ? audio : "";
    m_aElements.push_back(e);
    return S_OK;
}

// The pointer leads into m_aElements, so use it before the next fnAddElement, which may move the
// elements.
const PLAYLIST_ELEMENT* CVideoPlayList::fnGetElement(int index) const {
    return index >= 0 && index < (int)m_aElements.size() ? &m_aElements[(size_t)index] : nullptr;
}

CString CVideoPlayList::fnGetAudioFile(int index) const {
    return index >= 0 && index < (int)m_astrAudioFiles.size() ? m_astrAudioFiles[(size_t)index] : CString();
}

CVideoPlayList::PFN_RENDER_CB CVideoPlayList::fnGetRenderCB(void** context) const {
    if (context) *context = m_pRenderContext;
    return m_pfnRender;
}

CVRVideoPlayList::CVRVideoPlayList() : CVRVideoPlayList(0, 0, "") {}

CVRVideoPlayList::CVRVideoPlayList(int chapterMenu, int firstPlay, LPCSTR streamFile)
    : m_bChapterMenu(chapterMenu), m_strStreamFile(streamFile ? streamFile : ""), m_dwStream(0), m_dwIn(0),
      m_dwOut(0), m_dwExtra(0) {
    fnSetFirstPlay(firstPlay);
    fnSetTitleIndex(firstPlay ? -1 : 0);
}

CImgPlayList::CImgPlayList() : m_nTimeBase(0) {}

CImgPlayList::CImgPlayList(int firstPlay, int titleIndex, int timeBase, LPCSTR backgroundAudio)
    : m_nTimeBase(timeBase) {
    fnSetFirstPlay(firstPlay);
    fnSetTitleIndex(titleIndex);
    // One entry is added even without a file, so index 0 exists and holds an empty string; the
    // default constructor leaves the list empty.
    m_astrAudio.push_back(backgroundAudio ? backgroundAudio : "");
}

CString CImgPlayList::fnGetAudioBKFileName(int index) const {
    return index >= 0 && index < (int)m_astrAudio.size() ? m_astrAudio[(size_t)index] : CString();
}

CImgFileItem::CImgFileItem() : m_dSeconds(0), m_nValue10(0), m_nFilter(0), m_nValue0(0), m_nRotation(0) {}

// Replaces all the item's values at once, so pass the ones to be kept as well.
void CImgFileItem::fnSetItem(LPCSTR path, double seconds, int value10, int filter, int value0, LPCSTR text) {
    m_strPath = path ? path : "";
    m_dSeconds = seconds;
    m_nValue10 = value10;
    m_nFilter = filter;
    m_nValue0 = value0;
    m_strText = text ? text : "";
}

CChapterItem::CChapterItem() : m_dwStart(0), m_dwEnd(0), m_nNumber(0) {}

CChapterItem::CChapterItem(DWORD start, DWORD end, int number) : m_dwStart(start), m_dwEnd(end), m_nNumber(number) {}

CMenuPlayList::CMenuPlayList()
    : m_aSelected(), m_aActivated(), m_bHLColor(FALSE), m_bStill(1), m_dwMotionLength(0), m_nMenu(0), m_nPage(0),
      m_dwExtra(), m_bMainMenu(0) {}

// Types 1 to 3 map to slots 0 to 2, and other types are ignored. One flag serves all three: once
// type 2 is set, fnGetHLColor also succeeds for type 1 and returns its zeroed colours.
void CMenuPlayList::fnSetHLColor(int type, const PLAYLIST_HLCOLOR& selected, const PLAYLIST_HLCOLOR& activated) {
    if (type < 1 || type > 3) return;
    m_aSelected[type - 1] = selected;
    m_aActivated[type - 1] = activated;
    m_bHLColor = TRUE;
}

BOOL CMenuPlayList::fnGetHLColor(int type, PLAYLIST_HLCOLOR* selected, PLAYLIST_HLCOLOR* activated) const {
    if (type < 1 || type > 3 || !m_bHLColor) return FALSE;
    if (selected) *selected = m_aSelected[type - 1];
    if (activated) *activated = m_aActivated[type - 1];
    return TRUE;
}

CString CMenuPlayList::fnGetAudioBKFileName(int index) const {
    return index >= 0 && index < (int)m_astrAudio.size() ? m_astrAudio[(size_t)index] : CString();
}

// A result of 0 may mean a bad index as well as a stored length of 0.
DWORD CMenuPlayList::fnGetAudioBKLength(int index) const {
    return index >= 0 && index < (int)m_adwAudioLength.size() ? m_adwAudioLength[(size_t)index].length : 0;
}

CString CMenuPlayList::fnGetBKVideoFileName(int index) const {
    return index >= 0 && index < (int)m_astrVideo.size() ? m_astrVideo[(size_t)index] : CString();
}

CBtnPlayList::CBtnPlayList() : m_nType(0), m_rc(), m_nUp(0), m_nDown(0), m_nLeft(0), m_nRight(0) {}

// The numbers are stored as given, with no check that such buttons exist.
void CBtnPlayList::fnSetNeighbours(int up, int down, int left, int right) {
    m_nUp = up;
    m_nDown = down;
    m_nLeft = left;
    m_nRight = right;
}
