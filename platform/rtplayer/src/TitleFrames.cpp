#include "TitleFrames.h"

#include <algorithm>

#include <Q32VIDEO.h>

namespace rtplayer {

namespace {

struct Group {
    uint64_t sector = 0;  // where the group's first picture lies in the VOBs
    uint32_t frame = 0;   // its first frame (frames before it, in coded order)
};

// The groups of pictures of the VOBs with their sectors.
std::string findGroups(const std::string& vob, std::vector<Group>* groups, uint32_t* frames) {
    HVIDEODEMUX demux = uVideoDemuxOpen(vob.c_str());
    if (!demux) return "its VOB cannot be read";
    int n = uVideoDemuxGetPictures(demux, nullptr, 0);
    std::vector<VIDEO_PICTURE_DESC> pictures(n > 0 ? n : 0);
    if (n > 0) n = uVideoDemuxGetPictures(demux, pictures.data(), n);
    if (n <= 0) {
        uVideoDemuxClose(demux);
        return "its VOB holds no video that can be read";
    }
    *frames = (uint32_t)n;
    uVideoDemuxRewind(demux);
    VIDEO_PACKET packet;
    uint64_t es = 0;   // where the packet held begins in the video stream
    bool held = false; // a video packet is held
    for (int i = 0; i < n; ++i) {
        if (!pictures[i].bGroupStart) continue;
        // The packet that holds the group's picture start code.
        while (!held || pictures[i].qwEsOffset >= es + packet.cbData) {
            if (held) es += packet.cbData;
            int r = uVideoDemuxRead(demux, &packet);
            if (r != 1) {
                uVideoDemuxClose(demux);
                return r < 0 ? "its VOB is damaged" : "its VOB ends before its video";
            }
            held = packet.dwStreamId == 0xE0;
        }
        Group g;
        g.sector = packet.qwOffset / 2048;
        g.frame = (uint32_t)i;
        groups->push_back(g);
    }
    uVideoDemuxClose(demux);
    if (groups->empty()) return "its video has no group of pictures";
    return "";
}

// The first frame of the first group at or after a sector (all frames: none).
uint32_t frameAt(const std::vector<Group>& groups, uint64_t sector, uint32_t frames) {
    for (const Group& g : groups)
        if (g.sector >= sector) return g.frame;
    return frames;
}

}  // namespace

std::string TitleFrames::build(const std::string& vob, const dvdvideo::DvdTitleInfo& title) {
    m_cells.clear();
    m_chapterStarts.clear();
    m_total = 0;
    std::vector<Group> groups;
    uint32_t frames = 0;
    std::string why = findGroups(vob, &groups, &frames);
    if (!why.empty()) return why;
    std::vector<uint32_t> cellStarts;
    for (const dvdvideo::DvdCellInfo& c : title.cells) {
        FrameRange range;
        range.first = frameAt(groups, c.firstSector, frames);
        range.end = frameAt(groups, (uint64_t)c.lastSector + 1, frames);
        cellStarts.push_back(m_total);
        if (range.end > range.first) {
            m_cells.push_back(range);
            m_total += range.end - range.first;
        }
    }
    if (!m_total) return "its cells hold no pictures";
    for (int c : title.chapterCells) {
        uint32_t start = cellStarts[(size_t)c];
        if (start < m_total && (m_chapterStarts.empty() || start > m_chapterStarts.back()))
            m_chapterStarts.push_back(start);
    }
    if (m_chapterStarts.empty() || m_chapterStarts[0] != 0) m_chapterStarts.insert(m_chapterStarts.begin(), 0);
    return "";
}

uint32_t TitleFrames::setFrame(uint32_t n) const {
    for (const FrameRange& c : m_cells) {
        if (n < c.end - c.first) return c.first + n;
        n -= c.end - c.first;
    }
    return m_cells.empty() ? 0 : m_cells.back().end - 1;
}

uint32_t TitleFrames::chapterStart(size_t c) const {
    return c < m_chapterStarts.size() ? m_chapterStarts[c] : m_total;
}

size_t TitleFrames::chapterOf(uint32_t n) const {
    size_t c = 0;
    while (c + 1 < m_chapterStarts.size() && m_chapterStarts[c + 1] <= n) ++c;
    return c;
}

}  // namespace rtplayer
