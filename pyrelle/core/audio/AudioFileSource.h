#pragma once
// A track's audio for the recording engine: any file the video library
// reads, decoded and converted to the PCM format the engine asked for.  Four
// faces, whose interface ids the engine knows: the source stream, its clone
// maker, its format and a plain byte stream.

#include <windows.h>

#include "AudioSourceHelpers.h"
#include "Q32VIDEO.h"
#include "VidConv32.h"
#include "engine/AudioSourceInterfaces.h"

// Face 1's and face 4's Read under names of their own: the two share a
// signature, and face 4's opens the source first.
struct CAudioSourceFace : public IAudioSourceStreamEx {
    HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) override {
        return SourceRead(buffer, length, count);
    }
    virtual HRESULT SourceRead(void* buffer, DWORD length, DWORD* count) = 0;
};

struct CAudioStreamFace : public IAudioStream {
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override { return StreamGetSize(bytes); }
    HRESULT STDMETHODCALLTYPE Seek(DWORD low, DWORD high) override { return StreamSeek(low, high); }
    HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) override {
        return StreamRead(buffer, length, count);
    }
    HRESULT STDMETHODCALLTYPE Open() override { return StreamOpen(); }
    HRESULT STDMETHODCALLTYPE Close() override { return StreamClose(); }

    virtual HRESULT StreamGetSize(ULONGLONG* bytes) = 0;
    virtual HRESULT StreamSeek(DWORD low, DWORD high) = 0;
    virtual HRESULT StreamRead(void* buffer, DWORD length, DWORD* count) = 0;
    virtual HRESULT StreamOpen() = 0;
    virtual HRESULT StreamClose() = 0;
};

class CAudioFileSource : public CAudioSourceFace,
                         public IAudioSourceClone,
                         public IAudioSourceFormat,
                         public CAudioStreamFace {
public:
    CAudioFileSource();

    // IUnknown, for every face.  The count starts at 0: the engine's
    // references alone keep the object; QueryInterface adds none.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Face 1.
    HRESULT STDMETHODCALLTYPE Open(int reserved1, int reserved2) override;
    HRESULT STDMETHODCALLTYPE Close(int reserved1, int reserved2) override;
    HRESULT SourceRead(void* buffer, DWORD length, DWORD* count) override;
    HRESULT STDMETHODCALLTYPE Seek(int origin, DWORD low, DWORD high) override;
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override;
    DWORD STDMETHODCALLTYPE GetSectorSize() override { return 2352; }
    DWORD STDMETHODCALLTYPE Slot9() override { return 8; }
    DWORD STDMETHODCALLTYPE Slot10() override { return 0; }
    DWORD STDMETHODCALLTYPE Slot11() override { return 0; }
    HRESULT STDMETHODCALLTYPE Init(const char* path, DWORD valueA, DWORD valueB, DWORD rate, DWORD channels,
                                   DWORD bits, DWORD valueC) override;
    HRESULT STDMETHODCALLTYPE SeekEx(int origin, BOOL forward, DWORD low, DWORD high) override;

    // Face 2.
    HRESULT STDMETHODCALLTYPE Clone(IAudioSourceStream** copy) override;

    // Face 3.
    DWORD STDMETHODCALLTYPE GetValueA() override { return m_dwValueA; }
    DWORD STDMETHODCALLTYPE GetValueB() override { return m_dwValueB; }
    DWORD STDMETHODCALLTYPE GetRate() override { return m_dwRate; }
    DWORD STDMETHODCALLTYPE GetSampleCount() override { return m_dwTargetSamples; }
    DWORD STDMETHODCALLTYPE GetChannels() override { return m_dwChannels; }
    BYTE STDMETHODCALLTYPE GetBits() override { return m_bBits; }

    virtual ~CAudioFileSource();

    IAudioSourceStream* SourceFace() { return static_cast<IAudioSourceStreamEx*>(this); }
    IAudioStream* StreamFace() { return static_cast<CAudioStreamFace*>(this); }

protected:
    // Face 4: Read and Seek open the source first.
    HRESULT StreamGetSize(ULONGLONG* bytes) override { return GetSize(bytes); }
    HRESULT StreamSeek(DWORD low, DWORD high) override;
    HRESULT StreamRead(void* buffer, DWORD length, DWORD* count) override;
    HRESULT StreamOpen() override { return Open(0, 0); }
    HRESULT StreamClose() override { return Close(0, 0); }

    // Holds the object's lock for a scope.
    class SourceLock {
    public:
        explicit SourceLock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(m_cs); }
        ~SourceLock() { LeaveCriticalSection(m_cs); }
        SourceLock(const SourceLock&) = delete;
        SourceLock& operator=(const SourceLock&) = delete;

    private:
        CRITICAL_SECTION* m_cs;
    };

    // A new, not initialised source of the same class.
    virtual CAudioFileSource* NewSame() const;
    // Init's steps after the file information and the target values: the
    // sizes and the chunk buffer.
    virtual HRESULT Prepare();
    // The chunk buffer of m_dwChunkSize bytes, silent, nothing in it read.
    HRESULT AllocateChunk();
    // Decodes and converts `frames` target frames at the current place.
    HRESULT Decode(BYTE* out, DWORD frames);
    // Puts the converter (and the source position) at target frame `frame`.
    void PlaceAt(ULONGLONG frame);
    HRESULT Fail(HRESULT hr) { return gfnAudioSourceFailed(hr, m_szPath); }
    DWORD FrameBytes() const { return m_dwChannels * m_bBits / 8; }
    void SourceFormat(WAVEFORMATEX* format) const;
    void TargetFormat(WAVEFORMATEX* format) const;

    // The members, in this order.
    char m_szPath[MAX_PATH];
    MEDIA_FILE_INFO m_info;
    DWORD m_dwSourcePos;       // source sample frames decoded so far
    DWORD m_dwStreamPos;       // bytes delivered
    DWORD m_dwStreamSize;      // bytes
    DWORD m_dwReadOffset;      // inside the chunk
    DWORD m_dwChunkSize;       // bytes
    DWORD m_dwSourcePerChunk;  // source sample frames per chunk
    BYTE* m_pChunk;
    CRITICAL_SECTION m_lock;
    LONG m_nRefs;
    BOOL m_bOpen;
    BOOL m_bDecodeNeeded;
    DWORD m_dwValueA;
    DWORD m_dwValueB;
    DWORD m_dwRate;            // target
    DWORD m_dwTargetSamples;
    DWORD m_dwChannels;        // target
    BYTE m_bBits;              // target
    DWORD m_dwValueC;
    // The converter keeps the resampler's filter history between chunks.
    VC_AUDIO_STREAM* m_pConverter;

private:
    HRESULT RefillChunk();
    friend struct AudioFileSourceLayout;
};
