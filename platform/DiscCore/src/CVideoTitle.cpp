// A video title.

#include "DiscCore/CVideoTitle.h"

#include "DiscCore/DiscRates.h"

// Plays the marked part of one clip and estimates its bytes on a disc. The clip must not be null,
// and m_pClip has to be declared before m_dwStart, whose initialiser reads it. SetMarks and
// SetStartPosition keep the start from the in mark up to, but not including, the out mark.
CVideoTitle::CVideoTitle(std::unique_ptr<CClip> pClip) : m_pClip(std::move(pClip)), m_dwStart(m_pClip->GetMarkIn()), m_bAudio(FALSE) {}

BOOL CVideoTitle::SetMarks(DWORD dwIn, DWORD dwOut) {
    // The clip judges the marks first, so refused ones leave start and chapters untouched.
    if (!m_pClip->SetMarks(dwIn, dwOut)) return FALSE;
    if (m_dwStart < dwIn || m_dwStart >= dwOut) m_dwStart = dwIn;
    // Chapters count from the played part's start: those outside it go.
    for (int i = GetChapterNumber() - 1; i >= 0; --i)
        if (GetChapter(i)->GetClipPosition() >= dwOut - dwIn) RemoveChapter(i);
    return TRUE;
}

BOOL CVideoTitle::SetStartPosition(DWORD dwFrame) {
    if (dwFrame < GetMarkIn() || dwFrame >= GetMarkOut()) return FALSE;
    m_dwStart = dwFrame;
    return TRUE;
}

CChapter* CVideoTitle::AddChapter(DWORD dwPosition) { return CTitle::AddChapter(dwPosition); }

BOOL CVideoTitle::IsCompliant(int nDiscFormat, int nTvSystem) const {
    return m_pClip->GetMediaObject()->IsCompliant(nDiscFormat, nTvSystem);
}

ULONGLONG CVideoTitle::EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const {
    // A compliant clip counts with its own bytes and leaves *pConverted alone; m_bAudio forces the
    // format's rate even then.
    if (!m_bAudio && IsCompliant(nDiscFormat, nTvSystem)) return m_pClip->GetPlayedBytes();
    const ULONGLONG bytes = (ULONGLONG)(GetSeconds() * DiscBytesPerSecond(nDiscFormat));
    if (pConverted != nullptr) *pConverted += bytes;
    return bytes;
}

BOOL CVideoTitle::Relink(LPCTSTR lpszPath, CString* pError) {
    std::shared_ptr<CMediaObject> media(new CMediaObject);
    // Opened before anything changes, so a failure leaves the title on its old clip.
    if (!media->Open(lpszPath)) {
        if (pError != nullptr) *pError = media->GetLastError();
        return FALSE;
    }
    const DWORD in = GetMarkIn(), out = GetMarkOut(), start = m_dwStart;
    std::unique_ptr<CClip> clip(new CClip(media, m_pClip->GetKind()));
    // The played part stays where the new file has it.
    if (out <= media->GetFrameCount()) {
        clip->SetMarks(in, out);
        m_dwStart = start;
    } else {
        m_dwStart = 0;
    }
    m_pClip = std::move(clip);
    return TRUE;
}
