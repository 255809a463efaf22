// The disc of a project.

#include "DiscCore/CDisc.h"

#include <algorithm>

#include "DiscCore/DiscRates.h"
#include "MenuRender.h"

// Menus are on from the start. The menu manager keeps this object's address as the callback
// context, so a disc has to stay where it was constructed.
CDisc::CDisc(int nDiscFormat, int nTvSystem)
    : m_nFormat(nDiscFormat), m_nTvSystem(nTvSystem), m_nTimeBase(1), m_bMenu(TRUE), m_bSceneNumbers(FALSE),
      m_pMenuMgr(new CMenuMgr(MENUMGR_CALLBACKS_SIX)), m_nDrawingMenu(0) {
    m_pMenuMgr->SetCallback(&CDisc::MenuCallback, this);
}

// Defined here because the header only declares CMenuMgr, and deleting it through the unique_ptr
// needs the complete type.
CDisc::~CDisc() {}

void CDisc::SetVolumeName(LPCTSTR lpszName) {
    // A volume name holds at most 32 characters.
    m_strVolume = CString(lpszName ? lpszName : "").Left(32);
}

CTitle* CDisc::GetTitle(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_titles.size() ? m_titles[nIndex].get() : nullptr;
}

// Index -1 lets a loop from -1 to the title count take in the first-play title. It gives the held
// video or slide show, not the CFirstPlayTitle around it, so callers can test its real kind.
CTitle* CDisc::GetTitleOrFirstPlay(int nIndex) const {
    if (nIndex == -1) return m_pFirstPlay ? m_pFirstPlay->GetActiveObject() : nullptr;
    return GetTitle(nIndex);
}

CVideoTitle* CDisc::AddVideoTitle(LPCTSTR lpszPath, CString* pError) {
    std::shared_ptr<CMediaObject> media(new CMediaObject);
    if (!media->Open(lpszPath)) {
        if (pError != nullptr) *pError = media->GetLastError();
        return nullptr;
    }
    if (media->GetKind() != MEDIA_KIND_VIDEO) {
        if (pError != nullptr) pError->Format("%s is no video: a video title plays a video file.", lpszPath);
        return nullptr;
    }
    CVideoTitle* title = new CVideoTitle(std::unique_ptr<CClip>(new CClip(media)));
    CString name(lpszPath);
    // Without a backslash ReverseFind gives -1, so Mid(0) keeps the whole string.
    // "C:\clips\trip.day1.mpg" becomes "trip.day1"; a name whose only dot comes first, such as
    // ".mpg", stays whole.
    name = name.Mid(name.ReverseFind('\\') + 1);
    if (name.ReverseFind('.') > 0) name = name.Left(name.ReverseFind('.'));
    title->SetName(name);
    m_titles.emplace_back(title);
    return title;
}

// All or nothing: the title joins the disc only after the last picture has opened, so a failure on
// the way leaves the disc unchanged. An empty list gives NULL too, with pError untouched.
CImageSequenceTitle* CDisc::AddImageSequenceTitle(const std::vector<CString>& images, double dSeconds, CString* pError) {
    std::unique_ptr<CImageSequenceTitle> title(new CImageSequenceTitle);
    for (const CString& path : images) {
        std::shared_ptr<CMediaObject> media(new CMediaObject);
        if (!media->Open(path) || media->GetKind() != MEDIA_KIND_IMAGE) {
            if (pError != nullptr) {
                *pError = media->GetLastError();
                if (pError->IsEmpty()) pError->Format("%s is no picture.", (LPCTSTR)path);
            }
            return nullptr;
        }
        title->AddImage(media, dSeconds);
    }
    if (title->GetChapterNumber() == 0) return nullptr;
    CImageSequenceTitle* result = title.get();
    m_titles.push_back(std::move(title));
    return result;
}

BOOL CDisc::RemoveTitle(int nIndex) {
    if (nIndex < 0 || nIndex >= (int)m_titles.size()) return FALSE;
    m_titles.erase(m_titles.begin() + nIndex);
    return TRUE;
}

