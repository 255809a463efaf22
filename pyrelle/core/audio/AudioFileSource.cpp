/*
 * Serves one media file as a PCM stream of fixed, precomputed length. Init reads the file's
 * figures and fixes the target format, sizes and chunk buffer; Open checks the file again and
 * starts the decoder and the converter; reads and seeks work only between Open and Close.
 * SourceRead copies from the chunk, RefillChunk fills it through Decode, and Seek moves the stream
 * position, source position and converter together. The byte-stream face opens the source on
 * demand and then takes the same path.
 */
#include "AudioFileSource.h"

#include <new>
#include <numeric>
#include <string.h>

#include "AvBase.h"

namespace {

// One CD audio sector: 588 stereo frames of 16 bits, 4 bytes each.
const DWORD kSectorBytes = 2352;

}  // namespace

CAudioFileSource::CAudioFileSource()
    : m_dwSourcePos(0), m_dwStreamPos(0), m_dwStreamSize(0), m_dwReadOffset(0), m_dwChunkSize(0),
      m_dwSourcePerChunk(0), m_pChunk(nullptr), m_nRefs(0), m_bOpen(FALSE), m_bDecodeNeeded(FALSE), m_dwValueA(0),
      m_dwValueB(0), m_dwRate(0), m_dwTargetSamples(0), m_dwChannels(0), m_bBits(0), m_dwValueC(1),
      m_pConverter(nullptr) {
    memset(m_szPath, 0, sizeof(m_szPath));
    memset(&m_info, 0, sizeof(m_info));
    // The lock lives as long as the object: the engine's threads may call
    // Read or Seek before Open or after Close.
    InitializeCriticalSection(&m_lock);
}

CAudioFileSource::~CAudioFileSource() {
    uVideoFreeFileInfo(&m_info);
    vcAudioStreamClose(m_pConverter);
    delete[] m_pChunk;
    DeleteCriticalSection(&m_lock);
}

HRESULT STDMETHODCALLTYPE CAudioFileSource::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    // Each cast selects a different base subobject with its own vtable, so the returned addresses
    // differ; a plain cast of this would hand out the wrong table.
    if (IsEqualIID(riid, IID_IAudioSourceStream)) *ppv = static_cast<IAudioSourceStreamEx*>(this);
    else if (IsEqualIID(riid, IID_IAudioSourceClone)) *ppv = static_cast<IAudioSourceClone*>(this);
    else if (IsEqualIID(riid, IID_IAudioSourceFormat)) *ppv = static_cast<IAudioSourceFormat*>(this);
    else if (IsEqualIID(riid, IID_IAudioStream)) *ppv = static_cast<CAudioStreamFace*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

ULONG STDMETHODCALLTYPE CAudioFileSource::AddRef() { return (ULONG)InterlockedIncrement(&m_nRefs); }

ULONG STDMETHODCALLTYPE CAudioFileSource::Release() {
    const LONG n = InterlockedDecrement(&m_nRefs);
    // The count starts at 0, so a Release without an earlier AddRef also deletes the object. The
    // local n is returned because no member may be touched after the delete.
    if (n <= 0) {
        delete this;
        return 0;
    }
    return (ULONG)n;
}

void CAudioFileSource::SourceFormat(WAVEFORMATEX* format) const {
    wfxPrepare(format, m_info.wChannels, m_info.wBitsPerSample, (int)m_info.dwSampleRate);
}

void CAudioFileSource::TargetFormat(WAVEFORMATEX* format) const {
    wfxPrepare(format, (int)m_dwChannels, m_bBits, (int)m_dwRate);
}

