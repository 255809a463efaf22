#pragma once
// A video title: one clip of a media file, the part of it played (mark-in
// to mark-out), where play starts, its chapters, and sound that may replace
// the clip's own.

#include "DiscCore/CTitle.h"
#include "MediaCore/CClip.h"

class CVideoTitle : public CTitle {
public:
    explicit CVideoTitle(std::unique_ptr<CClip> pClip);

    int GetKind() const override { return TITLE_KIND_VIDEO; }
    DWORD GetDurationFrames() const override { return m_pClip->GetDurationFrames(); }
    int GetFrameRateCode() const override { return m_pClip->GetMediaObject()->GetRateCode(); }
    double GetSeconds() const override { return m_pClip->GetSeconds(); }
    BOOL IsLinked() const override { return m_pClip->GetMediaObject()->IsLinked(); }
    ULONGLONG EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const override;
    CString GetSourcePath() const override { return m_pClip->GetMediaObject()->GetPath(); }
    CChapter* AddChapter(DWORD dwPosition) override;

    // A chapter a saved project gives a title whose file cannot be read now.
    void AddSavedChapter(DWORD dwPosition) { AdoptChapter(new CChapter(dwPosition)); }

    CClip* GetActiveClip() const { return m_pClip.get(); }
    // The played part in the clip's frames: FALSE (nothing changed) unless
    // in < out <= the file's frames.  The start moves into the part.
    BOOL SetMarks(DWORD dwIn, DWORD dwOut);
    DWORD GetMarkIn() const { return m_pClip->GetMarkIn(); }
    DWORD GetMarkOut() const { return m_pClip->GetMarkOut(); }
    DWORD GetStartPosition() const { return m_dwStart; }
    BOOL SetStartPosition(DWORD dwFrame);
    // Whether the clip is compliant with the format (kept as it is).
    BOOL IsCompliant(int nDiscFormat, int nTvSystem) const;
    // Opens a new file for the clip (a moved source); FALSE when it cannot
    // be read (the old one is kept).
    BOOL Relink(LPCTSTR lpszPath, CString* pError);

    const CString& GetReplaceAudioFile() const { return m_strAudio; }
    BOOL IsReplaceAudioEnabled() const { return m_bAudio; }
    void SetReplaceAudio(LPCTSTR lpszFile, BOOL bEnabled) {
        m_strAudio = lpszFile;
        m_bAudio = bEnabled;
    }

private:
    std::unique_ptr<CClip> m_pClip;
    DWORD m_dwStart;
    CString m_strAudio;
    BOOL m_bAudio;
};