// nTo is the title's index after the move: in A B C, moving 0 to 2 gives B C A. The erase shortens
// the list by one, so the highest nTo allowed is then its end, still a valid place to insert.
BOOL CDisc::MoveTitle(int nFrom, int nTo) {
    if (nFrom < 0 || nFrom >= (int)m_titles.size() || nTo < 0 || nTo >= (int)m_titles.size()) return FALSE;
    std::unique_ptr<CTitle> title = std::move(m_titles[nFrom]);
    m_titles.erase(m_titles.begin() + nFrom);
    m_titles.insert(m_titles.begin() + nTo, std::move(title));
    return TRUE;
}

void CDisc::AdoptTitle(std::unique_ptr<CTitle> pTitle) {
    if (pTitle) m_titles.push_back(std::move(pTitle));
}

// The emptied slot is erased at once, so m_titles holds no NULL entries and later titles move down
// by one.
std::unique_ptr<CTitle> CDisc::ReleaseTitle(int nIndex) {
    if (nIndex < 0 || nIndex >= (int)m_titles.size()) return nullptr;
    std::unique_ptr<CTitle> title = std::move(m_titles[nIndex]);
    m_titles.erase(m_titles.begin() + nIndex);
    return title;
}

void CDisc::SetFirstPlayTitle(std::unique_ptr<CTitle> pTitle, std::unique_ptr<CTitle>* pPrevious) {
    // The old title has to be taken out before the reset below, which deletes the wrapper and
    // whatever it still holds.
    if (pPrevious != nullptr) *pPrevious = m_pFirstPlay ? m_pFirstPlay->ReleaseActiveObject() : nullptr;
    m_pFirstPlay.reset(pTitle ? new CFirstPlayTitle(std::move(pTitle)) : nullptr);
}

BOOL CDisc::IsAnyTitleUnlink() const {
    // Starts at -1 so that a missing first-play source is noticed as well.
    for (int i = -1; i < GetTitleNumber(); ++i)
        if (!IsTitleLinked(i)) return TRUE;
    return FALSE;
}

// A title that does not exist counts as linked; otherwise a disc without a first-play title would
// report a missing source.
BOOL CDisc::IsTitleLinked(int nIndex) const {
    const CTitle* title = GetTitleOrFirstPlay(nIndex);
    return title == nullptr || title->IsLinked();
}

BOOL CDisc::IsChapterMenuExist(int nTrack) const {
    // Track 0 becomes index -1, for which GetTitle gives NULL, so the main menu is not taken for a
    // chapter menu.
    const CTitle* title = GetTitle(nTrack - 1);
    return IsMenuExist() && title != nullptr && title->GetChapterNumber() > 0;
}

int CDisc::GetMenuKind() const {
    // The menu-kind table: TV system value (0 or 1 NTSC, 2 PAL) by format.
    const int tv = GetFormatValue(0), column = m_nFormat == 1 ? 0 : m_nFormat == 2 ? 1 : m_nFormat == 4 ? 2 : -1;
    if (column < 0 || tv > 2) return 0;
    // Odd kinds are NTSC and even ones PAL, two to a format. Format 2 with m_nTvSystem 1 has TV
    // value 2 and column 1, giving 2 + 2 * 1 = 4.
    return (tv == 2 ? 2 : 1) + 2 * column;
}

CString CDisc::GetMenuTemplate(int nMenu) const {
    if (nMenu >= 0 && nMenu < (int)m_templates.size() && !m_templates[nMenu].IsEmpty()) return m_templates[nMenu];
    // The main menu has nothing to fall back on; a chapter menu can only borrow when the main menu
    // has a template.
    if (nMenu <= 0 || m_templates.empty() || m_templates[0].IsEmpty()) return CString();
    // A chapter menu without its own: the main template's chapter partner.
    return CMenuMgr::GetChapterTemplateOf(m_templates[0]);
}

