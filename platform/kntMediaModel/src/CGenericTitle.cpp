// A title of the authoring program's disc.

#include "kntMediaModel/CGenericTitle.h"

#include <math.h>

#include <algorithm>

#include "MediaCore/DiscRates.h"

namespace {

// Builds titles from video files, host renderings, recordings or pictures, and works out their
// chapters, scenes, segments, playing time and size. The makers open their media first and return
// null, with the reason in pError, before a title exists. Chapter positions are the base:
// SceneBounds turns them into scene limits, and segments are runs of scenes over which durations
// and time-line positions are summed. A change of chapters must therefore clear the segments,
// renumber the chapter points and keep the records of m_ext in step.
std::shared_ptr<CMediaObject> OpenVideo(LPCTSTR lpszPath, CString* pError) {
    std::shared_ptr<CMediaObject> media(new CMediaObject);
    if (!media->Open(lpszPath)) {
        if (pError != nullptr) *pError = media->GetLastError();
        return nullptr;
    }
    if (media->GetKind() != MEDIA_KIND_VIDEO || media->GetFrameCount() == 0) {
        if (pError != nullptr) pError->Format("%s is no video: a video title plays a video file.", lpszPath);
        return nullptr;
    }
    return media;
}

// "C:\clips\trip.day1.avi" gives "trip.day1". Without a backslash ReverseFind returns -1, so
// Mid(0) keeps the whole name; a name whose only dot comes first, such as ".avi", is kept whole
// too.
CString BareName(LPCTSTR lpszPath) {
    CString name(lpszPath);
    name = name.Mid(name.ReverseFind('\\') + 1);
    if (name.ReverseFind('.') > 0) name = name.Left(name.ReverseFind('.'));
    return name;
}

}  // namespace

CGenericTitle::CGenericTitle(int nKind) : m_nKind(nKind), m_dwRenderContext(0), m_dwThumbnail(0) {}

CGenericTitle::~CGenericTitle() {}

std::unique_ptr<CGenericTitle> CGenericTitle::CreateVideoTitle(LPCTSTR lpszPath, CString* pError) {
    std::shared_ptr<CMediaObject> media = OpenVideo(lpszPath, pError);
    if (!media) return nullptr;
    std::unique_ptr<CGenericTitle> title(new CGenericTitle(TITLE_KIND_VIDEO));
    title->m_pClip.reset(new CClip(media));
    // A title with a clip needs this first chapter: SetMarks uses m_chapters[0] without a check,
    // and RemoveChapter refuses to take it away.
    title->m_chapters.emplace_back(new CTitleChapter(0));
    title->Renumber();
    title->SetName(BareName(lpszPath));
    return title;
}

std::unique_ptr<CGenericTitle> CGenericTitle::CreateProjectVideoTitle(int nKind, LPCTSTR lpszRendering, DWORD dwRenderContext,
                                                                      CString* pError) {
    if (!IsProjectVideoKind(nKind)) {
        if (pError != nullptr) *pError = "A title rendered from the project is of kind 3004 or 3005.";
        return nullptr;
    }
    std::unique_ptr<CGenericTitle> title = CreateVideoTitle(lpszRendering, pError);
    if (!title) return nullptr;
    // The title is built as a plain video first; the changed kind then makes IsCompliant answer
    // FALSE, so its size is estimated from its playing time and not from the file.
    title->m_nKind = nKind;
    title->m_dwRenderContext = dwRenderContext;
    return title;
}

std::unique_ptr<CGenericTitle> CGenericTitle::CreateRecordingTitle(LPCTSTR lpszStreamFile, int nStream, DWORD dwLength,
                                                                   CString* pError) {
    std::shared_ptr<CMediaObject> media = OpenVideo(lpszStreamFile, pError);
    if (!media) return nullptr;
    std::unique_ptr<CGenericTitle> title(new CGenericTitle(TITLE_KIND_VIDEO));
    title->m_pClip.reset(new CClip(media, CLIP_KIND_RECORDING));
    title->m_pClip->SetRecordingObject(nStream, dwLength);
    title->m_chapters.emplace_back(new CTitleChapter(0));
    title->Renumber();
    title->SetName(BareName(lpszStreamFile));
    return title;
}

