#pragma once
// A title of the authoring program's disc: a video (3000), a video rendered
// from the host's project (3004, 3005), an image sequence (4001) or a slide
// show (4004, CImageSequenceTitleZQ); see MediaModelKinds.h for the kinds
// and the ranges.
//
// A video title plays one clip of its file from mark-in up to mark-out.  Its
// chapters split that part into scenes: scene 1 starts at mark-in (where the
// first chapter always is), scene n at chapter n, and the last ends at
// mark-out.  What the disc plays are the title's segments, runs of scenes
// (first scene, end scene; an end scene of 0 is the last scene): one
// segment of every scene unless the user left scenes out.  An image
// sequence's scenes are its pictures, a slide show has one scene.

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "MediaCore/CClip.h"
#include "afx/CString.h"
#include "kntMediaModel/CExtTitleInfo.h"
#include "kntMediaModel/CTitleChapter.h"
#include "kntMediaModel/MediaModelKinds.h"

class CArchive;

class CGenericTitle {
public:
    virtual ~CGenericTitle();
    CGenericTitle(const CGenericTitle&) = delete;
    CGenericTitle& operator=(const CGenericTitle&) = delete;

    // A video title of the file (all of it); NULL (pError names the file and
    // says why) when it cannot be read or is no video.
    static std::unique_ptr<CGenericTitle> CreateVideoTitle(LPCTSTR lpszPath, CString* pError);
    // A title rendered from the host's project (3004 whole, 3005 a part):
    // lpszRendering is the host's rendering of it, dwRenderContext what the
    // host needs to render it again.
    static std::unique_ptr<CGenericTitle> CreateProjectVideoTitle(int nKind, LPCTSTR lpszRendering, DWORD dwRenderContext,
                                                                  CString* pError);
    // A video title of a recording on a disc (clip kind 1001): the stream
    // file, the stream number and the recording's length in frames.
    static std::unique_ptr<CGenericTitle> CreateRecordingTitle(LPCTSTR lpszStreamFile, int nStream, DWORD dwLength,
                                                               CString* pError);
    // An image sequence of the pictures, each shown for its seconds; NULL
    // when a picture cannot be read or there is none.
    static std::unique_ptr<CGenericTitle> CreateImageSequenceTitle(const std::vector<CString>& images,
                                                                   const std::vector<double>& seconds, CString* pError);