// Menu numbers run from 0 to the title count, as menu n belongs to title n. An empty path skips
// the check and removes the menu's own template. On failure the old one stays.
BOOL CDisc::SetMenuTemplate(int nMenu, LPCTSTR lpszPath, CString* pError) {
    if (nMenu < 0 || nMenu > GetTitleNumber()) return FALSE;
    CString path(lpszPath ? lpszPath : "");
    if (!path.IsEmpty()) {
        // Read once here, so that a file that is no template is told now.
        CMenuMgr probe(MENUMGR_CALLBACKS_SIX);
        probe.SetTemplateNumber(1);
        // A disc format without a menu kind is probed as DVD PAL, so a template can be chosen
        // before the format supports menus.
        if (!probe.SetTemplate(0, path, GetMenuKind() ? GetMenuKind() : MENU_KIND_DVD_PAL, 1, "", 1)) {
            if (pError != nullptr) *pError = probe.GetLastError();
            return FALSE;
        }
    }
    if ((int)m_templates.size() <= nMenu) m_templates.resize(nMenu + 1);
    m_templates[nMenu] = path;
    return TRUE;
}

int CDisc::ForgetMissingTemplates() {
    int forgotten = 0;
    for (CString& t : m_templates)
        if (!t.IsEmpty() && ::GetFileAttributesA(t) == INVALID_FILE_ATTRIBUTES) {
            // The entry is blanked, not erased, because its index is the menu number. A chapter
            // menu blanked here then follows the main menu's template again.
            t.Empty();
            ++forgotten;
        }
    return forgotten;
}

// Has to run before the manager is asked about pages or drawing, since changes to titles,
// templates or format are not passed on when they are made.
void CDisc::ApplyMenus() const {
    const int menus = GetTitleNumber() + 1;
    // One menu for each title plus the main menu.
    if (m_pMenuMgr->GetTemplateNumber() != menus) m_pMenuMgr->SetTemplateNumber(menus);
    for (int m = 0; m < menus; ++m) {
        const CString path = GetMenuTemplate(m);
        const CTitle* title = m == 0 ? nullptr : GetTitle(m - 1);
        const int count = m == 0 ? GetTitleNumber() : title->GetEntryCount();
        if (path.IsEmpty() || GetMenuKind() == 0) continue;
        m_pMenuMgr->KeepTemplate(m, path, GetMenuKind(), count, m == 0 ? m_strVolume : title->GetName());
    }
}

// The renderer's count is used when it has one; otherwise the pages are worked out from the
// buttons, rounded up: 7 titles at six a page give (7 + 5) / 6 = 2.
int CDisc::GetMenuPageCount(int nMenu) const {
    if (!IsMenuExist()) return 0;
    if (nMenu != 0 && !IsChapterMenuExist(nMenu)) return 0;
    if (!GetMenuTemplate(nMenu).IsEmpty() && GetMenuKind() != 0) {
        ApplyMenus();
        const int pages = m_pMenuMgr->GetMenuNumber(nMenu);
        if (pages > 0) return pages;
    }
    const int buttons = nMenu == 0 ? GetTitleNumber() : GetTitle(nMenu - 1)->GetEntryCount();
    return (buttons + DISC_MENU_BUTTONS_PER_PAGE - 1) / DISC_MENU_BUTTONS_PER_PAGE;
}

BOOL CDisc::GetRequiredMenuSpace(int nMenu, ULONGLONG* pBytes, ULONGLONG* pSectors) const {
    // Comes first because it also runs ApplyMenus when there is a template and a menu kind, which
    // brings the manager up to date for the motion questions below.
    const int pages = GetMenuPageCount(nMenu);
    if (pages == 0) return FALSE;
    // A motion menu's page plays its loop at the format's rate.
    ULONGLONG perPage = DiscMenuPageBytes(m_nFormat);
    // The still page's size is the lower limit, so a very short loop does not make the estimate
    // smaller.
    if (!GetMenuTemplate(nMenu).IsEmpty() && m_pMenuMgr->IsMotionTemplate(nMenu))
        perPage = std::max<ULONGLONG>(perPage, m_pMenuMgr->GetMotionLength(nMenu) * DiscBytesPerSecond(m_nFormat));
    const ULONGLONG bytes = pages * perPage;
    if (pBytes != nullptr) *pBytes = bytes;
    // Rounded up to whole sectors: 2049 bytes take 2.
    if (pSectors != nullptr) *pSectors = (bytes + 2047) / 2048;
    return TRUE;
}

