#pragma once
// Where a title's cells lie among the frames of its title set's VOBs: the
// groups of pictures are found in the VOBs and placed by their sectors.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <dvdvideo/DvdTables.h>

namespace rtplayer {

struct FrameRange {
    uint32_t first = 0, end = 0;  // frames of the title set's VOBs, end excluded
};

class TitleFrames {
public:
    // vob: the title set's first title VOB.  "" or the problem.
    std::string build(const std::string& vob, const dvdvideo::DvdTitleInfo& title);

    uint32_t frames() const { return m_total; }
    // The title set's frame of frame n of the title (n < frames()).
    uint32_t setFrame(uint32_t n) const;
    // The title's frame where chapter c (from 0) begins.
    uint32_t chapterStart(size_t c) const;
    size_t chapters() const { return m_chapterStarts.size(); }
    // The chapter (from 0) frame n of the title is in.
    size_t chapterOf(uint32_t n) const;

private:
    std::vector<FrameRange> m_cells;
    std::vector<uint32_t> m_chapterStarts;
    uint32_t m_total = 0;
};

}  // namespace rtplayer
