// A slide show title.

#include "DiscCore/CImageSequenceTitle.h"

#include "DiscCore/DiscRates.h"

// Builds a slide show from picture chapters that each last a given time. AddImage puts a new
// picture at the summed length of those before it, so the position must be taken before the
// chapter joins the list. The same sum gives the title's length and its size on disc. A null
// picture or a duration not above zero adds nothing.
CImageSequenceChapter* CImageSequenceTitle::AddImage(std::shared_ptr<CMediaObject> pImage, double dSeconds) {
    if (!pImage || dSeconds <= 0) return nullptr;
    CImageSequenceChapter* pChapter = new CImageSequenceChapter(std::move(pImage), dSeconds);
    // Pictures follow one another: each starts where the ones before end.
    pChapter->SetClipPosition(GetDurationFrames());
    m_chapters.emplace_back(pChapter);
    pChapter->SetChapterPointNumber(GetChapterNumber() + 1);
    return pChapter;
}

double CImageSequenceTitle::GetSeconds() const {
    double seconds = 0;
    for (const auto& c : m_chapters) seconds += static_cast<const CImageSequenceChapter*>(c.get())->GetSecDuration();
    return seconds;
}

// Rounds the seconds to the nearest whole number: two pictures of 4.0 give 8, one of 2.5 gives 3.
DWORD CImageSequenceTitle::GetDurationFrames() const { return (DWORD)(GetSeconds() + 0.5); }

BOOL CImageSequenceTitle::IsLinked() const {
    for (const auto& c : m_chapters)
        if (!c->GetMediaObject()->IsLinked()) return FALSE;
    return TRUE;
}

// Adds to *pConverted instead of setting it, so one counter can run over several titles and must
// start at zero.
ULONGLONG CImageSequenceTitle::EstimateBytes(int nDiscFormat, int, ULONGLONG* pConverted) const {
    const ULONGLONG bytes = (ULONGLONG)(GetSeconds() * DiscBytesPerSecond(nDiscFormat));
    if (pConverted != nullptr) *pConverted += bytes;
    return bytes;
}

CString CImageSequenceTitle::GetSourcePath() const {
    return m_chapters.empty() ? CString() : m_chapters.front()->GetMediaObject()->GetPath();
}
