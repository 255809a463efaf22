// Burning an image file to a blank disc: the data tracks' blocks go to the
// disc's content file where the image places them, and so does the user
// data of Mode 2 tracks' Form 1 sectors (the file system of a Video CD); an
// image with audio or Mode 2 tracks is kept whole beside it (the content
// file holds 2048-byte blocks only).  The disc is replaced only when
// everything is written.

#include <discfs/ImageFile.h>

#include <algorithm>

#include "DeviceClient.h"
#include "DriveAccess.h"
#include "DvdVideoContent.h"
#include "LayoutDocument.h"

namespace txengine {

namespace {

// Copies the data blocks of an image's data and Mode 2 tracks into a new
// content file.
HRESULT writeDataTracks(discfs::ImageFileReader& reader, const std::wstring& path, TaskProgress& task) {
    const discfs::ImageInfo& info = reader.info();
    uint64_t total = 0, done = 0;
    for (const auto& t : info.tracks)
        if (t.kind != discfs::kTrackAudio) total += t.sectors;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    HRESULT hr = S_OK;
    std::vector<char> buffer(64 * 2048);
    for (size_t i = 0; SUCCEEDED(hr) && i < info.tracks.size(); ++i) {
        const discfs::ImageTrack& t = info.tracks[i];
        if (t.kind == discfs::kTrackAudio) continue;
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)t.start * 2048;
        if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN)) hr = HRESULT_FROM_WIN32(GetLastError());
        for (uint32_t first = 0; SUCCEEDED(hr) && first < t.sectors;) {
            uint32_t count = std::min<uint32_t>(64, t.sectors - first);
            DWORD written = 0;
            hr = reader.read(t.start + first, count, buffer.data());
            if (SUCCEEDED(hr) && (!WriteFile(h, buffer.data(), count * 2048, &written, nullptr) ||
                                  written != count * 2048))
                hr = HRESULT_FROM_WIN32(GetLastError());
            first += count;
            done += count;
            if (SUCCEEDED(hr) && !task.reportBytes(done, total)) hr = E_ABORT;
        }
    }
    if (SUCCEEDED(hr) && !task.reportBytes(total, total)) hr = E_ABORT;
    CloseHandle(h);
    if (FAILED(hr)) DeleteFileW(path.c_str());
    return task.result(engineResult(hr));
}

}  // namespace

HRESULT STDMETHODCALLTYPE DeviceClient::Burn(const char* imagePath, IUnknown* recorderControl, IUnknown* progress,
                                             DWORD flags, int) {
    Drive* drive = driveOf(recorderControl);
    if (!drive) return E_INVALIDARG;
    if (!imagePath || !*imagePath) return E_POINTER;
    std::wstring path = toWide(imagePath);
    discfs::ImageFileReader reader;
    HRESULT hr = engineResult(reader.open(path));
    const discfs::ImageInfo& info = reader.info();
    // The image reader keeps every track's end within 32 bits; the sum is
    // still taken wide.
    uint64_t end = 0;
    uint32_t sessions = 0;
    bool audio = false, mode2 = false, data = false;
    for (const auto& t : info.tracks) {
        end = std::max<uint64_t>(end, (uint64_t)t.start + t.sectors);
        sessions = std::max(sessions, t.session);
        (t.kind == discfs::kTrackAudio ? audio : t.kind == discfs::kTrackMode2 ? mode2 : data) = true;
    }
    // Tracks of raw sectors are a CD's: the image is kept whole.
    const bool raw = audio || mode2;
    const bool simulate = (flags & ENGINE_BURN_SIMULATE) != 0;
    std::string content;
    bool video = false;
    RecorderState state;
    if (SUCCEEDED(hr)) {
        hr = drive->runTask(
            "BurnImage", progress,
            [&](const RecorderState& r) -> HRESULT {
                if (!Drive::canWrite(r)) return ENGINE_E_WRONG_MEDIUM;
                if (raw && r.medium->dvd) return ENGINE_E_WRONG_MEDIUM;
                if (r.condition != DiscCondition::Blank) return ENGINE_E_NOT_APPENDABLE;
                if (end > r.capacity) return ENGINE_E_DISC_FULL;
                content = drive->contentPath(r);
                state = r;
                return S_OK;
            },
            [&](TaskProgress& task) -> HRESULT {
                if (simulate) return task.runPercents(0);
                std::wstring target = toWide(content.c_str());
                std::wstring part = target + L".part";
                HRESULT result = writeDataTracks(reader, part, task);
                video = SUCCEEDED(result) && data && ContentHoldsDvdVideo(part);
                if (SUCCEEDED(result)) drive->deleteKeptImages(state);
                if (SUCCEEDED(result) && raw) {
                    std::wstring kept = target + (path.substr(path.size() - 4));
                    if (!CopyFileW(path.c_str(), kept.c_str(), FALSE)) result = HRESULT_FROM_WIN32(GetLastError());
                }
                if (SUCCEEDED(result) && !MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
                    result = HRESULT_FROM_WIN32(GetLastError());
                if (FAILED(result)) DeleteFileW(part.c_str());
                return result;
            },
            [&](RecorderState& r) {
                if (simulate) return;
                r.used = (DWORD)end;
                r.sessions = (int)sessions;
                r.tracks = (int)info.tracks.size();
                r.trackTable.clear();
                for (const auto& t : info.tracks) {
                    TrackExtent e;
                    e.session = (int)std::max<uint32_t>(t.session, 1);
                    e.start = t.start;
                    e.length = t.sectors;
                    e.kind = t.kind == discfs::kTrackAudio   ? TrackKind::Audio
                             : t.kind == discfs::kTrackMode2 ? TrackKind::Mode2
                                                             : TrackKind::Data;
                    r.trackTable.push_back(e);
                }
                r.condition = (info.flags & discfs::kDiscClosed) ? DiscCondition::Closed : DiscCondition::Appendable;
                r.content = video ? "video" : data || mode2 ? "data" : "audio";
                r.fileSystem = data || mode2 ? "iso9660" : "none";
            });
    }
    drive->log("BurnImage", imagePath, hr);
    return hr;
}

}  // namespace txengine