std::unique_ptr<CGenericTitle> CGenericTitle::CreateImageSequenceTitle(const std::vector<CString>& images,
                                                                       const std::vector<double>& seconds, CString* pError) {
    if (images.empty() || seconds.size() != images.size()) {
        if (pError != nullptr) *pError = "An image sequence needs at least one picture, each with its time.";
        return nullptr;
    }
    std::vector<std::shared_ptr<CMediaObject>> pictures;
    for (const CString& path : images) {
        std::shared_ptr<CMediaObject> media(new CMediaObject);
        if (!media->Open(path) || media->GetKind() != MEDIA_KIND_IMAGE) {
            if (pError != nullptr) {
                *pError = media->GetLastError();
                // A file that opened but holds something else has no open error to report, so it
                // gets this text, as does a failure that left no message.
                if (pError->IsEmpty() || media->IsOpen()) pError->Format("%s is no picture.", (LPCTSTR)path);
            }
            return nullptr;
        }
        pictures.push_back(media);
    }
    std::unique_ptr<CGenericTitle> title = MakeImageSequence(pictures, seconds);
    title->SetName(BareName(images[0]));
    return title;
}

// Times that are missing or not above 0 count as one second. Pictures of 0.4, 0.4 and 3.0 seconds
// start at 0, 1 and 2: the second would round to 0 and the third to 1, but each is pushed one past
// its forerunner. The exact sum, 3.8, is kept apart in the chapters' own times.
std::unique_ptr<CGenericTitle> CGenericTitle::MakeImageSequence(const std::vector<std::shared_ptr<CMediaObject>>& pictures,
                                                                const std::vector<double>& seconds) {
    std::unique_ptr<CGenericTitle> title(new CGenericTitle(TITLE_KIND_IMAGE_SEQUENCE));
    double at = 0;
    DWORD last = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const double shown = i < seconds.size() && seconds[i] > 0 ? seconds[i] : 1.0;
        // A picture starts at its first whole second, each at least one after the last.
        const DWORD position = i == 0 ? 0 : std::max<DWORD>(last + 1, (DWORD)floor(at + 0.5));
        CImageSequenceChapter* chapter = new CImageSequenceChapter(pictures[i], shown);
        // The picture chapter's constructor takes no position and leaves both values at 0, so they
        // are set here.
        chapter->m_dwPosition = chapter->m_dwThumbnail = position;
        title->m_chapters.emplace_back(chapter);
        last = position;
        at += shown;
    }
    title->Renumber();
    return title;
}

CString CGenericTitle::GetSourcePath() const {
    if (m_pClip) return m_pClip->GetMediaObject()->GetPath();
    if (!m_chapters.empty() && m_chapters[0]->GetMediaObject() != nullptr) return m_chapters[0]->GetMediaObject()->GetPath();
    return CString();
}

// One missing picture unlinks the whole sequence; a title with neither clip nor pictures counts as
// linked.
BOOL CGenericTitle::IsLinked() const {
    if (m_pClip) return m_pClip->GetMediaObject()->IsLinked();
    for (const auto& c : m_chapters)
        if (c->GetMediaObject() != nullptr && !c->GetMediaObject()->IsLinked()) return FALSE;
    return TRUE;
}

BOOL CGenericTitle::IsValid(int) const { return IsLinked(); }

