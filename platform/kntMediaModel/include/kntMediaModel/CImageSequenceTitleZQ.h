#pragma once
// A slide-show title (kind 4004): a show of the slide-show service, found
// by the 16-byte GUID the title registers it under for as long as the title
// lives.  It plays as one chapter; with transitions (or moving slides) it
// must be rendered as a video, else it goes on the disc as still pictures
// with its sound.

#include "kntMediaModel/CGenericTitle.h"

struct SSREADER_T;

class CImageSequenceTitleZQ : public CGenericTitle {
public:
    // The show of the document under a new GUID (or guid when given); NULL
    // (pError says why) when the service cannot read it.
    static std::unique_ptr<CImageSequenceTitleZQ> Create(LPCTSTR lpszShowPath, const GUID* pGuid, CString* pError);
    ~CImageSequenceTitleZQ() override;

    const GUID* GetGUID() const override { return &m_guid; }
    BOOL m_fnIsTitleWithtransEft() const override;
    CString GetSourcePath() const override { return m_strShow; }
    BOOL IsLinked() const override;
    // The show can be read and every photo of it exists.
    BOOL IsValid(int nReserved) const override;
    // At one frame a second, rounded up.
    DWORD GetDurationFrames() const override;
    int GetFrameRateCode() const override { return -1; }
    ULONGLONG EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const override;
    BOOL IsCompliant(int, int) const override { return FALSE; }
    // The show's first frame (chapters: the same).
    const BITMAPINFOHEADER* GetThumbnail(int nChapter, int* pRotation) override;

    void Store(CArchive& ar) const override;
    // A show read back from a project: registered again under its GUID when
    // its document can be read, else kept unlinked.
    static std::unique_ptr<CImageSequenceTitleZQ> Restore(LPCTSTR lpszShowPath, const GUID& guid);

    // The show's length in seconds.
    double GetShowSeconds() const;

private:
    CImageSequenceTitleZQ(const GUID& guid, LPCTSTR lpszShowPath);
    GUID m_guid;
    CString m_strShow;
    SSREADER_T* m_pReader;
};
