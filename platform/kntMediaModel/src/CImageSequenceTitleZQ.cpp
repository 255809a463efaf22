// A slide-show title of the slide-show service.

#include "kntMediaModel/CImageSequenceTitleZQ.h"

#include <objbase.h>

#include <math.h>
#include <string.h>

#include <map>
#include <mutex>

#include "DvdShared.h"
#include "MediaCore/DiscRates.h"

namespace {

// The titles that hold each GUID: a project read again while the old one
// still lives holds the same shows, which stay registered until the last
// title of a GUID goes.
struct GuidLess {
    // GUID has no order of its own; comparing the raw bytes gives a consistent one, which is all
    // the map needs.
    bool operator()(const GUID& a, const GUID& b) const { return memcmp(&a, &b, sizeof(GUID)) < 0; }
};
// Guards g_holders, the counts that all slide-show titles share.
std::mutex g_lock;
std::map<GUID, int, GuidLess> g_holders;

void Hold(const GUID& guid) {
    std::lock_guard<std::mutex> hold(g_lock);
    // A GUID not yet in the map starts at 0, so its first holder makes it 1.
    ++g_holders[guid];
}

void Release(const GUID& guid) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto found = g_holders.find(guid);
    // The count drops inside the test: with two holders the first release leaves 1 and returns,
    // the second reaches 0 and goes on to unregister the show.
    if (found == g_holders.end() || --found->second > 0) return;
    g_holders.erase(found);
    GSlideShowService::fnUnregisterSlideShow(guid);
}

}  // namespace

CImageSequenceTitleZQ::CImageSequenceTitleZQ(const GUID& guid, LPCTSTR lpszShowPath)
    : CGenericTitle(TITLE_KIND_SLIDE_SHOW), m_guid(guid), m_strShow(lpszShowPath), m_pReader(nullptr) {
    // Each constructed title counts as one holder, which its destructor gives back.
    Hold(m_guid);
}

CImageSequenceTitleZQ::~CImageSequenceTitleZQ() {
    // The reader is closed before Release, which may unregister the show it reads from.
    if (m_pReader != nullptr) GSlideShowService::fnSSReadFrameEnd(m_pReader);
    Release(m_guid);
}

std::unique_ptr<CImageSequenceTitleZQ> CImageSequenceTitleZQ::Create(LPCTSTR lpszShowPath, const GUID* pGuid, CString* pError) {
    GUID guid;
    if (pGuid != nullptr) guid = *pGuid;
    else if (FAILED(::CoCreateGuid(&guid))) {
        if (pError != nullptr) *pError = "No identifier could be made for the slide show.";
        return nullptr;
    }
    // Registration comes before the title is made, so on failure no holder has been counted.
    if (!GSlideShowService::fnRegisterSlideShow(guid, lpszShowPath)) {
        if (pError != nullptr) pError->Format("%s is no slide show that can be read.", lpszShowPath);
        return nullptr;
    }
    std::unique_ptr<CImageSequenceTitleZQ> title(new CImageSequenceTitleZQ(guid, lpszShowPath));
    title->m_chapters.emplace_back(new CTitleChapter(0));
    title->Renumber();
    CString name(lpszShowPath);
    name = name.Mid(name.ReverseFind('\\') + 1);
    if (name.ReverseFind('.') > 0) name = name.Left(name.ReverseFind('.'));
    title->SetName(name);
    return title;
}

BOOL CImageSequenceTitleZQ::m_fnIsTitleWithtransEft() const { return GSlideShowService::fnIsVideoShow(m_guid) == 1; }

BOOL CImageSequenceTitleZQ::IsLinked() const {
    const DWORD a = ::GetFileAttributesA(m_strShow);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A negative result from the service counts as unreadable; a show that lists no photos passes.
BOOL CImageSequenceTitleZQ::IsValid(int) const {
    CStringArray photos;
    if (!IsLinked() || GSlideShowService::fnGetAllPhotoFilename(m_guid, photos) < 0) return FALSE;
    for (int i = 0; i < photos.GetSize(); ++i)
        if (::GetFileAttributesA(photos[i]) == INVALID_FILE_ATTRIBUTES) return FALSE;
    return TRUE;
}

double CImageSequenceTitleZQ::GetShowSeconds() const {
    // The service counts whole frames; a thousand a second keeps milliseconds.
    DWORD frames = 0;
    return GSlideShowService::fnGetDurationFrm(m_guid, 1000.0, &frames) ? frames / 1000.0 : 0.0;
}

// A show of 2.5 seconds gives 3 frames and one of exactly 2 seconds gives 2; a length the service
// cannot tell gives 0.
DWORD CImageSequenceTitleZQ::GetDurationFrames() const { return (DWORD)ceil(GetShowSeconds()); }

ULONGLONG CImageSequenceTitleZQ::EstimateBytes(int nDiscFormat, int, ULONGLONG* pConverted) const {
    const ULONGLONG bytes = (ULONGLONG)(GetShowSeconds() * DiscBytesPerSecond(nDiscFormat));
    // The whole size is added, since a slide show is never compliant as it stands.
    if (pConverted != nullptr) *pConverted += bytes;
    return bytes;
}

const BITMAPINFOHEADER* CImageSequenceTitleZQ::GetThumbnail(int nChapter, int* pRotation) {
    if (pRotation != nullptr) *pRotation = 0;
    if (nChapter > 0) return nullptr;
    // The reader is opened on first use and kept for later calls until the destructor ends it; if
    // opening fails, the next call tries again.
    if (m_pReader == nullptr) m_pReader = GSlideShowService::fnSSReadFrameBegin(m_guid, 320, 240);
    BITMAPINFOHEADER* frame = nullptr;
    if (m_pReader == nullptr || FAILED(GSlideShowService::fnSSReadAIKFrame(m_pReader, 0.0, &frame))) return nullptr;
    return frame;
}

std::unique_ptr<CImageSequenceTitleZQ> CImageSequenceTitleZQ::Restore(LPCTSTR lpszShowPath, const GUID& guid) {
    // The result is ignored on purpose of keeping the title: it is made and holds the GUID even
    // when the show cannot be registered. Unlike Create, no name is set here.
    GSlideShowService::fnRegisterSlideShow(guid, lpszShowPath);
    std::unique_ptr<CImageSequenceTitleZQ> title(new CImageSequenceTitleZQ(guid, lpszShowPath));
    title->m_chapters.emplace_back(new CTitleChapter(0));
    title->Renumber();
    return title;
}