BOOL CGenericTitle::SetMarks(DWORD dwIn, DWORD dwOut) {
    // The clip judges the marks first, so a refusal leaves chapters, texts and segments as they
    // were.
    if (!m_pClip || !m_pClip->SetMarks(dwIn, dwOut)) return FALSE;
    // A chapter that goes takes its button text with it.
    for (int i = (int)m_chapters.size() - 1; i >= 1; --i)
        if (m_chapters[i]->m_dwPosition <= dwIn || m_chapters[i]->m_dwPosition >= dwOut) {
            // Going from the last chapter down keeps the lower indices right while entries are
            // erased here and in m_ext.
            m_chapters.erase(m_chapters.begin() + i);
            m_ext.RemoveChapterInfo(i);
        }
    // The first chapter moves to the mark-in, which is why another chapter exactly there had to
    // go. With chapters at 0, 300, 600 and 900, marks 300 and 900 leave chapters at 300 and 600.
    m_chapters[0]->m_dwPosition = dwIn;
    if (m_chapters[0]->m_dwThumbnail < dwIn || m_chapters[0]->m_dwThumbnail >= dwOut) m_chapters[0]->m_dwThumbnail = dwIn;
    if (m_dwThumbnail < dwIn || m_dwThumbnail >= dwOut) m_dwThumbnail = dwIn;
    // Segments hold scene numbers, which no longer fit once chapters have gone; an empty list
    // means the whole title plays.
    m_segments.clear();
    Renumber();
    return TRUE;
}

DWORD CGenericTitle::GetInPosition() const { return m_pClip ? m_pClip->GetMarkIn() : 0; }

DWORD CGenericTitle::GetOutPosition() const {
    if (m_pClip) return m_pClip->GetMarkOut();
    // Without a clip the end is the last scene limit, or 0 when there are no scenes.
    const std::vector<DWORD> bounds = SceneBounds();
    return bounds.empty() ? 0 : bounds.back();
}

// Adds up the segments, so scenes left out of them don't count; an end of 0 stands for the last
// scene. With scenes [0, 100), [100, 250) and [250, 400), the segments {1, 1} and {3, 0} give 100
// + 150 = 250 frames.
DWORD CGenericTitle::GetDurationFrames() const {
    DWORD frames = 0;
    for (int i = 0; i < GetSegmentNumber(); ++i) {
        int first = 0, end = 0;
        GetSegment(i, &first, &end);
        SCENE a, b;
        if (GetScene(first, &a) && GetScene(end == 0 ? GetLastScene() : end, &b)) frames += b.dwEnd - a.dwStart;
    }
    return frames;
}

int CGenericTitle::GetFrameRateCode() const { return m_pClip ? m_pClip->GetMediaObject()->GetRateCode() : -1; }

double CGenericTitle::GetSeconds() const {
    if (m_nKind == TITLE_KIND_IMAGE_SEQUENCE) {
        double seconds = 0;
        // The pictures' exact times are summed, not their whole-second positions. The cast relies
        // on each chapter of this kind being a CImageSequenceChapter; AddChapter, which makes
        // plain ones, refuses titles without a clip.
        for (const auto& c : m_chapters) seconds += static_cast<const CImageSequenceChapter*>(c.get())->GetSecDuration();
        return seconds;
    }
    return GetDurationFrames() / FrameRateOfCode(GetFrameRateCode());
}

CTitleChapter* CGenericTitle::GetChapter(int nIndex) const {
    return nIndex >= 0 && nIndex < (int)m_chapters.size() ? m_chapters[nIndex].get() : nullptr;
}

CTitleChapter* CGenericTitle::AddChapter(DWORD dwPosition) {
    // The mark-in already belongs to the first chapter, and a chapter at the mark-out would have
    // no frames.
    if (!m_pClip || dwPosition <= GetInPosition() || dwPosition >= GetOutPosition()) return nullptr;
    size_t at = 0;
    while (at < m_chapters.size() && m_chapters[at]->m_dwPosition < dwPosition) ++at;
    // Two chapters at one position would enclose an empty scene.
    if (at < m_chapters.size() && m_chapters[at]->m_dwPosition == dwPosition) return nullptr;
    CTitleChapter* chapter = new CTitleChapter(dwPosition);
    m_chapters.emplace(m_chapters.begin() + at, chapter);
    // Text records are made on request, so there may be fewer than chapters. Past their end there
    // is nothing to shift; within it, the later texts must move up with their chapters.
    if ((int)at <= m_ext.GetChapterInfoCount()) m_ext.InsertChapterInfo((int)at);
    m_segments.clear();
    Renumber();
    return chapter;
}

