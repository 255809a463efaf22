/*
 * Turns a list of AC3 files into one continuous run of timed frames, without re-coding.
 * OpenAc3Files first walks each file header by header, counting its whole frames and gathering
 * channels, highest bit rate and playing time. Frames::more then reads the same files again in
 * pieces, relying on those counts to know where each file stops. Both passes use parseHeader for
 * frame lengths and File::readAt for positioned reads. Files must be opened and counted before
 * more is called.
 */
#include "Ac3Files.h"

#include <windows.h>

#include <algorithm>

#include "Narrow.h"

namespace dvdvideo {

namespace {

const uint64_t kFrameTicks = 2880;  // 1536 samples at 48 kHz

// Bit rates in kbit/s by frame size code / 2.
const uint16_t kRates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};

struct FrameHeader {
    uint32_t bytes = 0, kbps = 0;
    int channels = 0;  // with the low-frequency channel
};

// The frame header at h (at least 8 bytes); false when it is none of a
// 48 kHz A/52 frame.
bool parseHeader(const uint8_t* h, FrameHeader* f) {
    if (h[0] != 0x0B || h[1] != 0x77) return false;
    // The size code counts in pairs, two codes to a rate, so the 19 rates cover codes 0 to 37.
    const int fscod = h[4] >> 6, frmsizecod = h[4] & 0x3F, bsid = h[5] >> 3;
    if (fscod != 0 || frmsizecod >= 38 || bsid > 8) return false;
    f->kbps = kRates[frmsizecod >> 1];
    // A frame lasts 32 ms, so its bytes are kbps * 1000 * 0.032 / 8 = kbps * 4: 448 kbit/s gives
    // 1792 bytes.
    f->bytes = f->kbps * 4;
    // Bits after the coding mode: mix levels as it has them, then the LFE flag.
    const int acmod = h[6] >> 5;
    // Counted from the top of h[6], past the 3 bits of acmod. With acmod 7 two mix levels follow,
    // so bit becomes 7 and the flag is the lowest bit of h[6]; with it set, channels is 5 + 1 = 6.
    int bit = 3;
    if ((acmod & 1) && acmod != 1) bit += 2;
    if (acmod & 4) bit += 2;
    if (acmod == 2) bit += 2;
    const uint16_t rest = (uint16_t)((h[6] << 8) | h[7]);
    const bool lfe = (rest >> (15 - bit)) & 1;
    static const int kChannels[8] = {2, 1, 2, 3, 3, 4, 4, 5};
    f->channels = kChannels[acmod] + (lfe ? 1 : 0);
    return true;
}

class File {
public:
    ~File() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    HANDLE handle = INVALID_HANDLE_VALUE;
    uint64_t frames = 0;
    // Reaching the end of the file is no failure: the result is S_OK with *got below len, so
    // callers must compare the two.
    HRESULT readAt(uint64_t at, void* buffer, uint32_t len, uint32_t* got) {
        LARGE_INTEGER pos;
        pos.QuadPart = (LONGLONG)at;
        DWORD n = 0;
        if (!SetFilePointerEx(handle, pos, nullptr, FILE_BEGIN) || !ReadFile(handle, buffer, len, &n, nullptr))
            return HRESULT_FROM_WIN32(GetLastError());
        *got = n;
        return S_OK;
    }
};

// Serves the files' frames in pieces of a few hundred.
class Frames : public CodedSound {
public:
    std::vector<std::unique_ptr<File>> files;
    uint64_t endTicks = 0;
    HRESULT more(mpegcodec::AudioStream* out, bool* ended) override {
        *ended = false;
        // Moves on only when the counted frames are used up, so a partial frame left at a file's
        // end is never read.
        while (m_file < files.size() && m_inFile == files[m_file]->frames) {
            ++m_file;
            m_inFile = 0;
            m_at = 0;
        }
        // ended is set only by a call that finds nothing left; the call delivering the last frames
        // still reports false.
        if (m_file == files.size() || m_next * kFrameTicks >= endTicks) {
            *ended = true;
            return S_OK;
        }
        File& f = *files[m_file];
        // A frame is served whole if it begins before endTicks: with endTicks 3000, those at 0 and
        // 2880 both go out.
        for (int k = 0; k < 256 && m_inFile < f.frames && m_next * kFrameTicks < endTicks; ++k) {
            uint8_t header[8];
            uint32_t got = 0;
            HRESULT hr = f.readAt(m_at, header, sizeof header, &got);
            FrameHeader h;
            if (SUCCEEDED(hr) && (got < sizeof header || !parseHeader(header, &h))) hr = HRESULT_FROM_WIN32(ERROR_FILE_CORRUPT);
            if (FAILED(hr)) return hr;
            mpegcodec::AudioFrame frame;
            // Frames are appended to what out already holds, so the offset is its size before
            // growing.
            frame.offset = out->bytes.size();
            frame.size = h.bytes;
            frame.pts = m_next * kFrameTicks;
            out->bytes.resize(frame.offset + h.bytes);
            hr = f.readAt(m_at, out->bytes.data() + frame.offset, h.bytes, &got);
            if (SUCCEEDED(hr) && got < h.bytes) hr = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
            if (FAILED(hr)) return hr;
            out->frames.push_back(frame);
            m_at += h.bytes;
            ++m_inFile;
            ++m_next;
        }
        return S_OK;
    }

private:
    size_t m_file = 0;
    // m_next runs on across files while m_inFile and m_at restart, which keeps the time stamps
    // continuous over a file boundary.
    uint64_t m_inFile = 0, m_at = 0, m_next = 0;
};

}  // namespace

