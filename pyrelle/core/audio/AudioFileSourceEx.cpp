/*
 * Extends the file source with trailing silence, so that the announced length is a little longer
 * than the decoded audio. Prepare computes both lengths; SourceRead first decodes straight into
 * the caller's buffer and then hands out silence. Two positions run side by side: m_dwStreamPos
 * stops at the end of the audio, while m_dwDelivered goes on through the silence. SeekEx sets
 * both, and Seek is translated into it.
 */
#include "AudioFileSourceEx.h"

#include <new>
#include <string.h>

namespace {

const DWORD kSilenceChunk = 192000;

}  // namespace

CAudioFileSourceEx::CAudioFileSourceEx() : m_dwPaddedSize(0), m_dwDelivered(0) {}

CAudioFileSource* CAudioFileSourceEx::NewSame() const { return new (std::nothrow) CAudioFileSourceEx; }

HRESULT CAudioFileSourceEx::Prepare() {
    const double exact = (double)m_info.dwSampleCount * m_dwRate / m_info.dwSampleRate;
    const ULONGLONG size = gfnSamplesToBytes(m_bBits, (int)m_dwChannels, (ULONGLONG)exact);
    const double exactSeconds = (double)m_info.dwSampleCount / m_info.dwSampleRate;
    const double wholeSeconds = gfnGetMediaDurationSeconds(&m_info);
    // Adds the difference between the helper's duration and the exact one, then 0.09 percent. For
    // 441000 samples at 44100 Hz in and out and a helper answer of 10 seconds, 441000 frames
    // become 441396.
    const double padded = (exact + m_dwRate * (wholeSeconds - exactSeconds)) * 1.0009;
    const ULONGLONG paddedSize = gfnSamplesToBytes(m_bBits, (int)m_dwChannels, (ULONGLONG)padded);
    if (paddedSize > 0xFFFFFFFFull) return Fail(AUDIO_E_SOURCE_OPEN);
    m_dwStreamSize = (DWORD)size;
    // The sample count reported to the engine is the padded one, in step with GetSize.
    m_dwTargetSamples = (DWORD)padded;
    m_dwPaddedSize = (DWORD)paddedSize;
    m_dwDelivered = 0;
    m_dwChunkSize = kSilenceChunk;
    // SourceRead here bypasses the chunk, but Open refuses a source without one.
    return AllocateChunk();
}

HRESULT STDMETHODCALLTYPE CAudioFileSourceEx::GetSize(ULONGLONG* bytes) {
    if (!bytes) return E_POINTER;
    *bytes = m_dwPaddedSize;
    return S_OK;
}