BOOL CGenericTitle::RemoveChapter(int nIndex) {
    // The first chapter of a clip title has to stay, as it marks where the title starts; an image
    // sequence may lose any picture.
    if (nIndex < 0 || nIndex >= (int)m_chapters.size() || (m_pClip && nIndex == 0)) return FALSE;
    m_chapters.erase(m_chapters.begin() + nIndex);
    m_ext.RemoveChapterInfo(nIndex);
    m_segments.clear();
    Renumber();
    return TRUE;
}

void CGenericTitle::Renumber() {
    for (size_t i = 0; i < m_chapters.size(); ++i) m_chapters[i]->m_nPoint = (int)i + 1;
}

// Returns the limits in ascending order, one more than there are scenes: chapters at 0, 100 and
// 250 with the mark-out at 400 give 0, 100, 250, 400. A title that is neither a clip nor an image
// sequence gets an empty list, and so no scenes.
std::vector<DWORD> CGenericTitle::SceneBounds() const {
    std::vector<DWORD> bounds;
    if (m_pClip) {
        for (const auto& c : m_chapters) bounds.push_back(c->m_dwPosition);
        if (bounds.empty()) bounds.push_back(GetInPosition());
        bounds.push_back(m_pClip->GetMarkOut());
    } else if (m_nKind == TITLE_KIND_IMAGE_SEQUENCE) {
        for (const auto& c : m_chapters) bounds.push_back(c->m_dwPosition);
        if (!bounds.empty()) {
            const double seconds = GetSeconds();
            // The end is the rounded total time, but at least one frame after the last picture's
            // start, so that the last scene is never empty.
            bounds.push_back(std::max<DWORD>(bounds.back() + 1, (DWORD)floor(seconds + 0.5)));
        }
    }
    return bounds;
}

int CGenericTitle::GetSceneNumber() const {
    const size_t n = SceneBounds().size();
    return n < 2 ? 0 : (int)n - 1;
}

BOOL CGenericTitle::GetScene(int nNumber, SCENE* pScene) const {
    const std::vector<DWORD> bounds = SceneBounds();
    // Scenes count from 1: scene n lies between bounds[n - 1] and bounds[n].
    if (nNumber < 1 || nNumber >= (int)bounds.size()) return FALSE;
    if (pScene != nullptr) *pScene = SCENE{bounds[nNumber - 1], bounds[nNumber]};
    return TRUE;
}

// A position on a limit belongs to the scene that starts there; 0 means it lies in none, as for
// the mark-out itself.
int CGenericTitle::GetSceneAt(DWORD dwPosition) const {
    const std::vector<DWORD> bounds = SceneBounds();
    for (size_t i = 1; i < bounds.size(); ++i)
        if (dwPosition >= bounds[i - 1] && dwPosition < bounds[i]) return (int)i;
    return 0;
}

int CGenericTitle::GetChapterScene(int nIndex) const {
    const CTitleChapter* chapter = GetChapter(nIndex);
    return chapter ? GetSceneAt(chapter->GetPosition()) : 0;
}

int CGenericTitle::GetSegmentNumber() const {
    if (!m_segments.empty()) return (int)m_segments.size();
    return GetSceneNumber() > 0 ? 1 : 0;
}

BOOL CGenericTitle::GetSegment(int nIndex, int* pFirstScene, int* pEndScene) const {
    if (nIndex < 0 || nIndex >= GetSegmentNumber()) return FALSE;
    // With no stored segments the title plays as one, from scene 1 to the last, written {1, 0}.
    const std::pair<int, int> s = m_segments.empty() ? std::make_pair(1, 0) : m_segments[nIndex];
    if (pFirstScene != nullptr) *pFirstScene = s.first;
    if (pEndScene != nullptr) *pEndScene = s.second;
    return TRUE;
}

