// The authoring program's disc.

#include "kntDiscModel/CDisc.h"

#include <algorithm>

#include "MediaCore/DiscRates.h"
#include "MenuRender.h"

namespace {

// Holds a disc's titles, first play and menu choices, and answers for their sizes and menu pages.
// Menu 0 is the main menu and menu n belongs to title n - 1, so the template list runs one slot
// ahead of the titles and is moved and cut along with them. The menu manager is a working copy:
// ApplyMenus brings it up to date before pages are counted or drawn or the manager is handed out.
// While drawing, it calls back into MenuCallback, which reads the titles. Size and state loops
// that start at -1 take in the first play.
const ULONGLONG kMB = 1024 * 1024;

// Rounds up: 0 bytes give 0, 1 byte gives 1, and 1048577 bytes give 2.
DWORD ToMB(ULONGLONG bytes) { return (DWORD)((bytes + kMB - 1) / kMB); }

}  // namespace

CDisc::CDisc(int nDiscFormat, int nTimeBase)
    : m_nFormat(DISC_FORMAT_DVD), m_nTimeBase(TIME_BASE_PAL), m_bMenu(TRUE), m_bMotion(FALSE), m_dwMotionSeconds(15),
      m_bSceneNumbers(FALSE), m_pMenuMgr(new CMenuMgr(MENUMGR_CALLBACKS_EIGHT)), m_nDrawingMenu(0) {
    // The setters refuse unknown values, so a bad argument leaves the DVD and PAL defaults of the
    // initializer list.
    SetDiscFormat(nDiscFormat);
    SetTimeBase(nTimeBase);
    // The manager keeps this address as the callback's context, so the disc must stay where it was
    // built.
    m_pMenuMgr->SetCallback(&CDisc::MenuCallback, this);
}

CDisc::~CDisc() {}

BOOL CDisc::SetDiscFormat(int nFormat) {
    if (nFormat != DISC_FORMAT_DVD && nFormat != DISC_FORMAT_VCD && nFormat != DISC_FORMAT_SVCD) return FALSE;
    m_nFormat = nFormat;
    return TRUE;
}

BOOL CDisc::SetTimeBase(int nTimeBase) {
    if (nTimeBase < TIME_BASE_NTSC_30 || nTimeBase > TIME_BASE_PAL) return FALSE;
    m_nTimeBase = nTimeBase;
    return TRUE;
}

int CDisc::GetMenuKind() const {
    // Relies on each PAL kind being the number right after its NTSC kind.
    const int pal = GetTvSystem() == TV_SYSTEM_PAL ? 1 : 0;
    switch (m_nFormat) {
    case DISC_FORMAT_VCD: return MENU_KIND_VCD_NTSC + pal;
    case DISC_FORMAT_SVCD: return MENU_KIND_SVCD_NTSC + pal;
    default: return MENU_KIND_DVD_NTSC + pal;
    }
}

void CDisc::SetVolumeName(LPCTSTR lpszName) { m_strVolume = CString(lpszName ? lpszName : "").Left(32); }

CGenericTitle* CDisc::GetTitle(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_titles.size() ? m_titles[nIndex].get() : nullptr;
}

// -1 gives the wrapper, not the title inside it, and NULL when nothing plays first.
CGenericTitle* CDisc::GetTitleOrFirstPlay(int nIndex) const { return nIndex == -1 ? m_pFirstPlay.get() : GetTitle(nIndex); }

CGenericTitle* CDisc::AddTitle(std::unique_ptr<CGenericTitle> pTitle) {
    // A first-play wrapper is refused, and deleted with the argument: it belongs in m_pFirstPlay
    // alone.
    if (!pTitle || pTitle->GetKind() == TITLE_KIND_FIRST_PLAY) return nullptr;
    m_titles.push_back(std::move(pTitle));
    return m_titles.back().get();
}

BOOL CDisc::RemoveTitle(int nIndex) { return ReleaseTitle(nIndex) != nullptr; }

// nTo is the place the title has afterwards: moving 0 to 2 in A B C D gives B C A D.
BOOL CDisc::MoveTitle(int nFrom, int nTo) {
    if (nFrom < 0 || nFrom >= (int)m_titles.size() || nTo < 0 || nTo >= (int)m_titles.size()) return FALSE;
    std::unique_ptr<CGenericTitle> title = std::move(m_titles[nFrom]);
    m_titles.erase(m_titles.begin() + nFrom);
    m_titles.insert(m_titles.begin() + nTo, std::move(title));
    // Chapter menus go with their titles.
    if ((int)m_templates.size() < GetTitleNumber() + 1) m_templates.resize(GetTitleNumber() + 1);
    // Slot 0 is the main menu's, hence the + 1. The resize above makes both slots exist, as the
    // list may be shorter than the titles need.
    const CString moved = m_templates[nFrom + 1];
    m_templates.erase(m_templates.begin() + nFrom + 1);
    m_templates.insert(m_templates.begin() + nTo + 1, moved);
    return TRUE;
}

