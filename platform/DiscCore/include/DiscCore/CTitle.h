#pragma once
// A title of a disc: its kind, its chapters, the texts its menu shows, and
// the questions the size estimate and the burn pages ask of every kind.

#include <memory>
#include <vector>

#include "DiscCore/CChapter.h"
#include "DiscCore/CExtTitleInfo.h"
#include "afx/CString.h"

#define TITLE_KIND_VIDEO 3000
#define TITLE_KIND_IMAGE_SEQUENCE 4001
#define TITLE_KIND_FIRST_PLAY 4003

class CTitle {
public:
    CTitle();
    virtual ~CTitle();
    CTitle(const CTitle&) = delete;
    CTitle& operator=(const CTitle&) = delete;

    virtual int GetKind() const = 0;
    // Its length in frames of its own rate, and that rate's code (0 30,
    // 1 29.97, 2 25, 3 24, -1 one frame a second).
    virtual DWORD GetDurationFrames() const = 0;
    virtual int GetFrameRateCode() const = 0;
    virtual double GetSeconds() const = 0;
    // Every file it plays still exists.
    virtual BOOL IsLinked() const = 0;
    // Bytes it takes on a disc of the format (its compliant clips as they
    // are, the rest at the format's rate); pConverted gets the bytes that
    // must be converted.
    virtual ULONGLONG EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const = 0;
    // Its first file (a video title's clip, an image sequence's first picture).
    virtual CString GetSourcePath() const = 0;

    int GetChapterNumber() const { return (int)m_chapters.size(); }
    CChapter* GetChapter(int nIndex) const;
    // Adds a chapter at a frame of the title, in order of position; NULL
    // when the position is outside the title or taken.
    virtual CChapter* AddChapter(DWORD dwPosition);
    BOOL RemoveChapter(int nIndex);
    // Points to play from: the title's start and its chapters.
    int GetEntryCount() const { return 1 + GetChapterNumber(); }
    CExtTitleInfo* GetExtTitleInfo() { return &m_ext; }

    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName) { m_strName = lpszName; }
    const CString& GetExtensionText() const { return m_strExtension; }
    void SetExtensionText(LPCTSTR lpszText) { m_strExtension = lpszText; }

protected:
    void AdoptChapter(CChapter* pChapter);

    std::vector<std::unique_ptr<CChapter>> m_chapters;
    CExtTitleInfo m_ext;
    CString m_strName;
    CString m_strExtension;
};
