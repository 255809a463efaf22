#pragma once
// A chapter of a title: where it starts in the title (a frame of the
// title's clip), the point number players show, and the frame its menu
// button shows.  An image sequence's chapters are its pictures
// (CImageSequenceChapter).

#include <windows.h>

#define CHAPTER_KIND_VIDEO 4000
#define CHAPTER_KIND_IMAGE 4002

class CMediaObject;

class CChapter {
public:
    explicit CChapter(DWORD dwClipPosition = 0) : m_dwPosition(dwClipPosition), m_dwThumbnail(dwClipPosition), m_nPoint(0) {}
    virtual ~CChapter() {}
    virtual int GetKind() const { return CHAPTER_KIND_VIDEO; }
    // The picture of an image chapter (NULL for a video chapter).
    virtual CMediaObject* GetMediaObject() const { return nullptr; }

    DWORD GetClipPosition() const { return m_dwPosition; }
    void SetClipPosition(DWORD dwPosition) { m_dwPosition = dwPosition; }
    DWORD GetThumbnailPosition() const { return m_dwThumbnail; }
    void SetThumbnailPosition(DWORD dwPosition) { m_dwThumbnail = dwPosition; }
    int GetChapterPointNumber() const { return m_nPoint; }
    void SetChapterPointNumber(int nPoint) { m_nPoint = nPoint; }

private:
    DWORD m_dwPosition;
    DWORD m_dwThumbnail;
    int m_nPoint;
};