std::unique_ptr<CGenericTitle> CDisc::ReleaseTitle(int nIndex) {
    if (nIndex < 0 || nIndex >= (int)m_titles.size()) return nullptr;
    std::unique_ptr<CGenericTitle> title = std::move(m_titles[nIndex]);
    m_titles.erase(m_titles.begin() + nIndex);
    // A title without a slot has no template of its own and nothing to erase. Otherwise its slot
    // must go too, or the later titles would take over their neighbour's template.
    if ((int)m_templates.size() > nIndex + 1) m_templates.erase(m_templates.begin() + nIndex + 1);
    return title;
}

void CDisc::SetFirstPlayTitle(std::unique_ptr<CGenericTitle> pTitle) {
    if (pTitle && pTitle->GetKind() == TITLE_KIND_FIRST_PLAY) {
        // A first play given whole keeps what it plays.
        pTitle = static_cast<CFirstPlayTitle*>(pTitle.get())->ReleaseActiveObject();
    }
    // The old wrapper is deleted here with its title, so pointers to either end. An empty wrapper
    // passed in has left pTitle NULL, which clears the first play.
    m_pFirstPlay.reset(pTitle ? new CFirstPlayTitle(std::move(pTitle)) : nullptr);
}

BOOL CDisc::IsAnyTitleUnlink() const {
    for (int i = -1; i < GetTitleNumber(); ++i) {
        const CGenericTitle* title = GetTitleOrFirstPlay(i);
        if (title != nullptr && !title->IsLinked()) return TRUE;
    }
    return FALSE;
}

// nTrack counts from 1. Track 0 looks up title -1, finds none and gives FALSE.
BOOL CDisc::IsChapterMenuExist(int nTrack) const {
    const CGenericTitle* title = GetTitle(nTrack - 1);
    return IsMenuExist() && title != nullptr && title->GetKind() != TITLE_KIND_SLIDE_SHOW && title->GetChapterNumber() > 1;
}

CMenuMgr* CDisc::GetMenuMgr() const {
    ApplyMenus();
    return m_pMenuMgr.get();
}

CString CDisc::GetOwnMenuTemplate(int nMenu) const {
    return nMenu >= 0 && nMenu < (int)m_templates.size() ? m_templates[nMenu] : CString();
}

// Tries the menu's own template, then for a chapter menu the partner of the main menu's own, then
// the shipped default.
CString CDisc::GetMenuTemplate(int nMenu) const {
    CString path = GetOwnMenuTemplate(nMenu);
    if (path.IsEmpty() && nMenu > 0) {
        // A chapter menu without its own: the main template's chapter partner.
        path = CMenuMgr::GetChapterTemplateOf(GetOwnMenuTemplate(0));
    }
    if (path.IsEmpty()) path = m_pMenuMgr->GetDefaultTemplate(nMenu > 0 ? 1 : 0);
    return path;
}

BOOL CDisc::SetMenuTemplate(int nMenu, LPCTSTR lpszPath, CString* pError) {
    // Menu numbers reach as far as the title count, so titles must be added before their chapter
    // templates are set.
    if (nMenu < 0 || nMenu > GetTitleNumber()) {
        if (pError != nullptr) *pError = "The disc has no such menu.";
        return FALSE;
    }
    const CString path(lpszPath ? lpszPath : "");
    if (!path.IsEmpty()) {
        // Read once here, so that a file that is no template is told now.
        CMenuMgr probe(MENUMGR_CALLBACKS_EIGHT);
        // A separate manager does the trial, so a refused file leaves the disc's own manager and
        // template list untouched.
        if (!probe.SetTemplate(0, path, GetMenuKind(), 1, "", 1)) {
            if (pError != nullptr) *pError = probe.GetLastError();
            return FALSE;
        }
    }
    // Slots added on the way are empty, which means no template of their own.
    if ((int)m_templates.size() <= nMenu) m_templates.resize(nMenu + 1);
    m_templates[nMenu] = path;
    return TRUE;
}

