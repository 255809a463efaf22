/*
 * Reads AIFF and uncompressed AIFC files and rewrites their samples as a 16-bit PCM WAV file.
 * parseAiff walks the chunks and fills an AiffFile with the format, the frame count and the offset
 * of the samples. convertAiffTo uses those values without checking them again, so a successful
 * parse has to come first. Both go through the File wrapper, whose reads and writes count as
 * failed unless the full byte count is moved.
 */
#include "AiffFile.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace q32video {

namespace {

DWORD be32(const BYTE* p) { return (DWORD)p[0] << 24 | (DWORD)p[1] << 16 | (DWORD)p[2] << 8 | p[3]; }
DWORD be16(const BYTE* p) { return (DWORD)p[0] << 8 | p[1]; }

// The 80-bit extended float of the sample rate.
DWORD extendedRate(const BYTE* p) {
    // The sign bit is masked off; 16383 is the exponent's bias, and the further 63 lets the 64-bit
    // mantissa be taken as an integer. For 44100 Hz the exponent field is 16398, giving -48, and
    // the mantissa is 44100 * 2^48, so the result is 44100.
    const int exponent = (int)(be16(p) & 0x7fff) - 16383 - 63;
    const double mantissa = (double)be32(p + 2) * 4294967296.0 + be32(p + 6);
    const double rate = ldexp(mantissa, exponent);
    // A rate out of range becomes 0, which parseAiff then turns down as below 1000.
    return rate > 0 && rate < 1e6 ? (DWORD)(rate + 0.5) : 0;
}

class File {
public:
    explicit File(const std::string& path, bool write = false) {
        m_h = write ? CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)
                    : CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    ~File() { close(); }
    bool ok() const { return m_h != INVALID_HANDLE_VALUE; }
    bool read(void* p, DWORD n) {
        DWORD got = 0;
        return ReadFile(m_h, p, n, &got, nullptr) && got == n;
    }
    bool write(const void* p, DWORD n) {
        DWORD put = 0;
        return WriteFile(m_h, p, n, &put, nullptr) && put == n;
    }
    bool seek(DWORD at) { return SetFilePointer(m_h, (LONG)at, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER; }
    DWORD size() const { return GetFileSize(m_h, nullptr); }
    void close() {
        if (m_h != INVALID_HANDLE_VALUE) CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

}  // namespace

// The walk ends once both chunks are found, in either order. littleEndian is only ever set to true
// here, so the caller has to pass it in as false.
bool parseAiff(const std::string& path, AiffFile* aiff) {
    File f(path);
    BYTE head[12];
    if (!f.ok() || !f.read(head, 12) || memcmp(head, "FORM", 4)) return false;
    const bool aifc = !memcmp(head + 8, "AIFC", 4);
    if (!aifc && memcmp(head + 8, "AIFF", 4)) return false;
    const DWORD size = f.size();
    DWORD at = 12;
    bool common = false, sound = false;
    while (at + 8 <= size && !(common && sound)) {
        BYTE chunk[8];
        if (!f.seek(at) || !f.read(chunk, 8)) return false;
        const DWORD len = be32(chunk + 4);
        if (!memcmp(chunk, "COMM", 4)) {
            BYTE c[22] = {};
            if (len < 18 || !f.read(c, len < 22 ? 18 : 22)) return false;
            aiff->channels = be16(c);
            aiff->frames = be32(c + 2);
            aiff->bits = be16(c + 6);
            aiff->rate = extendedRate(c + 8);
            if (aifc) {
                if (len < 22) return false;
                if (!memcmp(c + 18, "sowt", 4)) aiff->littleEndian = true;
                else if (memcmp(c + 18, "NONE", 4) && memcmp(c + 18, "twos", 4)) return false;
            }
            common = true;
        } else if (!memcmp(chunk, "SSND", 4)) {
            BYTE s[8];
            if (len < 8 || !f.read(s, 8)) return false;
            // The samples follow the 8-byte chunk header, two 4-byte fields and the offset held in
            // the first of them: a chunk at 38 with offset 0 has its samples at 54.
            aiff->dataOffset = at + 16 + be32(s);
            sound = true;
        }
        // Chunks are padded to an even length, so a length of 5 moves on by 14.
        at += 8 + len + (len & 1);
    }
    if (!common || !sound || aiff->channels < 1 || aiff->channels > 8 || aiff->bits < 1 || aiff->bits > 32 ||
        aiff->rate < 1000)
        return false;
    // A file cut short keeps the frames it holds.
    const DWORD bytesPerFrame = aiff->channels * ((aiff->bits + 7) / 8);
    // A file of 1054 bytes with samples at 54 and 4 bytes per frame holds 250 frames.
    const DWORD held = aiff->dataOffset < size ? (size - aiff->dataOffset) / bytesPerFrame : 0;
    if (held < aiff->frames) aiff->frames = held;
    return true;
}

bool convertAiffTo(const std::string& path, const AiffFile& a, const std::string& target,
                   bool (*progress)(void* context, DWORD total, DWORD done), void* context) {
    File in(path);
    bool ok = in.ok() && in.seek(a.dataOffset);
    File out(target, true);
    ok = ok && out.ok();
    const DWORD width = (a.bits + 7) / 8, frameIn = a.channels * width, frameOut = a.channels * 2;
    const DWORD data = a.frames * frameOut;
    BYTE h[44] = {'R', 'I', 'F', 'F'};
    auto le = [&](int at, DWORD v, int n) {
        for (int i = 0; i < n; ++i) h[at + i] = (BYTE)(v >> (8 * i));
    };
    le(4, 36 + data, 4);
    memcpy(h + 8, "WAVEfmt ", 8);
    le(16, 16, 4);
    le(20, 1, 2);
    le(22, a.channels, 2);
    le(24, a.rate, 4);
    le(28, a.rate * frameOut, 4);
    le(32, frameOut, 2);
    le(34, 16, 2);
    memcpy(h + 36, "data", 4);
    le(40, data, 4);
    ok = ok && out.write(h, 44);
    std::vector<BYTE> src, dst;
    for (DWORD done = 0; ok && done < a.frames;) {
        const DWORD n = a.frames - done < 16384 ? a.frames - done : 16384;
        src.resize((size_t)n * frameIn);
        dst.resize((size_t)n * frameOut);
        ok = in.read(src.data(), (DWORD)src.size());
        for (DWORD i = 0; ok && i < n * a.channels; ++i) {
            const BYTE* p = src.data() + (size_t)i * width;
            // The sample's two most significant bytes (8-bit samples widened).
            int v;
            // Lower bytes are cut off, not rounded: a 24-bit sample keeps p[2] and p[1] when
            // little-endian, p[0] and p[1] when big-endian.
            if (width == 1) v = (int)(signed char)p[0] * 256;
            else if (a.littleEndian) v = (int)(short)(p[width - 1] << 8 | p[width - 2]);
            else v = (int)(short)(p[0] << 8 | p[1]);
            dst[2 * i] = (BYTE)v;
            dst[2 * i + 1] = (BYTE)(v >> 8);
        }
        ok = ok && out.write(dst.data(), (DWORD)dst.size());
        done += n;
        if (ok && progress && !progress(context, a.frames, done)) ok = false;
    }
    // The target is opened without sharing, so it has to be closed before DeleteFileA can remove
    // it after a failure or when progress returns false.
    out.close();
    if (!ok) DeleteFileA(target.c_str());
    return ok;
}

}  // namespace q32video
