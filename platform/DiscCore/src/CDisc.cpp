// The disc of a project.

#include "DiscCore/CDisc.h"

#include "DiscCore/DiscRates.h"

CDisc::CDisc(int nDiscFormat, int nTvSystem)
    : m_nFormat(nDiscFormat), m_nTvSystem(nTvSystem), m_nMenuStyle(0), m_nTimeBase(1), m_bMenu(TRUE),
      m_bSceneNumbers(FALSE), m_pMenuMgr(nullptr) {}

CDisc::~CDisc() {}

void CDisc::SetVolumeName(LPCTSTR lpszName) {
    // A volume name holds at most 32 characters.
    m_strVolume = CString(lpszName ? lpszName : "").Left(32);
}

CTitle* CDisc::GetTitle(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_titles.size() ? m_titles[nIndex].get() : nullptr;
}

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
    name = name.Mid(name.ReverseFind('\\') + 1);
    if (name.ReverseFind('.') > 0) name = name.Left(name.ReverseFind('.'));
    title->SetName(name);
    m_titles.emplace_back(title);
    return title;
}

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

std::unique_ptr<CTitle> CDisc::ReleaseTitle(int nIndex) {
    if (nIndex < 0 || nIndex >= (int)m_titles.size()) return nullptr;
    std::unique_ptr<CTitle> title = std::move(m_titles[nIndex]);
    m_titles.erase(m_titles.begin() + nIndex);
    return title;
}

void CDisc::SetFirstPlayTitle(std::unique_ptr<CTitle> pTitle, std::unique_ptr<CTitle>* pPrevious) {
    if (pPrevious != nullptr) *pPrevious = m_pFirstPlay ? m_pFirstPlay->ReleaseActiveObject() : nullptr;
    m_pFirstPlay.reset(pTitle ? new CFirstPlayTitle(std::move(pTitle)) : nullptr);
}

BOOL CDisc::IsAnyTitleUnlink() const {
    for (int i = -1; i < GetTitleNumber(); ++i)
        if (!IsTitleLinked(i)) return TRUE;
    return FALSE;
}

BOOL CDisc::IsTitleLinked(int nIndex) const {
    const CTitle* title = GetTitleOrFirstPlay(nIndex);
    return title == nullptr || title->IsLinked();
}

BOOL CDisc::IsChapterMenuExist(int nTrack) const {
    const CTitle* title = GetTitle(nTrack - 1);
    return IsMenuExist() && title != nullptr && title->GetChapterNumber() > 0;
}

int CDisc::GetMenuPageCount(int nMenu) const {
    if (!IsMenuExist()) return 0;
    int buttons = 0;
    if (nMenu == 0)
        buttons = GetTitleNumber();
    else if (IsChapterMenuExist(nMenu))
        buttons = GetTitle(nMenu - 1)->GetEntryCount();
    return (buttons + DISC_MENU_BUTTONS_PER_PAGE - 1) / DISC_MENU_BUTTONS_PER_PAGE;
}

BOOL CDisc::GetRequiredMenuSpace(int nMenu, ULONGLONG* pBytes, ULONGLONG* pSectors) const {
    const int pages = GetMenuPageCount(nMenu);
    if (pages == 0) return FALSE;
    const ULONGLONG bytes = pages * DiscMenuPageBytes(m_nFormat);
    if (pBytes != nullptr) *pBytes = bytes;
    if (pSectors != nullptr) *pSectors = (bytes + 2047) / 2048;
    return TRUE;
}

ULONGLONG CDisc::GetSizeByKind(int nKind) const {
    ULONGLONG kept = 0, converted = 0, menus = 0;
    for (int i = -1; i < GetTitleNumber(); ++i) {
        const CTitle* title = GetTitleOrFirstPlay(i);
        if (title == nullptr) continue;
        ULONGLONG toConvert = 0;
        const ULONGLONG bytes = title->EstimateBytes(m_nFormat, m_nTvSystem, &toConvert);
        kept += bytes - toConvert;
        converted += toConvert;
    }
    for (int m = 0; m <= GetTitleNumber(); ++m) {
        ULONGLONG bytes = 0;
        if (GetRequiredMenuSpace(m, &bytes, nullptr)) menus += bytes;
    }
    return nKind == DISC_SIZE_KEPT ? kept : nKind == DISC_SIZE_CONVERTED ? converted : nKind == DISC_SIZE_MENUS ? menus : 0;
}

ULONGLONG CDisc::GetTotalSize() const {
    return GetSizeByKind(DISC_SIZE_KEPT) + GetSizeByKind(DISC_SIZE_CONVERTED) + GetSizeByKind(DISC_SIZE_MENUS);
}

DWORD CDisc::GetSizeMB(BOOL bWithMenus) const {
    ULONGLONG bytes = GetSizeByKind(DISC_SIZE_KEPT) + GetSizeByKind(DISC_SIZE_CONVERTED);
    if (bWithMenus) bytes += GetSizeByKind(DISC_SIZE_MENUS);
    return (DWORD)((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

BOOL CDisc::IsVCDCompliant() const {
    BOOL any = FALSE;
    for (int i = -1; i < GetTitleNumber(); ++i) {
        const CTitle* title = GetTitleOrFirstPlay(i);
        if (title == nullptr) continue;
        if (title->GetKind() != TITLE_KIND_VIDEO) return FALSE;
        if (!static_cast<const CVideoTitle*>(title)->IsCompliant(DISC_FORMAT_VCD, m_nTvSystem)) return FALSE;
        any = TRUE;
    }
    return any;
}
