// A clip: a played part of a media object.

#include "MediaCore/CClip.h"

CClip::CClip(std::shared_ptr<CMediaObject> pMedia, int nKind)
    : m_pMedia(std::move(pMedia)), m_nKind(nKind), m_dwIn(0), m_dwOut(m_pMedia ? m_pMedia->GetFrameCount() : 0) {}

void CClip::SetRecordingObject(int nStream, DWORD dwLength) { m_pRecording.reset(new CRecordingObject(nStream, dwLength)); }

// The out mark must lie past the in mark and may equal the frame count, as it does from the
// constructor on; after FALSE the old marks stay.
BOOL CClip::SetMarks(DWORD dwIn, DWORD dwOut) {
    if (!m_pMedia || dwIn >= dwOut || dwOut > m_pMedia->GetFrameCount()) return FALSE;
    m_dwIn = dwIn;
    m_dwOut = dwOut;
    return TRUE;
}

double CClip::GetSeconds() const {
    if (!m_pMedia || m_pMedia->GetDurationDen() == 0) return 0;
    return (double)GetDurationFrames() * m_pMedia->GetDurationNum() / m_pMedia->GetDurationDen();
}

ULONGLONG CClip::GetPlayedBytes() const {
    if (!m_pMedia || m_pMedia->GetFrameCount() == 0) return 0;
    // Spreads the file's size evenly over its frames: 100 of 400 frames of an 8,000,000-byte file
    // count 2,000,000.
    return (ULONGLONG)((double)m_pMedia->GetFileSize() * GetDurationFrames() / m_pMedia->GetFrameCount());
}
