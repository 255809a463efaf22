#pragma once
// A slide show title: pictures, each an image chapter shown for its time.

#include "DiscCore/CImageSequenceChapter.h"
#include "DiscCore/CTitle.h"

class CImageSequenceTitle : public CTitle {
public:
    int GetKind() const override { return TITLE_KIND_IMAGE_SEQUENCE; }
    DWORD GetDurationFrames() const override;
    int GetFrameRateCode() const override { return -1; }
    double GetSeconds() const override;
    BOOL IsLinked() const override;
    ULONGLONG EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const override;
    CString GetSourcePath() const override;
    // Pictures are added with AddImage, never as bare chapters.
    CChapter* AddChapter(DWORD) override { return nullptr; }

    CImageSequenceChapter* AddImage(std::shared_ptr<CMediaObject> pImage, double dSeconds);
};
