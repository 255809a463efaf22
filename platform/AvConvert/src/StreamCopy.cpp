// Sections of a program stream copied pack for pack, whole groups of
// pictures each.

#include <AvConvert.h>

#include <algorithm>
#include <vector>

#include "ReuseState.h"

namespace {

// A video packet's payload as the half-open range [esStart, esEnd) of the video stream's bytes,
// counted without headers, and the packet's place in the file.
struct VideoPacket {
    ULONGLONG esStart, esEnd, offset;
};

// Where the pack that holds the byte at `offset` begins: the last pack
// header up to 4 KiB before it (the byte itself when there is none).
ULONGLONG PackStart(HANDLE file, ULONGLONG offset) {
    const ULONGLONG from = offset > 4096 ? offset - 4096 : 0;
    // Three bytes more than the window, so that a header beginning at offset itself can be matched
    // whole.
    std::vector<BYTE> bytes((size_t)(offset - from + 3));
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)from;
    DWORD got = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, bytes.data(), (DWORD)bytes.size(), &got, nullptr))
        return offset;
    // Searches backwards from offset, so the nearest pack start code (00 00 01 BA) wins.
    for (size_t i = std::min<size_t>(got, (size_t)(offset - from) + 1); i-- > 0;)
        if (i + 3 < got && bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && bytes[i + 3] == 0xBA)
            return from + i;
    return offset;
}

// Copies [from, to); an empty range copies nothing. A short read fails too, since the range was
// worked out from the file itself.
bool CopyRange(HANDLE in, HANDLE out, ULONGLONG from, ULONGLONG to) {
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)from;
    if (!SetFilePointerEx(in, at, nullptr, FILE_BEGIN)) return false;
    std::vector<BYTE> buffer(1 << 20);
    while (from < to) {
        DWORD want = (DWORD)std::min<ULONGLONG>(buffer.size(), to - from), got = 0, put = 0;
        if (!ReadFile(in, buffer.data(), want, &got, nullptr) || got != want) return false;
        if (!WriteFile(out, buffer.data(), got, &put, nullptr) || put != got) return false;
        from += got;
    }
    return true;
}

// Closes whatever was opened on each return of the copy.
struct Handles {
    HVIDEODEMUX demux = nullptr;
    HANDLE in = INVALID_HANDLE_VALUE, out = INVALID_HANDLE_VALUE;
    ~Handles() {
        if (demux) uVideoDemuxClose(demux);
        if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    }
};

}  // namespace

