/*
 * Offers an opened MPEG file as a video source: its description, its sound, its frames and the
 * share of each physical file. The constructor fills in the description and looks for sound once.
 * reader() makes an MpegReader that decodes through an MpegFrameReader of its own and hands the
 * planes to the output, so readers share the parsed file but no decoding state.
 */
#include "MpegSource.h"

#include "MpegFrameReader.h"
#include "MpegSound.h"

namespace q32video {

namespace {

class MpegReader : public FrameReader {
public:
    explicit MpegReader(std::shared_ptr<const MpegFile> file) : m_file(file), m_frames(*file) {}
    bool ok() const { return m_frames.ok(); }
    bool read(DWORD index, FrameOutput& out, std::string* problem) override {
        const YuvFrame* f = m_frames.frame(index, problem);
        if (!f) return false;
        out.putYuv(f->y, f->cb, f->cr, f->yStride, f->cStride, f->progressive, f->topFieldFirst);
        return true;
    }

private:
    // Declared before m_frames, which refers into the file: members are destroyed in reverse
    // order, so the file outlasts it.
    std::shared_ptr<const MpegFile> m_file;
    MpegFrameReader m_frames;
};

}  // namespace

std::unique_ptr<FrameReader> MpegSource::reader(std::string* problem) const {
    std::unique_ptr<MpegReader> r(new MpegReader(m_file));
    if (!r->ok()) {
        *problem = "it cannot be opened";
        return nullptr;
    }
    return std::unique_ptr<FrameReader>(r.release());
}

MpegSource::MpegSource(std::unique_ptr<MpegFile> file) : m_file(std::move(file)) {
    m_description = m_file->description;
    // The reason is dropped, as a file without usable sound is still a video source.
    std::string none;
    m_hasSound = describeMpegSound(*m_file, &m_soundStream, &m_sound, &none);
}

std::vector<VideoSource::Part> MpegSource::parts() const {
    // A group of pictures counts in the file its first picture begins in;
    // so does every frame shown from it.
    const MpegFile& f = *m_file;
    const VideoIndex& index = f.index;
    const EsView& es = f.streams[(size_t)f.video].es;
    // Pictures before the first group stay with file 0.
    std::vector<DWORD> fileOfPicture(index.pictures.size(), 0);
    for (size_t g = 0; g < index.groups.size(); ++g) {
        const DWORD first = index.groups[g].firstPicture;
        const DWORD end = g + 1 < index.groups.size() ? index.groups[g + 1].firstPicture : (DWORD)index.pictures.size();
        if (first >= end) continue;
        const unsigned long long esOffset = index.pictures[first].esOffset;
        const EsView::Chunk& c = es.chunks()[es.chunkAt(esOffset)];
        // With a chunk at stream offset 2000 and file offset 10240, a picture at 2300 lies at
        // 10540.
        const DWORD file = (DWORD)f.source.fileAt(c.fileOffset + (esOffset - c.esOffset));
        for (DWORD p = first; p < end; ++p) fileOfPicture[p] = file;
    }
    std::vector<Part> parts;
    for (size_t i = 0; i < f.source.fileCount(); ++i) parts.push_back({f.source.path(i), 0, 0});
    for (size_t d = 0; d < index.display.size(); ++d) {
        Part& p = parts[fileOfPicture[index.display[d]]];
        if (p.frameCount == 0) p.firstFrame = (DWORD)d;
        ++p.frameCount;
    }
    // A file holding no group start of its own begins where the next one does.
    DWORD next = (DWORD)index.display.size();
    // Going backwards lets an empty part take the start of the one after it: frame counts 100, 0,
    // 50 give first frames 0, 100, 100. An empty last part starts at the total.
    for (size_t i = parts.size(); i-- > 0;) {
        if (parts[i].frameCount == 0) parts[i].firstFrame = next;
        next = parts[i].firstFrame;
    }
    return parts;
}

}  // namespace q32video
