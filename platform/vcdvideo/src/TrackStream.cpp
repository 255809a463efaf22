/*
 * Keeps packs in a scratch file and one PackInfo per pack in memory, at the same index. The length
 * of that list is the pack count, the place where append writes next and the limit read checks
 * against, so file and list have to change together. create must succeed before packs are appended
 * or read. ChapterPacks works on the list alone and turns frame numbers into pack numbers.
 */
#include "TrackStream.h"

#include <algorithm>

namespace vcdvideo {

// The handle was opened without sharing, so it must be closed before the file can be deleted. If
// create failed there is no handle and nothing is deleted.
TrackStream::~TrackStream() {
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        DeleteFileW(m_path.c_str());
    }
}

HRESULT TrackStream::create(const std::wstring& path) {
    m_file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    m_path = path;
    return S_OK;
}

HRESULT TrackStream::append(const uint8_t* packs, size_t bytes) {
    if (bytes % kPackBytes) return E_INVALIDARG;
    LARGE_INTEGER end;
    // The position is set anew each time because read moves the same file pointer. The list grows
    // only after the whole write succeeded, so after a failure the next append overwrites the
    // partial data.
    end.QuadPart = (LONGLONG)m_info.size() * kPackBytes;
    if (!SetFilePointerEx(m_file, end, nullptr, FILE_BEGIN)) return HRESULT_FROM_WIN32(GetLastError());
    for (size_t at = 0; at < bytes;) {
        const DWORD chunk = (DWORD)std::min<size_t>(bytes - at, kPackBytes * 256);
        DWORD written = 0;
        if (!WriteFile(m_file, packs + at, chunk, &written, nullptr) || written != chunk)
            return HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_WRITE_FAULT);
        at += chunk;
    }
    for (size_t at = 0; at < bytes; at += kPackBytes) {
        m_info.push_back(ScanPack(packs + at, kPackBytes));
        if (m_info.back().kind == PackKind::Audio) audio = true;
    }
    return S_OK;
}

void TrackStream::clear() {
    m_info.clear();
    audio = false;
    if (m_file != INVALID_HANDLE_VALUE) {
        SetFilePointer(m_file, 0, nullptr, FILE_BEGIN);
        SetEndOfFile(m_file);
    }
}

HRESULT TrackStream::read(uint32_t first, uint32_t count, uint8_t* out) const {
    // Subtracting instead of adding keeps first + count from wrapping past 32 bits.
    if (first > m_info.size() || count > m_info.size() - first) return E_INVALIDARG;
    LARGE_INTEGER at;
    at.QuadPart = (LONGLONG)first * kPackBytes;
    if (!SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN)) return HRESULT_FROM_WIN32(GetLastError());
    const DWORD want = (DWORD)(count * kPackBytes);
    DWORD got = 0;
    if (!ReadFile(m_file, out, want, &got, nullptr)) return HRESULT_FROM_WIN32(GetLastError());
    return got == want ? S_OK : HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
}

double TrackStream::span() const {
    bool any = false;
    uint64_t first = 0, last = 0;
    // Packs without a time stamp are passed over; stamps 9000 to 459000 give 5 s.
    for (const PackInfo& p : m_info)
        if (p.hasTime) {
            if (!any || p.firstTime < first) first = p.firstTime;
            if (!any || p.lastTime > last) last = p.lastTime;
            any = true;
        }
    return any ? double(last - first) / 90000.0 : 0.0;
}

std::vector<uint32_t> ChapterPacks(const TrackStream& stream, const std::vector<uint64_t>& frames) {
    std::vector<uint32_t> points;
    const std::vector<PackInfo>& info = stream.info();
    for (uint32_t i = 0; i < info.size(); ++i)
        if (info[i].accessPoint) points.push_back(i);
    std::vector<uint32_t> chapters(1, 0);
    if (points.empty()) return chapters;
    // Frame numbers in the stream need not begin at 0. With access points at frames 2, 17 and 32,
    // chapter 15 looks for 17 and takes the second, chapter 20 looks for 22 and takes the third.
    // Two chapters that meet at one access point are entered once.
    const uint64_t origin = info[points[0]].frame;
    for (uint64_t frame : frames) {
        if (!frame) continue;
        for (uint32_t p : points)
            if (info[p].frame >= origin + frame) {
                if (p != chapters.back()) chapters.push_back(p);
                break;
            }
    }
    return chapters;
}

}  // namespace vcdvideo