BOOL CDisc::DrawMenuPage(int nMenu, int nPage, const BITMAPINFOHEADER** ppImage, CString* pError) {
    if (GetMenuPageCount(nMenu) <= nPage || GetMenuTemplate(nMenu).IsEmpty()) {
        if (pError != nullptr) *pError = "The disc has no such menu page.";
        return FALSE;
    }
    ApplyMenus();
    // The callback receives only a button index, so the menu being drawn has to be noted before
    // DrawPage starts asking.
    m_nDrawingMenu = nMenu;
    BITMAPINFOHEADER* image = nullptr;
    if (!m_pMenuMgr->DrawPage(nMenu, nPage, &image)) {
        if (pError != nullptr) *pError = m_pMenuMgr->GetLastError();
        return FALSE;
    }
    if (ppImage != nullptr) *ppImage = image;
    return TRUE;
}

// Answers one request about one button. out is the address of a result whose type depends on the
// request; 0 means no answer and leaves the look or content to the renderer.
int CDisc::MenuCallback(int type, unsigned long index, unsigned long out, void* context) {
    CDisc* disc = (CDisc*)context;
    if (disc == nullptr || out == 0) return 0;
    const int menu = disc->m_nDrawingMenu;
    // On the main menu index picks the title; on a chapter menu the menu number does, and index
    // picks an entry within it.
    CTitle* title = disc->GetTitle(menu == 0 ? (int)index : menu - 1);
    if (title == nullptr) return 0;
    // A chapter menu's items: the title's start, then its chapters.
    const CChapter* chapter = menu == 0 || index == 0 ? nullptr : title->GetChapter((int)index - 1);
    // An index past the last chapter gets no answer instead of passing for the title's start.
    if (menu != 0 && index > 0 && chapter == nullptr) return 0;
    CExtTitleInfo* ext = title->GetExtTitleInfo();
    switch (type) {
    case 1: {  // thumbnail
        CMediaObject* media = nullptr;
        DWORD frame = 0;
        if (title->GetKind() == TITLE_KIND_VIDEO) {
            CVideoTitle* video = static_cast<CVideoTitle*>(title);
            media = video->GetActiveClip()->GetMediaObject();
            // Chapter thumbnails count from the mark-in, the start position from the clip's first
            // frame. With mark-in 100, thumbnail 50 gives frame 150, and start 120 gives 100 +
            // (120 - 100) = 120.
            frame = video->GetMarkIn() + (chapter ? chapter->GetThumbnailPosition() : video->GetStartPosition() - video->GetMarkIn());
        } else {
            // The main menu and a chapter menu's entry 0 have no chapter, so they show the first
            // picture.
            const CChapter* picture = chapter ? chapter : title->GetChapter(0);
            media = picture ? picture->GetMediaObject() : nullptr;
        }
        const BITMAPINFOHEADER* dib = media ? media->GetFrame(frame) : nullptr;
        if (dib == nullptr) return 0;
        *(const BITMAPINFOHEADER**)out = dib;
        // A picture answers 2 with its angle in the upper 16 bits: rotation 1 gives (4 - 1) * 90 =
        // 270, and the remainder turns rotation 0's 360 into 0.
        if (media->GetKind() != MEDIA_KIND_IMAGE) return 1;
        // A picture turned by quarter turns: the angle counter-clockwise.
        return 2 | ((((4 - media->GetRotation()) * 90) % 360) << 16);
    }
    case 2: {  // text
        CString text = menu == 0 ? title->GetName() : ext->GetSceneText((int)index);
        // Chapter entries without a scene text get a default, such as "Chapter 3" for index 3. A
        // nameless title on the main menu gets none and answers 0.
        if (text.IsEmpty() && menu != 0) text.Format(index == 0 ? "Start" : "Chapter %lu", index);
        *(CString*)out = text;
        return text.IsEmpty() ? 0 : 1;
    }
    case 3:
        // One flag covers colour, font, style and size: once the user sets one of them, all four
        // are answered from the title; before that none is.
        if (!ext->IsSceneStyleSet()) return 0;
        *(DWORD*)out = ext->GetSceneColor();
        return 1;
    case 4:
        if (!ext->IsSceneStyleSet()) return 0;
        *(CString*)out = ext->GetSceneFontName();
        return 1;
    case 5:
        if (!ext->IsSceneStyleSet()) return 0;
        *(DWORD*)out = (DWORD)ext->GetSceneTextStyle();
        return 1;
    case 6:
        if (!ext->IsSceneStyleSet()) return 0;
        *(DWORD*)out = (DWORD)ext->GetSceneTextSize();
        return 1;
    default:
        return 0;
    }
}

