// Titles into a project file and back (the record layout is in
// kntDiscModel's FORMAT.md).

#include "afx/CArchive.h"
#include "afx/CException.h"
#include "kntMediaModel/CGenericTitle.h"
#include "kntMediaModel/CImageSequenceTitleZQ.h"

namespace {

// Counts in a record are bounded, so that a damaged file cannot ask for
// absurd allocations.
DWORD ReadCount(CArchive& ar, DWORD limit) {
    // The limit itself is accepted: with 999, a count of 999 is returned and 1000 throws, so no
    // caller goes on with a count above its limit.
    DWORD n = 0;
    ar >> n;
    if (n > limit) AfxThrowArchiveException(CArchiveException::badIndex);
    return n;
}

// Writes every field whatever the flags say, so the record has one fixed shape. The flags go first
// and tell LoadExt which of the values count; both must keep the same field order.
void StoreExt(CArchive& ar, const CExtensionInfo& e) {
    ar << e.GetModifiedFlags() << e.GetSceneText() << (DWORD)e.GetSceneColor() << e.GetSceneFontName()
       << e.GetSceneTextStyle() << e.GetSceneTextSize() << e.GetSceneTextAlign();
}

void LoadExt(CArchive& ar, CExtensionInfo& e) {
    DWORD modified = 0, color = 0, style = 0, size = 0, align = 0;
    CString text, font;
    // All seven fields are read before one is applied, since a value the user never set still
    // takes up room in the archive.
    ar >> modified >> text >> color >> font >> style >> size >> align;
    // Only what the user set is set again (its mark comes with it).
    e.ResetSceneText(SCENE_TEXT_MOD_ALL);
    if (modified & SCENE_TEXT_MOD_TEXT) e.SetSceneText(text);
    if (modified & SCENE_TEXT_MOD_COLOR) e.SetSceneColor(color);
    if (modified & SCENE_TEXT_MOD_FONT) e.SetSceneFontName(font);
    if (modified & SCENE_TEXT_MOD_STYLE) e.SetSceneTextStyle(style);
    if (modified & SCENE_TEXT_MOD_SIZE) e.SetSceneTextSize(size);
    if (modified & SCENE_TEXT_MOD_ALIGN) e.SetSceneTextAlign(align);
}

}  // namespace

// The tail shared by all kinds of title. LoadCommon reads it back in this order.
void CGenericTitle::StoreCommon(CArchive& ar) const {
    ar << m_strName << m_dwThumbnail << m_strReplaceAudio << m_strBackgroundAudio;
    StoreExt(ar, m_ext);
    ar << (DWORD)m_ext.GetChapterInfoCount();
    for (int i = 0; i < m_ext.GetChapterInfoCount(); ++i) StoreExt(ar, *m_ext.GetChapterInfo(i));
}

void CGenericTitle::LoadCommon(CArchive& ar) {
    ar >> m_strName >> m_dwThumbnail >> m_strReplaceAudio >> m_strBackgroundAudio;
    LoadExt(ar, m_ext);
    const DWORD n = ReadCount(ar, 999);
    for (DWORD i = 0; i < n; ++i) LoadExt(ar, *m_ext.GetChapterInfo((int)i, 1));
}

// The kind comes first because Load picks its branch by it. Here the clip decides the layout
// instead, so a title with a clip must be of a video kind and one without must be an image
// sequence.
void CGenericTitle::Store(CArchive& ar) const {
    ar << (LONG)m_nKind;
    if (m_pClip) {
        const CRecordingObject* recording = m_pClip->GetRecordingObject();
        // Without a recording, -1 and 0 fill its two fields, so that Load finds the same seven
        // after the kind.
        ar << (LONG)m_pClip->GetKind() << m_pClip->GetMediaObject()->GetPath() << m_pClip->GetMarkIn()
           << m_pClip->GetMarkOut() << m_dwRenderContext << (LONG)(recording ? recording->GetStreamNumber() : -1)
           << (DWORD)(recording ? recording->GetLength() : 0);
        ar << (DWORD)m_chapters.size();
        for (const auto& c : m_chapters) ar << c->m_dwPosition << c->m_dwThumbnail;
        ar << (DWORD)m_segments.size();
        for (const auto& s : m_segments) ar << (LONG)s.first << (LONG)s.second;
    } else {
        ar << (DWORD)m_chapters.size();
        for (const auto& c : m_chapters) {
            // The cast is unchecked: a title without a clip must hold picture chapters only.
            const CImageSequenceChapter* p = static_cast<const CImageSequenceChapter*>(c.get());
            ar << p->GetMediaObject()->GetPath() << p->GetSecDuration() << (LONG)p->GetMediaObject()->GetRotation();
        }
    }
    StoreCommon(ar);
}