// Segments must ascend without sharing a scene: {1, 2} followed by {2, 0} is refused, since 2 is
// not beyond the end of the first. Nothing is stored until all have passed, and an empty list
// brings back playing the whole title.
BOOL CGenericTitle::SetSegments(const std::vector<std::pair<int, int>>& segments) {
    const int scenes = GetSceneNumber();
    int after = 0;
    for (const auto& s : segments) {
        const int end = s.second == 0 ? scenes : s.second;
        if (s.first <= after || s.first > scenes || end < s.first || end > scenes) return FALSE;
        after = end;
    }
    m_segments = segments;
    return TRUE;
}

// Maps a clip frame to its place in the played title. With segments {1, 1} and {3, 0} over scenes
// [0, 100), [100, 250) and [250, 400), frame 260 gives 100 + 260 - 250 = 110, while frame 150 is
// not played and gives 0xFFFFFFFF.
DWORD CGenericTitle::GetTimelinePosition(DWORD dwPosition) const {
    DWORD before = 0;
    for (int i = 0; i < GetSegmentNumber(); ++i) {
        int first = 0, end = 0;
        GetSegment(i, &first, &end);
        SCENE a, b;
        if (!GetScene(first, &a) || !GetScene(end == 0 ? GetLastScene() : end, &b)) continue;
        if (dwPosition >= a.dwStart && dwPosition < b.dwEnd) return before + dwPosition - a.dwStart;
        before += b.dwEnd - a.dwStart;
    }
    return 0xFFFFFFFF;
}

BOOL CGenericTitle::HasAudioStream() const { return m_pClip && m_pClip->GetMediaObject()->GetVidData().dwAudioStreams > 0; }

BOOL CGenericTitle::IsCompliant(int nDiscFormat, int nTvSystem) const {
    // A part of a clip or a clip with its sound replaced is coded anew; the
    // host renders its project's titles for the disc.
    return m_nKind == TITLE_KIND_VIDEO && m_pClip && m_strReplaceAudio.IsEmpty() && GetSegmentNumber() == 1 &&
           m_pClip->GetMediaObject()->IsCompliant(nDiscFormat, nTvSystem);
}

ULONGLONG CGenericTitle::EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const {
    if (IsCompliant(nDiscFormat, nTvSystem)) {
        // The played part's share of the file, without the left-out scenes.
        const DWORD whole = m_pClip->GetDurationFrames();
        // Multiplying before dividing keeps the share from being cut to 0. This path leaves
        // pConverted alone, as nothing is converted.
        return whole == 0 ? 0 : m_pClip->GetPlayedBytes() * GetDurationFrames() / whole;
    }
    const ULONGLONG bytes = (ULONGLONG)(GetSeconds() * DiscBytesPerSecond(nDiscFormat));
    // This is a running sum over several titles, so the caller must set it before the first call.
    if (pConverted != nullptr) *pConverted += bytes;
    return bytes;
}

// A negative nChapter asks for the title's own picture: the clip's frame at m_dwThumbnail, or the
// first picture of an image sequence. An index past the last chapter gives null. The rotation
// stays 0 for clips and is the media's own for pictures.
const BITMAPINFOHEADER* CGenericTitle::GetThumbnail(int nChapter, int* pRotation) {
    if (pRotation != nullptr) *pRotation = 0;
    const CTitleChapter* chapter = nChapter < 0 ? nullptr : GetChapter(nChapter);
    if (nChapter >= 0 && chapter == nullptr) return nullptr;
    if (m_pClip) return m_pClip->GetMediaObject()->GetFrame(chapter ? chapter->GetThumbnailPosition() : m_dwThumbnail);
    const CTitleChapter* picture = chapter ? chapter : GetChapter(0);
    CMediaObject* media = picture ? picture->GetMediaObject() : nullptr;
    if (media == nullptr) return nullptr;
    if (pRotation != nullptr) *pRotation = media->GetRotation();
    return media->GetFrame(0);
}
