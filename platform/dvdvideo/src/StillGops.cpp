/*
 * Produces groups of pictures for a run of stills, coding a picture once and then repeating it for
 * as long as its item is shown. next() walks the items in order, cuts each into groups of at most
 * gopFrames, and keeps a frame count across items from which the times follow. The item list is
 * held by reference and the picture source by plain pointer, so both must outlive the returned
 * object.
 */
#include "StillGops.h"

#include <algorithm>

namespace dvdvideo {

namespace {

class Stills : public GopSource {
public:
    Stills(const std::vector<StillItem>& items, PictureSource* pictures, uint32_t background, const TvFormat& fmt)
        : m_items(items), m_pictures(pictures), m_background(background), m_format(fmt) {
        // The total tells next() which group is the last one.
        for (const StillItem& i : items) m_last += i.frames;
    }
    HRESULT next(Gop* gop, bool* more) override {
        // A loop rather than a single step, so that items of zero frames are passed over.
        while (m_item < m_items.size() && m_inItem >= m_items[m_item].frames) {
            ++m_item;
            m_inItem = 0;
        }
        *more = m_item < m_items.size();
        if (!*more) return S_OK;
        const StillItem& item = m_items[m_item];
        // With a picture source a new still is coded at the start of an item; without one the
        // background is coded once and serves all items.
        if (m_inItem == 0 && (m_pictures || !m_still)) {
            mpegcodec::YuvPicture picture;
            if (m_pictures) {
                std::vector<uint32_t> pixels;
                HRESULT hr = m_pictures->picture(m_item, &pixels);
                if (FAILED(hr)) return hr;
                if (pixels.size() != (size_t)m_format.width * m_format.height) return E_INVALIDARG;
                picture = mpegcodec::PictureFromRgb(pixels.data(), m_format.width, m_format.height);
            } else {
                picture = mpegcodec::SolidPicture(m_format.width, m_format.height, m_background);
            }
            m_still.reset(new mpegcodec::StillEncoder(StillSettings(m_format), picture));
        }
        const int64_t F = m_format.frameTicks;
        // A group does not cross into the next item: with gopFrames 15, an item of 40 frames gives
        // groups of 15, 15 and 10.
        uint32_t frames = std::min<uint32_t>(m_format.gopFrames, item.frames - m_inItem);
        Gop g;
        g.cellStart = m_inItem == 0 && (item.chapter || m_item == 0);
        g.start = m_frame * F;
        g.end = (m_frame + frames) * F;
        for (uint32_t k = 0; k < frames; ++k) {
            CodedPicture p;
            p.offset = g.bytes.size();
            p.pts = (int64_t)(m_frame + k) * F;
            // Pictures are shown in coding order, each decoded one frame before it is shown. The
            // very first gets -F, which is why these times are signed.
            p.dts = p.pts - F;
            // bytes below may refer to first, so first has to live until the insert is done.
            std::vector<uint8_t> first;
            if (k == 0) first = m_still->firstFrame(m_frame);
            const std::vector<uint8_t>& bytes = k == 0 ? first : m_still->repeatFrame((int)k);
            g.bytes.insert(g.bytes.end(), bytes.begin(), bytes.end());
            p.size = g.bytes.size() - p.offset;
            g.pictures.push_back(p);
        }
        m_inItem += frames;
        m_frame += frames;
        // The end code is added to the last picture's size as well, so that the pictures still
        // cover all of the group's bytes.
        if (m_frame == m_last) {
            std::vector<uint8_t> end = mpegcodec::StillEncoder::sequenceEnd();
            g.bytes.insert(g.bytes.end(), end.begin(), end.end());
            g.pictures.back().size += end.size();
            g.sequenceEnd = true;
        }
        *gop = std::move(g);
        return S_OK;
    }

private:
    const std::vector<StillItem>& m_items;
    PictureSource* m_pictures;
    uint32_t m_background;
    TvFormat m_format;
    std::unique_ptr<mpegcodec::StillEncoder> m_still;
    size_t m_item = 0;
    uint32_t m_inItem = 0;
    uint64_t m_frame = 0, m_last = 0;
};

}  // namespace

std::unique_ptr<GopSource> StillGops(const std::vector<StillItem>& items, PictureSource* pictures,
                                     uint32_t background, const TvFormat& format) {
    return std::unique_ptr<GopSource>(new Stills(items, pictures, background, format));
}

}  // namespace dvdvideo