void CDisc::ApplyMenus() const {
    const int menus = GetTitleNumber() + 1;
    if (m_pMenuMgr->GetTemplateNumber() != menus) m_pMenuMgr->SetTemplateNumber(menus);
    for (int m = 0; m < menus; ++m) {
        // Skipped menus keep their number, so manager menu n still stands for track n.
        if (m > 0 && !IsChapterMenuExist(m)) continue;
        const CString path = GetMenuTemplate(m);
        if (path.IsEmpty()) continue;
        const CGenericTitle* title = m == 0 ? nullptr : GetTitle(m - 1);
        const int count = m == 0 ? GetTitleNumber() : title->GetChapterNumber();
        m_pMenuMgr->KeepTemplate(m, path, GetMenuKind(), count, m == 0 ? m_strVolume : title->GetName());
    }
}

int CDisc::GetMenuPageCount(int nMenu) const {
    if (!IsMenuExist() || (nMenu != 0 && !IsChapterMenuExist(nMenu))) return 0;
    ApplyMenus();
    // Read only after ApplyMenus, since the count depends on the current template and number of
    // buttons.
    const int pages = m_pMenuMgr->GetMenuNumber(nMenu);
    if (pages > 0) return pages;
    // Without a template to read: six buttons a page.
    const int buttons = nMenu == 0 ? GetTitleNumber() : GetTitle(nMenu - 1)->GetChapterNumber();
    // Rounds up, so a partly filled last page counts: with six a page, 13 buttons take 3 pages.
    return (buttons + DISC_MENU_BUTTONS_PER_PAGE - 1) / DISC_MENU_BUTTONS_PER_PAGE;
}

BOOL CDisc::DrawMenuPage(int nMenu, int nPage, const BITMAPINFOHEADER** ppImage, CString* pError) {
    // This also turns away a menu the disc lacks, whose count is 0, and the call brings the
    // manager's templates up to date for the drawing below.
    if (nPage < 0 || nPage >= GetMenuPageCount(nMenu)) {
        if (pError != nullptr) *pError = "The disc has no such menu page.";
        return FALSE;
    }
    // Must be set before DrawPage: the callback receives only a button index and learns from this
    // member which menu it belongs to.
    m_nDrawingMenu = nMenu;
    // The builder of a burn may have put its own callback in; a preview is
    // drawn with the disc's answers.
    m_pMenuMgr->SetCallback(&CDisc::MenuCallback, this);
    BITMAPINFOHEADER* image = nullptr;
    if (!m_pMenuMgr->DrawPage(nMenu, nPage, &image)) {
        if (pError != nullptr) *pError = m_pMenuMgr->GetLastError();
        return FALSE;
    }
    if (ppImage != nullptr) *ppImage = image;
    return TRUE;
}

BOOL CDisc::GetRequiredMenuSpace(int nMenu, ULONGLONG* pBytes, ULONGLONG* pSectors) const {
    // Goes first because it also refreshes the manager, which is asked for the loop length below.
    const int pages = GetMenuPageCount(nMenu);
    if (pages == 0) return FALSE;
    ULONGLONG perPage = DiscMenuPageBytes(m_nFormat);
    if (m_bMotion) {
        // A motion page plays its loop (the template's, else the disc's) at the format's rate.
        const DWORD seconds = m_pMenuMgr->IsMotionTemplate(nMenu) ? m_pMenuMgr->GetMotionLength(nMenu) : m_dwMotionSeconds;
        // A short loop still takes at least the space of a still page.
        perPage = std::max<ULONGLONG>(perPage, seconds * DiscBytesPerSecond(m_nFormat));
    }
    const ULONGLONG bytes = pages * perPage;
    if (pBytes != nullptr) *pBytes = bytes;
    // A started sector counts whole: 2048 bytes take 1 sector, 2049 take 2.
    if (pSectors != nullptr) *pSectors = (bytes + 2047) / 2048;
    return TRUE;
}

