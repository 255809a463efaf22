#pragma once
// A clip: a media object and the part of it a title plays (mark-in up to,
// not including, mark-out, in the object's frames).  A clip of kind 1001 is
// a recording: it carries the stream number and length of the recording.

#include "MediaCore/CMediaObject.h"

#include <memory>

class CRecordingObject {
public:
    CRecordingObject(int nStream, DWORD dwLength) : m_nStream(nStream), m_dwLength(dwLength) {}
    int GetStreamNumber() const { return m_nStream; }
    DWORD GetLength() const { return m_dwLength; }

private:
    int m_nStream;
    DWORD m_dwLength;
};

class CClip {
public:
    explicit CClip(std::shared_ptr<CMediaObject> pMedia, int nKind = CLIP_KIND_FILE);

    int GetKind() const { return m_nKind; }
    CMediaObject* GetMediaObject() const { return m_pMedia.get(); }
    const std::shared_ptr<CMediaObject>& GetMediaShared() const { return m_pMedia; }
    CRecordingObject* GetRecordingObject() const { return m_pRecording.get(); }
    void SetRecordingObject(int nStream, DWORD dwLength);

    // The part played; FALSE (nothing changed) unless in < out <= frames.
    BOOL SetMarks(DWORD dwIn, DWORD dwOut);
    // The marks a saved project gives a clip whose file cannot be read now
    // (kept until it is linked again).
    void KeepMarks(DWORD dwIn, DWORD dwOut) {
        m_dwIn = dwIn;
        m_dwOut = dwOut;
    }
    DWORD GetMarkIn() const { return m_dwIn; }
    DWORD GetMarkOut() const { return m_dwOut; }
    DWORD GetDurationFrames() const { return m_dwOut - m_dwIn; }
    // The played part's length in seconds.
    double GetSeconds() const;
    // The bytes of the file the played part takes (its share of the file).
    ULONGLONG GetPlayedBytes() const;

private:
    std::shared_ptr<CMediaObject> m_pMedia;
    std::unique_ptr<CRecordingObject> m_pRecording;
    int m_nKind;
    DWORD m_dwIn;
    DWORD m_dwOut;
};