HRESULT STDMETHODCALLTYPE CAudioFileSource::Init(const char* path, DWORD valueA, DWORD valueB, DWORD rate,
                                                 DWORD channels, DWORD bits, DWORD valueC) {
    // An open source refuses a new Init, since the decoder and converter in use depend on the
    // present values.
    if (m_bOpen || !path || !*path) return Fail(AUDIO_E_SOURCE_OPEN);
    lstrcpynA(m_szPath, path, MAX_PATH);
    memset(&m_info, 0, sizeof(m_info));
    m_info.cbSize = sizeof(m_info);
    lstrcpynA(m_info.szPath, m_szPath, MAX_PATH);
    if (uVideoGetFileInfo(&m_info) <= 0) return Fail(AUDIO_E_SOURCE_OPEN);
    // A file without a rate, or a target the converter cannot make, cannot
    // be prepared (and would divide by zero below).
    const bool targetOk = rate > 0 && channels > 0 && channels <= 8 &&
                          (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (m_info.dwSampleRate == 0 || m_info.wChannels == 0 || !targetOk) {
        uVideoFreeFileInfo(&m_info);
        return Fail(AUDIO_E_SOURCE_OPEN);
    }
    m_dwValueA = valueA;
    m_dwValueB = valueB;
    m_dwRate = rate;
    m_dwChannels = channels;
    m_bBits = (BYTE)bits;
    m_dwValueC = valueC;
    m_dwSourcePos = m_dwStreamPos = 0;
    const HRESULT hr = Prepare();
    // Open later compares the file with the numbers still standing in m_info, so the sample count,
    // rate, channels and bits must outlive this call.
    uVideoFreeFileInfo(&m_info);
    return hr;
}

// Converts the source length to the target rate: 441000 samples at 44100 Hz become 480000 frames
// at 48000 Hz. The derived class overrides this step to promise a longer stream.
HRESULT CAudioFileSource::Prepare() {
    // 64-bit throughout: samples x rate passes 32 bits after a few minutes.
    const ULONGLONG target = (ULONGLONG)m_info.dwSampleCount * m_dwRate / m_info.dwSampleRate;
    const ULONGLONG size = gfnSamplesToBytes(m_bBits, (int)m_dwChannels, target);
    // Sizes and positions are kept in 32 bits, so a longer stream is refused here rather than cut
    // by the casts below.
    if (target > 0xFFFFFFFFull || size > 0xFFFFFFFFull) return Fail(AUDIO_E_SOURCE_OPEN);
    m_dwTargetSamples = (DWORD)target;
    m_dwStreamSize = (DWORD)size;
    // Whole seconds of output that are also whole CD sectors.
    const DWORD second = m_dwRate * FrameBytes();
    // This is the least common multiple of a second and a sector. For 16-bit stereo at 44100 Hz a
    // second is 176400 bytes, exactly 75 sectors, so the chunk is one second. At 48000 Hz the
    // second is 192000 bytes, the common divisor 48 and the chunk 9408000 bytes, or 49 seconds.
    const ULONGLONG chunk = (ULONGLONG)second / std::gcd(second, kSectorBytes) * kSectorBytes;
    // Rates sharing few factors with the sector give huge chunks: 16-bit stereo at 44101 Hz would
    // need 103725552 bytes and is refused.
    if (chunk > 64u * 1024 * 1024) return Fail(AUDIO_E_SOURCE_OPEN);
    m_dwChunkSize = (DWORD)chunk;
    return AllocateChunk();
}

HRESULT CAudioFileSource::AllocateChunk() {
    // An offset at the chunk's end means that nothing is left in it, so the first read has to
    // refill.
    m_dwReadOffset = m_dwChunkSize;
    m_dwSourcePerChunk =
        (DWORD)gfnSourceSamplesFor(&m_info, m_dwRate, m_bBits, (int)m_dwChannels, m_dwChunkSize);
    // Init may run again before Open, so an earlier buffer is dropped first. If the new allocation
    // fails, the null pointer makes Open refuse.
    delete[] m_pChunk;
    m_pChunk = new (std::nothrow) BYTE[m_dwChunkSize];
    if (!m_pChunk) return E_OUTOFMEMORY;
    WAVEFORMATEX target;
    TargetFormat(&target);
    vcPCMFillSilence(m_pChunk, m_dwChunkSize, &target);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioFileSource::Open(int, int) {
    SourceLock lock(&m_lock);
    // The chunk buffer doubles as the sign that Init got as far as allocating it.
    if (m_bOpen || !m_pChunk) return Fail(AUDIO_E_SOURCE_OPEN);
    // The sizes were given out from Init's reading of the file: a file that
    // changed since would deliver other audio than they promise.
    const MEDIA_FILE_INFO prepared = m_info;
    memset(&m_info, 0, sizeof(m_info));
    m_info.cbSize = sizeof(m_info);
    lstrcpynA(m_info.szPath, m_szPath, MAX_PATH);
    const bool same = uVideoGetFileInfo(&m_info) > 0 && m_info.dwSampleCount == prepared.dwSampleCount &&
                      m_info.dwSampleRate == prepared.dwSampleRate && m_info.wChannels == prepared.wChannels &&
                      m_info.wBitsPerSample == prepared.wBitsPerSample;
    if (!same || m_info.dwSampleRate == 0 || uVideoReadAudioBegin(&m_info, 0) <= 0) {
        uVideoFreeFileInfo(&m_info);
        // The figures from Init go back into place, so another Open still compares against what
        // was promised and not against the changed file.
        m_info = prepared;
        return Fail(AUDIO_E_SOURCE_OPEN);
    }
    WAVEFORMATEX source, target;
    SourceFormat(&source);
    TargetFormat(&target);
    vcAudioStreamClose(m_pConverter);
    m_pConverter = vcAudioStreamOpen(&source, &target);
    if (!m_pConverter) {
        uVideoFreeFileInfo(&m_info);
        m_info = prepared;
        return Fail(AUDIO_E_SOURCE_OPEN);
    }
    // Seek refuses a closed source, so the flag must be set before the call below. Seek takes the
    // lock a second time, which a critical section allows to the thread that holds it.
    m_bOpen = TRUE;
    m_bDecodeNeeded = TRUE;
    Seek(0, 0, 0);
    return S_OK;
}

// A second Close does nothing. The path, sizes and chunk buffer stay, so the source can be opened
// again without another Init.
HRESULT STDMETHODCALLTYPE CAudioFileSource::Close(int, int) {
    SourceLock lock(&m_lock);
    if (m_bOpen) {
        uVideoReadAudioEnd(&m_info, 0);
        uVideoFreeFileInfo(&m_info);
        vcAudioStreamClose(m_pConverter);
        m_pConverter = nullptr;
        m_bOpen = FALSE;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioFileSource::GetSize(ULONGLONG* bytes) {
    if (!bytes) return E_POINTER;
    *bytes = m_dwStreamSize;
    return S_OK;
}

void CAudioFileSource::PlaceAt(ULONGLONG frame) {
    // The converter asks for the source frames from its own place on (the
    // filter reaches a little behind the frame); frames past the file's end
    // are silence.
    const ULONGLONG source = vcAudioStreamSeek(m_pConverter, frame);
    // Clamped, because a plain cast of a larger place would wrap round to an early part of the
    // file.
    m_dwSourcePos = (DWORD)(source > 0xFFFFFFFFull ? 0xFFFFFFFFull : source);
}

// Loops until exactly the requested number of target frames is written. The converter says how
// much input the remaining frames need, and the output room passed to it shrinks with each pass,
// so nothing lands beyond the request. The caller must have placed the converter first.
HRESULT CAudioFileSource::Decode(BYTE* out, DWORD frames) {
    WAVEFORMATEX source, target;
    SourceFormat(&source);
    TargetFormat(&target);
    DWORD made = 0;
    while (made < frames) {
        DWORD need = vcAudioStreamInputFor(m_pConverter, frames - made);
        // Decode at most a second at a time; the converter keeps the rest.
        if (need > m_info.dwSampleRate) need = m_info.dwSampleRate;
        void* data = nullptr;
        DWORD bytes = 0;
        if (need) {
            const int got = uVideoReadAudio(&m_info, m_dwSourcePos, need, &data, 0);
            if (got <= 0) return AUDIO_E_SOURCE_READ;
            bytes = (DWORD)got;
        }
        const int out1 = vcAudioConvert(&source, data, bytes, &target, out + (size_t)made * target.nBlockAlign,
                                        (frames - made) * target.nBlockAlign, m_pConverter);
        // No output is acceptable while input was still fed, as the converter may be holding it.
        // With neither input nor output the loop would never end, so that counts as a read error.
        if (out1 < 0 || (out1 == 0 && need == 0)) return AUDIO_E_SOURCE_READ;
        m_dwSourcePos += need;
        made += (DWORD)out1 / target.nBlockAlign;
    }
    return S_OK;
}

// Runs under the caller's lock. The chunk starts at m_dwStreamPos, wherever a seek left it, and
// not at a multiple of the chunk size.
HRESULT CAudioFileSource::RefillChunk() {
    WAVEFORMATEX target;
    TargetFormat(&target);
    vcPCMFillSilence(m_pChunk, m_dwChunkSize, &target);
    // Only what the stream still holds is decoded; the rest stays silent.
    const DWORD left = m_dwStreamSize - m_dwStreamPos;
    const DWORD bytes = left < m_dwChunkSize ? left : m_dwChunkSize;
    // Rounds up to whole frames: 10 bytes of 4-byte frames decode as 3. The result still fits,
    // because the chunk is itself a whole number of frames.
    const HRESULT hr = Decode(m_pChunk, (bytes + FrameBytes() - 1) / FrameBytes());
    // Leaving before the two fields change keeps the chunk marked as used up, so half-decoded data
    // is not served.
    if (FAILED(hr)) return hr;
    m_bDecodeNeeded = FALSE;
    m_dwReadOffset = 0;
    return S_OK;
}

HRESULT CAudioFileSource::SourceRead(void* buffer, DWORD length, DWORD* count) {
    SourceLock lock(&m_lock);
    if (count) *count = 0;
    if (!m_bOpen) return Fail(AUDIO_E_SOURCE_READ);
    if (!buffer && length) return E_POINTER;
    BYTE* out = (BYTE*)buffer;
    DWORD delivered = 0;
    // Chunk by chunk: a read may be longer than one chunk, and the first
    // read after Open or a rewind starts with a fresh chunk.
    while (length > 0 && m_dwStreamPos < m_dwStreamSize) {
        if (m_bDecodeNeeded || m_dwReadOffset >= m_dwChunkSize) {
            const HRESULT hr = RefillChunk();
            if (FAILED(hr)) {
                // Bytes copied before the failure are reported, and the stream position has
                // already moved past them.
                if (count) *count = delivered;
                return Fail(hr);
            }
        }
        // The smallest of three amounts wins: what the chunk holds, what the caller wants and what
        // the stream has left. With 400 bytes left in the chunk and 1000 wanted, 400 are copied
        // now and 600 after a refill.
        DWORD n = m_dwChunkSize - m_dwReadOffset;
        if (n > length) n = length;
        if (n > m_dwStreamSize - m_dwStreamPos) n = m_dwStreamSize - m_dwStreamPos;
        memcpy(out + delivered, m_pChunk + m_dwReadOffset, n);
        m_dwReadOffset += n;
        m_dwStreamPos += n;
        delivered += n;
        length -= n;
    }
    // At the end of the stream the result is S_OK with a count of 0.
    if (count) *count = delivered;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioFileSource::Seek(int origin, DWORD low, DWORD high) {
    SourceLock lock(&m_lock);
    if (!m_bOpen) return Fail(AUDIO_E_SOURCE_READ);
    // A 64-bit offset from the start, the current place or the end.
    const LONGLONG offset = (LONGLONG)((ULONGLONG)high << 32 | low);
    LONGLONG base;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = m_dwStreamPos; break;
    case 2: base = m_dwStreamSize; break;
    default: return E_INVALIDARG;
    }
    const LONGLONG to = base + offset;
    if (to < 0 || to > (LONGLONG)m_dwStreamSize) return E_INVALIDARG;
    // Whole sample frames only.
    const DWORD frame = (DWORD)(to / FrameBytes());
    m_dwStreamPos = frame * FrameBytes();
    PlaceAt(frame);
    // The buffered chunk belongs to the old place and must not be served after the move.
    m_dwReadOffset = m_dwChunkSize;
    m_bDecodeNeeded = TRUE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioFileSource::SeekEx(int, BOOL, DWORD, DWORD) { return E_NOTIMPL; }

CAudioFileSource* CAudioFileSource::NewSame() const { return new (std::nothrow) CAudioFileSource; }

// The copy is prepared from the same path and target values but is not open, and it does not take
// over the position. NewSame is virtual, so a derived source clones as its own class. The copy's
// reference count is still 0 when it is handed out.
HRESULT STDMETHODCALLTYPE CAudioFileSource::Clone(IAudioSourceStream** copy) {
    if (!copy) return E_POINTER;
    *copy = nullptr;
    CAudioFileSource* source = NewSame();
    if (!source) return E_OUTOFMEMORY;
    const HRESULT hr = source->Init(m_szPath, m_dwValueA, m_dwValueB, m_dwRate, m_dwChannels, m_bBits, m_dwValueC);
    if (FAILED(hr)) {
        delete source;
        return hr;
    }
    *copy = source->SourceFace();
    return S_OK;
}

HRESULT CAudioFileSource::StreamSeek(DWORD low, DWORD high) {
    if (!m_bOpen) {
        const HRESULT hr = Open(0, 0);
        if (FAILED(hr)) return hr;
    }
    return Seek(0, low, high);
}

// Opens a closed source at its start, so reading after Close begins again from the first byte.
// SourceRead is virtual and brings in the derived class's way of reading.
HRESULT CAudioFileSource::StreamRead(void* buffer, DWORD length, DWORD* count) {
    if (!m_bOpen) {
        const HRESULT hr = Open(0, 0);
        if (FAILED(hr)) {
            if (count) *count = 0;
            return hr;
        }
    }
    return SourceRead(buffer, length, count);
}