// Answers one request for one button. index is a title on the main menu and a chapter of the drawn
// title on a chapter menu; out is the address of a variable whose type depends on the request. 0
// means the disc has no answer.
int CDisc::MenuCallback(int type, unsigned long index, unsigned long out, void* context) {
    const CDisc* disc = (const CDisc*)context;
    if (disc == nullptr || out == 0) return 0;
    const int menu = disc->m_nDrawingMenu;
    CGenericTitle* title = disc->GetTitle(menu == 0 ? (int)index : menu - 1);
    if (title == nullptr || (menu != 0 && title->GetChapter((int)index) == nullptr)) return 0;
    const CExtensionInfo* ext =
        menu == 0 ? (const CExtensionInfo*)title->GetExtTitleInfo() : title->GetExtTitleInfo()->GetChapterInfo((int)index);
    // Without extra information no flag is set, so the cases below, which test a flag before using
    // ext, never reach a null pointer.
    const DWORD modified = ext ? ext->GetModifiedFlags() : 0;
    switch (type) {
    case 1: {  // thumbnail
        int rotation = 0;
        // On the main menu -1 asks for the picture of the title itself instead of one chapter.
        const BITMAPINFOHEADER* dib = title->GetThumbnail(menu == 0 ? -1 : (int)index, &rotation);
        if (dib == nullptr) return 0;
        *(const BITMAPINFOHEADER**)out = dib;
        if (title->GetKind() != TITLE_KIND_IMAGE_SEQUENCE) return 1;
        // The upper 16 bits carry the turn in degrees, counted the other way round from rotation's
        // quarter turns: 1 gives 270, and 0 gives 360 % 360 = 0.
        return 2 | ((((4 - rotation) * 90) % 360) << 16);
    }
    case 3: {  // text: the user's, else the title's name or the chapter's number
        CString text;
        // The flag decides, not the text. Chapter indices start at 0, so index 0 reads "Chapter
        // 1".
        if (modified & SCENE_TEXT_MOD_TEXT) text = ext->GetSceneText();
        else if (menu == 0) text = title->GetName();
        else text.Format("Chapter %lu", index + 1);
        *(CString*)out = text;
        return text.IsEmpty() ? 0 : 1;
    }
    // From here to 8 a value is given only if the user changed it; otherwise out is left alone.
    case 4:
        if (!(modified & SCENE_TEXT_MOD_COLOR)) return 0;
        *(DWORD*)out = ext->GetSceneColor();
        return 1;
    case 5:
        if (!(modified & SCENE_TEXT_MOD_FONT)) return 0;
        *(CString*)out = ext->GetSceneFontName();
        return 1;
    case 6:
        if (!(modified & SCENE_TEXT_MOD_STYLE)) return 0;
        *(DWORD*)out = ext->GetSceneTextStyle();
        return 1;
    case 7:
        if (!(modified & SCENE_TEXT_MOD_SIZE)) return 0;
        *(DWORD*)out = ext->GetSceneTextSize();
        return 1;
    case 8:
        if (!(modified & SCENE_TEXT_MOD_ALIGN)) return 0;
        *(DWORD*)out = ext->GetSceneTextAlign();
        return 1;
    default:
        return 0;
    }
}

ULONGLONG CDisc::GetTitleBytes(ULONGLONG* pToConvert) const {
    ULONGLONG bytes = 0, convert = 0;
    for (int i = -1; i < GetTitleNumber(); ++i) {
        const CGenericTitle* title = GetTitleOrFirstPlay(i);
        if (title != nullptr) bytes += title->EstimateBytes(m_nFormat, GetTvSystem(), &convert);
    }
    if (pToConvert != nullptr) *pToConvert = convert;
    return bytes;
}

// Asks for the main menu and every title's chapter menu; those that do not exist report FALSE and
// add nothing.
ULONGLONG CDisc::GetMenuBytes() const {
    ULONGLONG menus = 0;
    for (int m = 0; m <= GetTitleNumber(); ++m) {
        ULONGLONG bytes = 0;
        if (GetRequiredMenuSpace(m, &bytes, nullptr)) menus += bytes;
    }
    return menus;
}

DWORD CDisc::GetSizeInMB(int nQuery) const {
    // Bytes are summed before rounding, so titles and menus of half a megabyte each make 1 MB, not
    // 2.
    return ToMB(GetTitleBytes(nullptr) + (nQuery == DISC_SIZE_WITH_MENUS ? GetMenuBytes() : 0));
}

DWORD CDisc::GetConvertedSizeInMB(int bWithMenus, int bAllConverted) const {
    ULONGLONG bytes = 0;
    if (bAllConverted) {
        for (int i = -1; i < GetTitleNumber(); ++i) {
            const CGenericTitle* title = GetTitleOrFirstPlay(i);
            // Running time times the format's rate, whatever the title's present coding.
            if (title != nullptr) bytes += (ULONGLONG)(title->GetSeconds() * DiscBytesPerSecond(m_nFormat));
        }
    } else {
        // Only the share to be converted is wanted here; the total it returns is dropped.
        GetTitleBytes(&bytes);
    }
    return ToMB(bytes + (bWithMenus ? GetMenuBytes() : 0));
}

int CDisc::GetLimitMB() const { return (int)DiscCapacityMB(m_nFormat); }

BOOL CDisc::IsCompliant() const {
    BOOL any = FALSE;
    for (int i = -1; i < GetTitleNumber(); ++i) {
        const CGenericTitle* title = GetTitleOrFirstPlay(i);
        if (title == nullptr) continue;
        if (!title->IsCompliant(m_nFormat, GetTvSystem())) return FALSE;
        // Marks that something was checked, so a disc with no titles and no first play gives
        // FALSE.
        any = TRUE;
    }
    return any;
}
