/*
 * Lets a slide show's picture pass as a chapter: code holding a plain CChapter gets its kind and
 * picture through virtual calls, while the display time needs this type.
 */
#pragma once
// A picture of an image-sequence title and how long it is shown.

#include <memory>

#include "DiscCore/CChapter.h"
#include "MediaCore/CMediaObject.h"

class CImageSequenceChapter : public CChapter {
public:
    CImageSequenceChapter(std::shared_ptr<CMediaObject> pImage, double dSeconds)
        : m_pImage(std::move(pImage)), m_dSeconds(dSeconds) {}
    int GetKind() const override { return CHAPTER_KIND_IMAGE; }
    CMediaObject* GetMediaObject() const override { return m_pImage.get(); }
    double GetSecDuration() const { return m_dSeconds; }
    void SetSecDuration(double dSeconds) { m_dSeconds = dSeconds; }

private:
    // Shared ownership: pointers from GetMediaObject need this chapter or another owner alive.
    std::shared_ptr<CMediaObject> m_pImage;
    double m_dSeconds;
};