// *out is set only on success. facts->ticks covers all whole frames, even those past endTicks.
HRESULT OpenAc3Files(const std::vector<std::wstring>& names, uint64_t endTicks, std::unique_ptr<CodedSound>* out,
                     Ac3Facts* facts, std::string* problem) {
    std::unique_ptr<Frames> frames(new Frames);
    frames->endTicks = endTicks;
    *facts = Ac3Facts();
    facts->attributes.coding = AudioAttributes::Coding::Ac3;
    int channels = 0;
    for (const std::wstring& name : names) {
        auto refuse = [&](const std::string& why) {
            *problem = Narrow(name) + ": " + why;
            return DVD_E_SOURCE_NOT_COMPLIANT;
        };
        std::unique_ptr<File> f(new File);
        f->handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (f->handle == INVALID_HANDLE_VALUE) return refuse("it cannot be opened");
        LARGE_INTEGER size = {};
        GetFileSizeEx(f->handle, &size);
        // Frame by frame: each must begin where the last ended; a piece too
        // short for a frame at the end is left out.
        uint64_t at = 0;
        for (;;) {
            uint8_t header[8];
            uint32_t got = 0;
            if (FAILED(f->readAt(at, header, sizeof header, &got))) return refuse("it cannot be read");
            if (got < sizeof header) break;
            FrameHeader h;
            if (!parseHeader(header, &h)) {
                if (at == 0) return refuse("it is no AC3 sound at 48 kHz");
                return refuse("its AC3 frames break off at byte " + std::to_string(at));
            }
            if (at + h.bytes > (uint64_t)size.QuadPart) break;
            // The first frame of the first file fixes the channel count for all files.
            if (!channels) channels = h.channels;
            if (h.channels != channels) return refuse("its channels change from those of the sound before it");
            facts->bitRate = std::max(facts->bitRate, h.kbps * 1000);
            ++f->frames;
            at += h.bytes;
        }
        if (!f->frames) return refuse("it holds no whole AC3 frame");
        facts->ticks += f->frames * kFrameTicks;
        frames->files.push_back(std::move(f));
    }
    facts->attributes.channels = channels;
    *out = std::move(frames);
    return S_OK;
}

}  // namespace dvdvideo