    virtual int GetKind() const { return m_nKind; }
    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR lpszName) { m_strName = lpszName ? lpszName : ""; }
    // The title's menu texts (its own, and by chapter).
    CExtTitleInfo* GetExtTitleInfo() { return &m_ext; }
    const CExtTitleInfo* GetExtTitleInfo() const { return &m_ext; }

    // The clip played (video kinds; NULL for the others).
    CClip* GetActiveClip() const { return m_pClip.get(); }
    // The file the title plays: the clip's file (a recording's stream file),
    // the first picture of an image sequence, a slide show's document.
    virtual CString GetSourcePath() const;
    // Every file it plays still exists.
    virtual BOOL IsLinked() const;
    // A test of the whole title (a slide show: the show can be read and its
    // pictures exist); every other title is valid when it is linked.
    virtual BOOL IsValid(int nReserved) const;
    // What the host renders a 3004 or 3005 title with.
    DWORD GetRenderContext() const { return m_dwRenderContext; }

    // The played part in clip frames: FALSE (nothing changed) unless in <
    // out <= the file's frames.  Chapters outside it go, the first moves to
    // mark-in, and the segments become all scenes again.
    BOOL SetMarks(DWORD dwIn, DWORD dwOut);
    DWORD GetInPosition() const;
    DWORD GetOutPosition() const;
    // Length in frames of its frame rate, that rate's code (FrameRateOfCode)
    // and the length in seconds (only played segments count).
    virtual DWORD GetDurationFrames() const;
    virtual int GetFrameRateCode() const;
    double GetSeconds() const;
    // The frame its main-menu button shows.
    DWORD GetThumbnailPosition() const { return m_dwThumbnail; }
    void SetThumbnailPosition(DWORD dwPosition) { m_dwThumbnail = dwPosition; }

    // Chapters, in order of position.
    int GetChapterNumber() const { return (int)m_chapters.size(); }
    CTitleChapter* GetChapter(int nIndex) const;
    // A video chapter at a clip frame inside the played part; NULL when the
    // frame is outside it or taken, or the title is not a video.
    CTitleChapter* AddChapter(DWORD dwPosition);
    // Removes a chapter (never the first of a video title).
    BOOL RemoveChapter(int nIndex);
    // The scene a chapter starts (its number), 0 when there is no chapter nIndex.
    int GetChapterScene(int nIndex) const;

    // Scenes, numbered from 1.
    int GetSceneNumber() const;
    BOOL GetScene(int nNumber, SCENE* pScene) const;
    // The scene holding a clip frame, 0 when none does.
    int GetSceneAt(DWORD dwPosition) const;
    int GetLastScene() const { return GetSceneNumber(); }

    // Segments: the runs of scenes played.
    int GetSegmentNumber() const;
    BOOL GetSegment(int nIndex, int* pFirstScene, int* pEndScene) const;
    // FALSE (nothing changed) unless every pair names known scenes in order
    // without overlap (an end of 0: the last scene); an empty list plays
    // every scene.
    BOOL SetSegments(const std::vector<std::pair<int, int>>& segments);
    // A clip frame's place on the title's time line (the played segments
    // one after the other); 0xFFFFFFFF for a frame that is not played.
    DWORD GetTimelinePosition(DWORD dwPosition) const;

    // Sound: a file that replaces a video's own ("" none), the sound of an
    // image sequence or slide show ("" none), whether the clip's file has
    // sound of its own.
    const CString& GetReplaceAudio() const { return m_strReplaceAudio; }
    void SetReplaceAudio(LPCTSTR lpszFile) { m_strReplaceAudio = lpszFile ? lpszFile : ""; }
    const CString& GetBackgroundAudio() const { return m_strBackgroundAudio; }
    void SetBackgroundAudio(LPCTSTR lpszFile) { m_strBackgroundAudio = lpszFile ? lpszFile : ""; }
    BOOL HasAudioStream() const;

    // Slide shows: the 16-byte GUID the slide-show service knows the show by
    // (NULL for other titles) and whether it has transitions (must be
    // rendered as a video).
    virtual const GUID* GetGUID() const { return nullptr; }
    virtual BOOL m_fnIsTitleWithtransEft() const { return FALSE; }

    // Bytes it takes on a disc of the format and TV system (TV_SYSTEM_*):
    // a compliant clip without replaced sound as it is (its share of the
    // file), everything else at the format's rate; pConverted adds the
    // bytes that are to be converted.
    virtual ULONGLONG EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const;
    // Whether the title plays as it is on the format (nothing to convert).
    virtual BOOL IsCompliant(int nDiscFormat, int nTvSystem) const;

    // The picture of the title's button (nChapter -1) or of a chapter's: a
    // 24-bit DIB valid until the next call on the title, NULL when it cannot
    // be read; pRotation gets the quarter turns of a picture (else 0).
    virtual const BITMAPINFOHEADER* GetThumbnail(int nChapter, int* pRotation);

    // The title into a project file, and back (FORMAT.md of kntDiscModel).
    // A title whose files are gone is read as it was saved, unlinked; a
    // damaged record throws the archive's exception.
    virtual void Store(CArchive& ar) const;
    static std::unique_ptr<CGenericTitle> Load(CArchive& ar);

protected:
    explicit CGenericTitle(int nKind);
    static std::unique_ptr<CGenericTitle> MakeImageSequence(const std::vector<std::shared_ptr<CMediaObject>>& pictures,
                                                            const std::vector<double>& seconds);
    void StoreCommon(CArchive& ar) const;
    void LoadCommon(CArchive& ar);
    // Chapters are renumbered after every change.
    void Renumber();
    // The boundaries of the scenes: scene n is [b[n-1], b[n]).
    std::vector<DWORD> SceneBounds() const;

    int m_nKind;
    CString m_strName;
    CExtTitleInfo m_ext;
    std::unique_ptr<CClip> m_pClip;
    std::vector<std::unique_ptr<CTitleChapter>> m_chapters;
    std::vector<std::pair<int, int>> m_segments;
    CString m_strReplaceAudio;
    CString m_strBackgroundAudio;
    DWORD m_dwRenderContext;
    DWORD m_dwThumbnail;
};
