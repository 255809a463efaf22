/*
 * Joins the PCM of several audio sources behind one generated WAV header and serves the result as
 * a single seekable byte stream. SetFormat has to run before AddFile, because it allocates the
 * header copy that AddFile insists on and stores the values passed to the sources. AddFile opens a
 * source, records its size and enlarges the sizes in the header. Read hands out the header, then
 * goes through the sources in order by way of a block buffer. The total position, the current
 * source with its position and the buffer state describe one place together, so Read, Restart and
 * Seek must keep them in step.
 */
#include "WavComposerStream.h"

#include <new>
#include <string.h>

static_assert(sizeof(CWavComposerStream) == 193320, "the composer takes 193320 bytes");

namespace {

// The header fields are stored in the machine's own byte order, which on Windows is the
// little-endian order RIFF requires. Going through memcpy avoids alignment demands on the header
// array.
void put32(BYTE* p, DWORD v) { memcpy(p, &v, 4); }
void put16(BYTE* p, WORD v) { memcpy(p, &v, 2); }
DWORD get32(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

}  // namespace

// The reference count starts at 0, so a new composer belongs to nobody until the first AddRef, and
// a Release before that deletes it.
CWavComposerStream::CWavComposerStream()
    : m_dwValueA(0), m_dwValueB(0), m_dwRate(0), m_dwChannels(0), m_dwBits(0), m_dwValueC(1), m_nRefs(0),
      m_qwTotal(0), m_qwPosition(0), m_qwInSource(0), m_nSources(0), m_nCurrent(0), m_pHeaderCopy(nullptr),
      m_bHeaderBuilt(FALSE), m_dwBufferOffset(0), m_dwBufferFill(kBlockBytes), m_bBufferValid(FALSE) {
    memset(m_pSources, 0, sizeof(m_pSources));
    memset(m_qwSizes, 0, sizeof(m_qwSizes));
    memset(m_header, 0, sizeof(m_header));
    memset(m_readBuffer, 0, sizeof(m_readBuffer));
}

// The composer owns its sources: AddFile leaves them open, and they are closed and deleted here.
CWavComposerStream::~CWavComposerStream() {
    for (int i = 0; i < m_nSources; ++i) {
        m_pSources[i]->StreamFace()->Close();
        m_pSources[i]->Close(0, 0);
        delete m_pSources[i];
    }
    delete[] m_pHeaderCopy;
}

HRESULT STDMETHODCALLTYPE CWavComposerStream::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (!IsEqualIID(riid, IID_IAudioStream)) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    *ppv = static_cast<IAudioStream*>(this);
    return S_OK;
}

ULONG STDMETHODCALLTYPE CWavComposerStream::AddRef() { return (ULONG)InterlockedIncrement(&m_nRefs); }

ULONG STDMETHODCALLTYPE CWavComposerStream::Release() {
    // The result is kept in a local because the object's members are gone after `delete this`.
    const LONG n = InterlockedDecrement(&m_nRefs);
    if (n <= 0) {
        delete this;
        return 0;
    }
    return (ULONG)n;
}

