#pragma once
// The packs of one MPEG track or segment play item, kept in a scratch file
// between coding and writing, with what each pack carries.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PackScan.h"

namespace vcdvideo {

class TrackStream {
public:
    TrackStream() {}
    ~TrackStream();
    TrackStream(const TrackStream&) = delete;
    TrackStream& operator=(const TrackStream&) = delete;

    // A new scratch file (deleted with the object).
    HRESULT create(const std::wstring& path);
    // Appends whole packs (a multiple of 2324 bytes), scanning each.
    HRESULT append(const uint8_t* packs, size_t bytes);
    HRESULT read(uint32_t first, uint32_t count, uint8_t* out) const;
    // Drops every pack.
    void clear();

    uint32_t packs() const { return (uint32_t)m_info.size(); }
    // Seconds from the earliest time stamp of the packs to the latest.
    double span() const;
    const std::vector<PackInfo>& info() const { return m_info; }

    // Filled by whoever made the packs.
    std::vector<uint32_t> chapterPacks;  // the access point where each chapter starts (the first: 0)
    double seconds = 0;                   // playing time: from its first time stamp to its last
    bool audio = false;                   // carries sound (set by append)
    bool still = false, highResolution = false;  // a still picture (segments of menu pages)

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    std::wstring m_path;
    std::vector<PackInfo> m_info;
};

// The first access point at or after each frame (counted from the stream's
// first access point, in display order); the first chapter is pack 0.
std::vector<uint32_t> ChapterPacks(const TrackStream& stream, const std::vector<uint64_t>& frames);

}  // namespace vcdvideo
