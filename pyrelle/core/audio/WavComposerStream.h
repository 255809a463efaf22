#pragma once
// One WAV stream made of up to 99 audio files: a 44-byte RIFF/WAVE header,
// then each file's PCM in the order the files were added, each decoded and
// converted by its own padded audio source.  The audio-DVD workers hand it
// to the engine as a title's audio.

#include <windows.h>

#include "AudioFileSourceEx.h"
#include "engine/AudioSourceInterfaces.h"

class CWavComposerStream : public IAudioStream {
public:
    enum { kMaxFiles = 99, kHeaderBytes = 44, kBlockBytes = 192000 };

    CWavComposerStream();

    // Only IAudioStream's id; no reference is added.  The engine's
    // references alone keep the object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // The PCM bytes of all files, the header not counted.
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override;
    // Places the stream at a byte of the WAV file (header included).
    HRESULT STDMETHODCALLTYPE Seek(DWORD low, DWORD high) override;
    HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) override;
    HRESULT STDMETHODCALLTYPE Open() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
    // Once, right after construction: the values every source gets.
    virtual HRESULT STDMETHODCALLTYPE SetFormat(DWORD valueA, DWORD valueB, DWORD rate, DWORD channels,
                                                DWORD bits, DWORD valueC);

    // Adds a file at the end; the composer is unchanged when it fails.
    HRESULT AddFile(const char* path);

    virtual ~CWavComposerStream();

private:
    void BuildHeader(ULONGLONG size);
    HRESULT Restart(ULONGLONG offset);

    DWORD m_dwValueA;
    DWORD m_dwValueB;
    DWORD m_dwRate;
    DWORD m_dwChannels;
    DWORD m_dwBits;
    DWORD m_dwValueC;
    LONG m_nRefs;
    CAudioFileSourceEx* m_pSources[kMaxFiles];
    ULONGLONG m_qwSizes[kMaxFiles];
    ULONGLONG m_qwTotal;
    ULONGLONG m_qwPosition;   // bytes of the stream delivered, header included
    ULONGLONG m_qwInSource;   // bytes of the current source delivered
    BYTE m_nSources;
    BYTE m_nCurrent;
    BYTE m_header[kHeaderBytes];
    BYTE* m_pHeaderCopy;      // what Read delivers as the header
    BOOL m_bHeaderBuilt;
    BYTE m_readBuffer[kBlockBytes];
    DWORD m_dwBufferOffset;
    DWORD m_dwBufferFill;
    BOOL m_bBufferValid;
};
