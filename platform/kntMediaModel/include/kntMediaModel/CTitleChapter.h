#pragma once
// A chapter of a title: where it starts (a frame of the title's clip; for
// an image sequence, the picture's first frame on the title's time line at
// one frame a second), its chapter-point number (1, 2, ... in the title's
// order) and the frame its menu button shows.  An image sequence's chapters
// are its pictures (CImageSequenceChapter, kind 4002).

#include <windows.h>

#include <memory>

#include "MediaCore/CMediaObject.h"
#include "kntMediaModel/MediaModelKinds.h"

class CTitleChapter {
public:
    explicit CTitleChapter(DWORD dwPosition = 0) : m_dwPosition(dwPosition), m_dwThumbnail(dwPosition), m_nPoint(0) {}
    virtual ~CTitleChapter() {}
    virtual int GetKind() const { return CHAPTER_KIND_VIDEO; }
    // The picture of an image chapter (NULL for a video chapter).
    virtual CMediaObject* GetMediaObject() const { return nullptr; }

    DWORD GetPosition() const { return m_dwPosition; }
    DWORD GetThumbnailPosition() const { return m_dwThumbnail; }
    void SetThumbnailPosition(DWORD dwPosition) { m_dwThumbnail = dwPosition; }
    int GetChapterPointNumber() const { return m_nPoint; }

private:
    friend class CGenericTitle;
    DWORD m_dwPosition;
    DWORD m_dwThumbnail;
    int m_nPoint;
};

// A picture of an image-sequence title and how long it is shown.
class CImageSequenceChapter : public CTitleChapter {
public:
    CImageSequenceChapter(std::shared_ptr<CMediaObject> pImage, double dSeconds)
        : m_pImage(std::move(pImage)), m_dSeconds(dSeconds) {}
    int GetKind() const override { return CHAPTER_KIND_IMAGE; }
    CMediaObject* GetMediaObject() const override { return m_pImage.get(); }
    double GetSecDuration() const { return m_dSeconds; }

private:
    std::shared_ptr<CMediaObject> m_pImage;
    double m_dSeconds;
};