HRESULT STDMETHODCALLTYPE CWavComposerStream::SetFormat(DWORD valueA, DWORD valueB, DWORD rate, DWORD channels,
                                                        DWORD bits, DWORD valueC) {
    m_dwValueA = valueA;
    m_dwValueB = valueB;
    m_dwRate = rate;
    m_dwChannels = channels;
    m_dwBits = bits;
    m_dwValueC = valueC;
    memset(m_pSources, 0, sizeof(m_pSources));
    memset(m_qwSizes, 0, sizeof(m_qwSizes));
    delete[] m_pHeaderCopy;
    m_pHeaderCopy = new (std::nothrow) BYTE[kHeaderBytes];
    return m_pHeaderCopy ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE CWavComposerStream::GetSize(ULONGLONG* bytes) {
    if (bytes) *bytes = m_qwTotal;
    return S_OK;
}

// Called once per added file with that file's size alone. The first call writes the whole header,
// later ones just add to its two size fields. Files of 1000 and 500 bytes give a data size of
// 1000, then 1500, and a RIFF size of 1036, then 1536.
void CWavComposerStream::BuildHeader(ULONGLONG size) {
    if (!m_bHeaderBuilt) {
        const WORD align = (WORD)(m_dwChannels * m_dwBits / 8);
        memcpy(m_header, "RIFF", 4);
        // The RIFF size leaves out its own 8-byte chunk start, so it counts 44 - 8 = 36 header
        // bytes plus the data.
        put32(m_header + 4, (DWORD)size + 36);
        memcpy(m_header + 8, "WAVEfmt ", 8);
        put32(m_header + 16, 16);
        put16(m_header + 20, 1);
        put16(m_header + 22, (WORD)m_dwChannels);
        put32(m_header + 24, m_dwRate);
        put32(m_header + 28, m_dwRate * align);
        put16(m_header + 32, align);
        put16(m_header + 34, (WORD)m_dwBits);
        memcpy(m_header + 36, "data", 4);
        put32(m_header + 40, (DWORD)size);
        m_bHeaderBuilt = TRUE;
    } else {
        put32(m_header + 4, get32(m_header + 4) + (DWORD)size);
        put32(m_header + 40, get32(m_header + 40) + (DWORD)size);
    }
    // The bytes Read delivers, copied in memory: nothing outside the
    // process can change them on the way.
    memcpy(m_pHeaderCopy, m_header, kHeaderBytes);
}

// The source stays local until Init, GetSize, the size limit and Open have passed, so a failure
// needs no more than deleting it. The totals and the header change after that.
HRESULT CWavComposerStream::AddFile(const char* path) {
    if (!m_pHeaderCopy) return E_OUTOFMEMORY;
    if (m_nSources >= kMaxFiles) return E_FAIL;
    CAudioFileSourceEx* source = new (std::nothrow) CAudioFileSourceEx;
    if (!source) return E_OUTOFMEMORY;
    IAudioSourceStreamFull* face = source;
    ULONGLONG size = 0;
    HRESULT hr = face->Init(path, m_dwValueA, m_dwValueB, m_dwRate, m_dwChannels, m_dwBits, m_dwValueC);
    if (SUCCEEDED(hr)) hr = face->GetSize(&size);
    // The header's sizes are 32 bits: a stream that outgrows them cannot be
    // a WAV file.
    if (SUCCEEDED(hr) && m_qwTotal + size + 36 > 0xFFFFFFFFull) hr = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    if (SUCCEEDED(hr)) hr = face->Open(0, 0);
    if (FAILED(hr)) {
        delete source;
        return hr;
    }
    m_qwTotal += size;
    m_pSources[m_nSources] = source;
    m_qwSizes[m_nSources] = size;
    ++m_nSources;
    BuildHeader(size);
    memset(m_readBuffer, 0, sizeof(m_readBuffer));
    return hr;
}

// Reaching the end is no error: the call returns S_OK with a smaller count, or 0. When a source
// fails, `count` still tells how many bytes were put into the buffer before it.
HRESULT STDMETHODCALLTYPE CWavComposerStream::Read(void* buffer, DWORD length, DWORD* count) {
    if (count) *count = 0;
    if (!buffer) return AUDIO_E_SOURCE_READ;
    BYTE* out = (BYTE*)buffer;
    DWORD delivered = 0;
    if (m_qwPosition < kHeaderBytes) {
        DWORD n = (DWORD)(kHeaderBytes - m_qwPosition);
        if (n > length) n = length;
        memcpy(out, (m_pHeaderCopy ? m_pHeaderCopy : m_header) + m_qwPosition, n);
        m_qwPosition += n;
        delivered += n;
        length -= n;
    }
    // After the last file the stream is over until it is placed again.
    while (length > 0 && m_nSources > 0 && m_qwPosition < kHeaderBytes + m_qwTotal) {
        // The recorded size decides where a file ends. The next source is rewound before its first
        // byte is used, and `continue` tests again, so a file of size 0 is passed over.
        if (m_qwInSource >= m_qwSizes[m_nCurrent]) {
            if (m_nCurrent + 1 >= m_nSources) break;
            ++m_nCurrent;
            const HRESULT hr = m_pSources[m_nCurrent]->StreamFace()->Seek(0, 0);
            if (FAILED(hr)) {
                if (count) *count = delivered;
                return hr;
            }
            m_qwInSource = 0;
            m_bBufferValid = FALSE;
            continue;
        }
        if (!m_bBufferValid || m_dwBufferOffset >= m_dwBufferFill) {
            DWORD got = 0;
            HRESULT hr = m_pSources[m_nCurrent]->SourceFace()->Read(m_readBuffer, kBlockBytes, &got);
            // A source that gives nothing before its end would hold the
            // reader here for ever.
            if (SUCCEEDED(hr) && got == 0) hr = AUDIO_E_SOURCE_READ;
            if (FAILED(hr)) {
                m_bBufferValid = FALSE;
                if (count) *count = delivered;
                return hr;
            }
            // A source may give less than a full block, so the fill is what it really delivered
            // and not kBlockBytes.
            m_dwBufferFill = got;
            m_dwBufferOffset = 0;
            m_bBufferValid = TRUE;
        }
        // One turn copies the smallest of what the caller still wants, what the file has left and
        // what the buffer holds. With a 300000-byte file and full blocks, a large read copies
        // 192000 bytes, then 108000, even if the second block holds more.
        ULONGLONG e = length;
        if (e > m_qwSizes[m_nCurrent] - m_qwInSource) e = m_qwSizes[m_nCurrent] - m_qwInSource;
        if (e > m_dwBufferFill - m_dwBufferOffset) e = m_dwBufferFill - m_dwBufferOffset;
        memcpy(out + delivered, m_readBuffer + m_dwBufferOffset, (size_t)e);
        m_dwBufferOffset += (DWORD)e;
        m_qwPosition += e;
        m_qwInSource += e;
        delivered += (DWORD)e;
        length -= (DWORD)e;
    }
    if (count) *count = delivered;
    return S_OK;
}

// Used for offsets within the header or directly behind it. The buffer is dropped and the sources
// are rewound, so reading goes on from the first file's first byte once the header is out.
HRESULT CWavComposerStream::Restart(ULONGLONG offset) {
    m_qwPosition = offset;
    m_nCurrent = 0;
    m_qwInSource = 0;
    m_dwBufferOffset = 0;
    m_bBufferValid = FALSE;
    for (int i = 0; i < m_nSources; ++i) {
        const HRESULT hr = m_pSources[i]->StreamFace()->Seek(0, 0);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CWavComposerStream::Seek(DWORD low, DWORD high) {
    const ULONGLONG offset = (ULONGLONG)high << 32 | low;
    if (offset <= kHeaderBytes) return Restart(offset);
    // The offset just behind the last byte is allowed; Read then delivers nothing. Without files
    // the total is 0, so a larger offset stops here and the empty source table is not touched.
    if (offset > kHeaderBytes + m_qwTotal) return E_INVALIDARG;
    // Inside the files: the one that holds the byte, placed there.
    ULONGLONG inside = offset - kHeaderBytes;
    // With files of 1000 and 500 bytes, offset 1144 is PCM byte 1100, which becomes byte 100 of
    // the second file. The search stops at the last file, so the end offset 1544 stays there as
    // byte 500.
    int i = 0;
    while (i + 1 < m_nSources && inside >= m_qwSizes[i]) inside -= m_qwSizes[i++];
    const HRESULT hr = m_pSources[i]->StreamFace()->Seek((DWORD)inside, (DWORD)(inside >> 32));
    if (FAILED(hr)) return hr;
    // The position changes after the source has accepted the seek, so a failure leaves the
    // composer's own counters alone. Later files need no seek here because Read rewinds them when
    // it gets to them.
    m_qwPosition = offset;
    m_nCurrent = (BYTE)i;
    m_qwInSource = inside;
    m_dwBufferOffset = 0;
    m_bBufferValid = FALSE;
    return S_OK;
}