ULONGLONG CDisc::GetSizeByKind(int nKind) const {
    ULONGLONG kept = 0, converted = 0, menus = 0;
    for (int i = -1; i < GetTitleNumber(); ++i) {
        const CTitle* title = GetTitleOrFirstPlay(i);
        if (title == nullptr) continue;
        ULONGLONG toConvert = 0;
        const ULONGLONG bytes = title->EstimateBytes(m_nFormat, m_nTvSystem, &toConvert);
        // EstimateBytes includes the bytes to convert in its total, so they are taken off here:
        // 900 bytes with 300 to convert add 600 kept and 300 converted. The part must not exceed
        // the total, or the unsigned difference wraps.
        kept += bytes - toConvert;
        converted += toConvert;
    }
    // Runs up to and including the title count because menu 0 is the main menu. Menus that do not
    // exist return FALSE and add nothing.
    for (int m = 0; m <= GetTitleNumber(); ++m) {
        ULONGLONG bytes = 0;
        if (GetRequiredMenuSpace(m, &bytes, nullptr)) menus += bytes;
    }
    // All three sums are made whichever kind is asked for; an unknown kind gives 0.
    return nKind == DISC_SIZE_KEPT ? kept : nKind == DISC_SIZE_CONVERTED ? converted : nKind == DISC_SIZE_MENUS ? menus : 0;
}

ULONGLONG CDisc::GetTotalSize() const {
    return GetSizeByKind(DISC_SIZE_KEPT) + GetSizeByKind(DISC_SIZE_CONVERTED) + GetSizeByKind(DISC_SIZE_MENUS);
}

DWORD CDisc::GetSizeMB(BOOL bWithMenus) const {
    ULONGLONG bytes = GetSizeByKind(DISC_SIZE_KEPT) + GetSizeByKind(DISC_SIZE_CONVERTED);
    if (bWithMenus) bytes += GetSizeByKind(DISC_SIZE_MENUS);
    // Rounded up once, after adding the kinds, so a single byte over 1 MB counts as 2 MB.
    return (DWORD)((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

BOOL CDisc::IsVCDCompliant() const {
    BOOL any = FALSE;
    for (int i = -1; i < GetTitleNumber(); ++i) {
        const CTitle* title = GetTitleOrFirstPlay(i);
        if (title == nullptr) continue;
        // One slide show, even as the first-play title, rules out compliance. The test also has to
        // precede the cast, which is valid for video titles only.
        if (title->GetKind() != TITLE_KIND_VIDEO) return FALSE;
        if (!static_cast<const CVideoTitle*>(title)->IsCompliant(DISC_FORMAT_VCD, m_nTvSystem)) return FALSE;
        any = TRUE;
    }
    return any;
}