HRESULT CAudioFileSourceEx::SourceRead(void* buffer, DWORD length, DWORD* count) {
    SourceLock lock(&m_lock);
    if (count) *count = 0;
    if (!m_bOpen) return Fail(AUDIO_E_SOURCE_READ);
    if (!buffer && length) return E_POINTER;
    DWORD n = m_dwStreamPos < m_dwStreamSize ? m_dwStreamSize - m_dwStreamPos : 0;
    // Without this test a request shorter than a frame would round to 0 below and fall through to
    // the silence while audio is still due.
    if (n > 0 && length < FrameBytes()) return E_INVALIDARG;  // whole frames only
    // One call returns audio or silence, not both. With 4 audio bytes left, a request for 100
    // returns 4, and the silence begins with the next call.
    if (n > length) n = length;
    n -= n % FrameBytes();
    if (n > 0) {
        // The decoded part, straight into the caller's buffer.
        const HRESULT hr = Decode((BYTE*)buffer, n / FrameBytes());
        if (FAILED(hr)) return Fail(hr);
        m_dwStreamPos += n;
        m_dwDelivered += n;
        if (count) *count = n;
        return S_OK;
    }
    // Then silence up to the padded size; nothing beyond it, however the
    // stream was placed, so that a reader always meets the end.
    DWORD silent = m_dwDelivered < m_dwPaddedSize ? m_dwPaddedSize - m_dwDelivered : 0;
    if (silent > length) silent = length;
    WAVEFORMATEX target;
    TargetFormat(&target);
    vcPCMFillSilence(buffer, silent, &target);
    m_dwDelivered += silent;
    if (count) *count = silent;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioFileSourceEx::Seek(int origin, DWORD low, DWORD high) {
    const LONGLONG offset = (LONGLONG)((ULONGLONG)high << 32 | low);
    // SeekEx takes a distance and a direction: an offset of -8 becomes 8 with forward FALSE.
    const ULONGLONG magnitude = offset < 0 ? (ULONGLONG)-offset : (ULONGLONG)offset;
    return SeekEx(origin, offset >= 0, (DWORD)magnitude, (DWORD)(magnitude >> 32));
}

HRESULT STDMETHODCALLTYPE CAudioFileSourceEx::SeekEx(int origin, BOOL forward, DWORD low, DWORD high) {
    SourceLock lock(&m_lock);
    if (!m_bOpen) return Fail(AUDIO_E_SOURCE_READ);
    const LONGLONG magnitude = (LONGLONG)((ULONGLONG)high << 32 | low);
    if (magnitude < 0) return E_INVALIDARG;
    const LONGLONG offset = forward ? magnitude : -magnitude;
    LONGLONG to;
    switch (origin) {
    case 0: to = offset; break;
    // Relative seeks start from m_dwDelivered and end-based ones from the padded size, so both
    // count the silence as part of the stream.
    case 1: to = (LONGLONG)m_dwDelivered + offset; break;
    case 2: to = (LONGLONG)m_dwPaddedSize + offset; break;
    default: return E_INVALIDARG;
    }
    // A place beyond the padded end is accepted as long as it fits 32 bits; reads there deliver 0
    // bytes.
    if (to < 0 || to > 0xFFFFFFFFll) return E_INVALIDARG;
    to -= to % FrameBytes();
    m_dwDelivered = (DWORD)to;
    // With 1000 bytes of audio, 1100 padded and 4-byte frames, a seek to 1050 rounds to 1048. The
    // audio position stops at 1000, and 52 bytes of silence remain to be read.
    m_dwStreamPos = m_dwDelivered < m_dwStreamSize ? m_dwDelivered : m_dwStreamSize;
    m_dwStreamPos -= m_dwStreamPos % FrameBytes();
    PlaceAt(m_dwStreamPos / FrameBytes());
    return S_OK;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The members sit in their documented order behind the four faces; the
// padded source's 800 bytes grow by the converter's place.
struct AudioFileSourceLayout {
    // Four 4-byte vtable pointers make 16, and the 260 bytes of path make 276, so these checks fit
    // a 32-bit build. Adding, moving or resizing a member ahead of a checked one stops the
    // compile.
    static_assert(offsetof(CAudioFileSource, m_szPath) == 16, "path after the four faces");
    static_assert(offsetof(CAudioFileSource, m_info) == 276, "file information");
    static_assert(offsetof(CAudioFileSource, m_dwSourcePos) == 700, "positions");
    static_assert(offsetof(CAudioFileSource, m_pChunk) == 724, "chunk buffer");
    static_assert(offsetof(CAudioFileSource, m_lock) == 728, "lock");
    static_assert(offsetof(CAudioFileSource, m_nRefs) == 752, "reference count");
    static_assert(offsetof(CAudioFileSource, m_bBits) == 784, "target bits");
    static_assert(offsetof(CAudioFileSource, m_dwValueC) == 788, "value C");
    static_assert(offsetof(CAudioFileSourceEx, m_dwPaddedSize) == 796, "padded size");
    static_assert(offsetof(CAudioFileSourceEx, m_dwDelivered) == 800, "delivered count");
    static_assert(sizeof(CAudioFileSourceEx) == 800 + sizeof(VC_AUDIO_STREAM*), "800 bytes and the converter");
};
#pragma GCC diagnostic pop
