/*
 * Codes frames to MPEG-2 on demand and cuts the stream into groups of pictures. Each next() feeds
 * frames from the picture source to the encoder until collect has closed a group, which happens
 * when the following one starts, or until finish closes the last. m_pending is the group being
 * filled and m_ready holds the closed ones in order, so little more than a group is held at a
 * time.
 */
#include "FrameGops.h"

#include <algorithm>

namespace dvdvideo {

namespace {

class Frames : public GopSource {
public:
    Frames(PictureSource* pictures, uint64_t count, const std::vector<uint64_t>& chapters, const TvFormat& fmt,
           uint32_t videoRate)
        : m_pictures(pictures), m_count(count), m_chapters(chapters), m_format(fmt) {
        mpegcodec::VideoSettings s = mpegcodec::FormatSettings(mpegcodec::DiscFormat::Dvd, !fmt.pal);
        s.fillRate = std::min(s.fillRate, videoRate);
        // Uses the fill rate already capped above, leaving a quarter of it as headroom: a cap of
        // 4,000,000 allows at most 3,000,000.
        s.bitRate = std::min(s.bitRate, s.fillRate * 3 / 4);
        m_encoder.reset(new mpegcodec::VideoEncoder(s));
        // codeFrame looks chapters up with binary_search, which needs them sorted.
        std::sort(m_chapters.begin(), m_chapters.end());
    }

    HRESULT next(Gop* gop, bool* more) override {
        // Codes frames until the next group starts (or the frames end).
        while (m_ready.empty() && !m_finished) {
            // With a count of 0 this goes straight to finish, which sets m_finished and so runs
            // once.
            HRESULT hr = m_frame < m_count ? codeFrame() : finish();
            if (FAILED(hr)) return hr;
        }
        *more = !m_ready.empty();
        if (*more) {
            *gop = std::move(m_ready.front());
            m_ready.erase(m_ready.begin());
        }
        return S_OK;
    }

private:
    HRESULT codeFrame() {
        std::vector<uint32_t> pixels;
        HRESULT hr = m_pictures->picture(m_frame, &pixels);
        if (FAILED(hr)) return hr;
        if (pixels.size() != (size_t)m_format.width * m_format.height) return E_INVALIDARG;
        bool chapter = std::binary_search(m_chapters.begin(), m_chapters.end(), m_frame);
        if (!m_encoder->encode(mpegcodec::PictureFromRgb(pixels.data(), m_format.width, m_format.height), chapter))
            return E_INVALIDARG;
        ++m_frame;
        // m_frame is already advanced, so collect sees 1 for the first frame. The chapter flag
        // describes the frame just fed, so its unit must come out of this same take().
        collect(m_encoder->take(), chapter);
        return S_OK;
    }
    HRESULT finish() {
        m_finished = true;
        mpegcodec::VideoStream rest = m_encoder->finish();
        m_pending.bytes.insert(m_pending.bytes.end(), rest.bytes.begin(), rest.bytes.end());
        if (!m_pending.pictures.empty()) {
            // The encoder's closing bytes belong to the last picture, so its size is stretched to
            // the end of the group.
            m_pending.pictures.back().size = m_pending.bytes.size() - m_pending.pictures.back().offset;
            m_pending.sequenceEnd = true;
            m_ready.push_back(std::move(m_pending));
        }
        return S_OK;
    }
    // Adds newly coded pictures; a picture that starts a group closes the
    // group before it.
    void collect(const mpegcodec::VideoStream& s, bool chapter) {
        const int64_t F = m_format.frameTicks;
        for (const mpegcodec::AccessUnit& u : s.units) {
            if (u.gopStart && !m_pending.pictures.empty()) {
                m_ready.push_back(std::move(m_pending));
                // A moved-from group has no dependable content, so filling restarts from a fresh
                // one.
                m_pending = Gop();
            }
            CodedPicture p;
            p.offset = m_pending.bytes.size();
            p.size = u.size;
            // Removes the encoder's startup delay and one frame: a unit stamped startupDelay + F
            // gets pts 0 and dts -F. The group's start is unsigned, so pts must not fall below 0.
            p.pts = (int64_t)(u.pts - s.startupDelay) - F;
            p.dts = p.pts - F;
            p.reference = true;
            if (m_pending.pictures.empty()) {
                m_pending.start = (uint64_t)p.pts;
                m_pending.cellStart = chapter || m_frame == 1;
            }
            m_pending.end = (uint64_t)(p.pts + F);
            m_pending.bytes.insert(m_pending.bytes.end(), s.bytes.begin() + u.offset, s.bytes.begin() + u.offset + u.size);
            m_pending.pictures.push_back(p);
        }
    }

    PictureSource* m_pictures;
    uint64_t m_count;
    std::vector<uint64_t> m_chapters;
    TvFormat m_format;
    std::unique_ptr<mpegcodec::VideoEncoder> m_encoder;
    uint64_t m_frame = 0;
    bool m_finished = false;
    Gop m_pending;
    std::vector<Gop> m_ready;
};

}  // namespace

// The source keeps the pictures pointer without owning it, so pictures must outlive the result;
// chapters are copied and may be unsorted.
std::unique_ptr<GopSource> FrameGops(PictureSource* pictures, uint64_t count, const std::vector<uint64_t>& chapters,
                                     const TvFormat& format, uint32_t videoRate) {
    return std::unique_ptr<GopSource>(new Frames(pictures, count, chapters, format, videoRate));
}

}  // namespace dvdvideo