// Widens each section to whole groups of pictures and copies the packs that hold them. Three
// scales are linked on the way: frame number to group, group to byte of the video stream, and that
// byte to a pack in the file. All ranges are worked out before the output is created, so a bad
// section leaves an existing file untouched.
HRESULT CReuseMgr::fnCopyStreamFileToHD(const AVC_STREAM_SECTIONS& sections, LPCSTR output) {
    Impl& m = *m_pImpl;
    if (!sections.pszSource || !output || !*output || sections.nCount <= 0 || !sections.pSections) {
        m.error = "no stream sections were given to copy";
        return E_INVALIDARG;
    }
    const std::string source = sections.pszSource;
    Handles h;
    h.demux = uVideoDemuxOpen(source.c_str());
    VIDEO_STREAM_DESC streams[32];
    int n = h.demux ? std::min(uVideoDemuxGetStreams(h.demux, streams, 32), 32) : 0;
    int video = -1;
    for (int i = 0; i < n && video < 0; ++i)
        if (streams[i].dwType == UVIDEO_STREAM_VIDEO) video = (int)streams[i].dwStreamId;
    const int count = h.demux ? uVideoDemuxGetPictures(h.demux, nullptr, 0) : 0;
    if (video < 0 || count <= 0) {
        m.error = source + ": it is no MPEG program stream with video";
        return E_FAIL;
    }
    std::vector<VIDEO_PICTURE_DESC> pictures((size_t)count);
    uVideoDemuxGetPictures(h.demux, pictures.data(), count);

    // The groups: their first picture (in coded order, which is also the
    // first of their display frames) and where their headers begin.
    std::vector<size_t> groups;
    std::vector<ULONGLONG> groupEs;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures[i].bGroupStart) continue;
        groups.push_back(i);
        // A group begins where the picture before it ends, so headers standing ahead of its first
        // picture go with it; the first group begins at byte 0.
        groupEs.push_back(i ? pictures[i - 1].qwEsOffset + pictures[i - 1].cbBytes : 0);
    }
    // groupOf relies on this: with a group at picture 0, each frame has a group at or before it.
    if (groups.empty() || groups[0] != 0) {
        m.error = source + ": its video does not start with a group of pictures";
        return E_FAIL;
    }
    std::vector<VideoPacket> packets;
    uVideoDemuxRewind(h.demux);
    VIDEO_PACKET p;
    ULONGLONG es = 0;
    int r;
    while ((r = uVideoDemuxRead(h.demux, &p)) > 0) {
        if ((int)p.dwStreamId != video) continue;
        // Payloads are laid end to end, so packets of 2000 bytes cover 0 to 2000, then 2000 to
        // 4000. The list is thereby sorted for the search in packetOf.
        packets.push_back(VideoPacket{es, es + p.cbData, p.qwOffset});
        es += p.cbData;
    }
    if (r < 0 || packets.empty()) {
        m.error = source + ": damaged at its packets";
        return E_FAIL;
    }

    h.in = CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size = {};
    if (h.in == INVALID_HANDLE_VALUE || !GetFileSizeEx(h.in, &size)) {
        m.error = source + " cannot be read";
        return E_FAIL;
    }
    // The packet holding a byte of the video stream.
    auto packetOf = [&](ULONGLONG at) {
        // Finds the first packet ending after the byte: with those packets, byte 1999 is in the
        // first and byte 2000 in the second.
        auto it = std::upper_bound(packets.begin(), packets.end(), at,
                                   [](ULONGLONG v, const VideoPacket& k) { return v < k.esEnd; });
        return it == packets.end() ? packets.size() : (size_t)(it - packets.begin());
    };
    auto groupStart = [&](size_t g) {
        const size_t k = packetOf(groupEs[g]);
        return k < packets.size() ? PackStart(h.in, packets[k].offset) : (ULONGLONG)size.QuadPart;
    };
    // A group ends where the pack of the next group's first byte begins, or
    // after that pack when the pack also holds the group's last bytes.
    auto groupEnd = [&](size_t g) -> ULONGLONG {
        if (g + 1 >= groups.size()) return (ULONGLONG)size.QuadPart;
        size_t k = packetOf(groupEs[g + 1]);
        // If the next group starts at byte 3000 inside the packet 2000 to 4000, that packet also
        // holds this group's tail, so the end moves on to the following packet's pack. The shared
        // pack is then part of both groups' ranges.
        if (k < packets.size() && packets[k].esStart < groupEs[g + 1]) ++k;
        return k < packets.size() ? PackStart(h.in, packets[k].offset) : (ULONGLONG)size.QuadPart;
    };
    auto groupOf = [&](DWORD frame) {
        // The last group starting at or before the frame: with groups at 0, 12 and 24, frame 15 is
        // in group 1.
        return (size_t)(std::upper_bound(groups.begin(), groups.end(), (size_t)frame) - groups.begin()) - 1;
    };
    std::vector<std::pair<ULONGLONG, ULONGLONG>> ranges;
    for (int i = 0; i < sections.nCount; ++i) {
        const AVC_STREAM_SECTION& s = sections.pSections[i];
        // dwEnd is exclusive and may lie past the last frame; it is cut to the picture count.
        const DWORD end = std::min<DWORD>(s.dwEnd, (DWORD)count);
        if (s.dwFirst >= end) {
            m.error = source + ": section " + std::to_string(i + 1) + " (frames " + std::to_string(s.dwFirst) + " to " +
                      std::to_string(s.dwEnd) + ") holds no frame of its " + std::to_string(count);
            return E_INVALIDARG;
        }
        // With groups at 0, 12, 24 and 36, a section from 15 to 30 takes groups 1 and 2, that is
        // frames 12 to 35. Ranges keep the order given and are not merged, so overlapping sections
        // repeat their packs.
        ranges.emplace_back(groupStart(groupOf(s.dwFirst)), groupEnd(groupOf(end - 1)));
    }

    h.out = CreateFileA(output, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = h.out != INVALID_HANDLE_VALUE;
    for (size_t i = 0; ok && i < ranges.size(); ++i) ok = CopyRange(h.in, h.out, ranges[i].first, ranges[i].second);
    if (!ok) {
        if (h.out != INVALID_HANDLE_VALUE) {
            // The output was opened without sharing, so it must be closed before it can be
            // deleted; resetting the handle keeps Handles from closing it twice.
            CloseHandle(h.out);
            h.out = INVALID_HANDLE_VALUE;
            DeleteFileA(output);
        }
        m.error = std::string(output) + " cannot be written";
        return E_FAIL;
    }
    return S_OK;
}