void CImageSequenceTitleZQ::Store(CArchive& ar) const {
    ar << (LONG)TITLE_KIND_SLIDE_SHOW;
    ar.Write(&m_guid, sizeof(GUID));
    ar << m_strShow;
    StoreCommon(ar);
}

std::unique_ptr<CGenericTitle> CGenericTitle::Load(CArchive& ar) {
    LONG kind = 0;
    ar >> kind;
    std::unique_ptr<CGenericTitle> title;
    if (IsVideoTitleKind(kind)) {
        LONG clipKind = 0, stream = -1;
        CString path;
        DWORD in = 0, out = 0, context = 0, length = 0;
        ar >> clipKind >> path >> in >> out >> context >> stream >> length;
        if (clipKind != CLIP_KIND_FILE && clipKind != CLIP_KIND_RECORDING) AfxThrowArchiveException(CArchiveException::badClass);
        std::shared_ptr<CMediaObject> media(new CMediaObject);
        // A path that does not open, or is no video, does not stop the load; it only sends the
        // marks through KeepMarks below.
        const BOOL linked = media->Open(path) && media->GetKind() == MEDIA_KIND_VIDEO;
        title.reset(new CGenericTitle(kind));
        title->m_pClip.reset(new CClip(media, clipKind));
        if (clipKind == CLIP_KIND_RECORDING) title->m_pClip->SetRecordingObject(stream, length);
        // A file that is gone or now shorter keeps the part as saved.
        if (!linked || !title->m_pClip->SetMarks(in, out)) title->m_pClip->KeepMarks(in, out);
        title->m_dwRenderContext = context;
        const DWORD chapters = ReadCount(ar, 999);
        for (DWORD i = 0; i < chapters; ++i) {
            DWORD position = 0, thumbnail = 0;
            ar >> position >> thumbnail;
            // The first chapter starts at the mark in whatever position was saved. Later ones must
            // lie strictly inside the marks and after the last one kept: with marks 100 and 500,
            // saved positions 0, 200, 200 and 600 leave chapters at 100 and 200. The dropped ones
            // have still been read, which keeps the archive in step.
            CTitleChapter* c = new CTitleChapter(i == 0 ? in : position);
            c->m_dwThumbnail = thumbnail;
            if (i == 0 || (position > title->m_pClip->GetMarkIn() && position < title->m_pClip->GetMarkOut() &&
                           position > title->m_chapters.back()->m_dwPosition))
                title->m_chapters.emplace_back(c);
            else
                delete c;
        }
        // A saved count of 0 still gives one chapter.
        if (title->m_chapters.empty()) title->m_chapters.emplace_back(new CTitleChapter(in));
        title->Renumber();
        std::vector<std::pair<int, int>> segments;
        const DWORD n = ReadCount(ar, 999);
        for (DWORD i = 0; i < n; ++i) {
            LONG first = 0, end = 0;
            ar >> first >> end;
            segments.push_back({first, end});
        }
        title->SetSegments(segments);
    } else if (kind == TITLE_KIND_IMAGE_SEQUENCE) {
        std::vector<std::shared_ptr<CMediaObject>> pictures;
        std::vector<double> seconds;
        const DWORD n = ReadCount(ar, 9999);
        if (n == 0) AfxThrowArchiveException(CArchiveException::badIndex);
        for (DWORD i = 0; i < n; ++i) {
            CString path;
            double shown = 0;
            LONG rotation = 0;
            ar >> path >> shown >> rotation;
            std::shared_ptr<CMediaObject> media(new CMediaObject);
            // A picture that does not open keeps its place, so that pictures and seconds stay
            // paired by index.
            media->Open(path);
            media->SetRotation(rotation);
            pictures.push_back(media);
            seconds.push_back(shown);
        }
        title = MakeImageSequence(pictures, seconds);
    } else if (kind == TITLE_KIND_SLIDE_SHOW) {
        GUID guid;
        // A short read shows only in the returned count, so it is turned into an exception here.
        if (ar.Read(&guid, sizeof guid) != sizeof guid) AfxThrowArchiveException(CArchiveException::endOfFile);
        CString path;
        ar >> path;
        title = CImageSequenceTitleZQ::Restore(path, guid);
    } else {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    // An unknown kind has thrown by now. The common part comes last, as in both Store methods, so
    // the saved name and texts replace what building the title put there.
    title->LoadCommon(ar);
    return title;
}
