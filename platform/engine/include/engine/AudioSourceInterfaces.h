#pragma once
// The faces of the program's audio sources beyond IAudioSourceStream's
// first slots: the engine reads a track's or a title's audio through them.
// Every face's first three slots are IUnknown's.

#include "engine/EngineInterfaces.h"

ENGINE_GUID(IID_IAudioSourceClone, 0x2AC1BFBE, 0x6104, 0x4BF5, 0x9D, 0xC6, 0x80, 0x6E, 0xF8, 0xB5, 0x95, 0xA1);
ENGINE_GUID(IID_IAudioSourceFormat, 0x6FA4FF77, 0x0F36, 0x4780, 0xA3, 0xFB, 0x30, 0xF9, 0x21, 0x14, 0x03, 0xE9);
ENGINE_GUID(IID_IAudioStream, 0x530E5EBF, 0x79E8, 0x409A, 0x88, 0xB6, 0x4A, 0xEC, 0x78, 0x84, 0x72, 0xF0);

// IAudioSourceStream's whole slot table.
struct IAudioSourceStreamFull : public IAudioSourceStream {
    virtual DWORD STDMETHODCALLTYPE GetSectorSize() = 0;  // 8: 2352
    virtual DWORD STDMETHODCALLTYPE Slot9() = 0;          // 9: 8
    virtual DWORD STDMETHODCALLTYPE Slot10() = 0;         // 10: 0
    virtual DWORD STDMETHODCALLTYPE Slot11() = 0;         // 11: 0
    virtual HRESULT STDMETHODCALLTYPE Init(const char* path, DWORD valueA, DWORD valueB, DWORD rate,
                                           DWORD channels, DWORD bits, DWORD valueC) = 0;  // 12
};

// The seeking variant's extra slot.
struct IAudioSourceStreamEx : public IAudioSourceStreamFull {
    virtual HRESULT STDMETHODCALLTYPE SeekEx(int origin, BOOL forward, DWORD low, DWORD high) = 0;  // 13
};

struct IAudioSourceClone : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(IAudioSourceStream** copy) = 0;  // 3
};

struct IAudioSourceFormat : public IUnknown {
    virtual DWORD STDMETHODCALLTYPE GetValueA() = 0;       // 3
    virtual DWORD STDMETHODCALLTYPE GetValueB() = 0;       // 4
    virtual DWORD STDMETHODCALLTYPE GetRate() = 0;         // 5
    virtual DWORD STDMETHODCALLTYPE GetSampleCount() = 0;  // 6
    virtual DWORD STDMETHODCALLTYPE GetChannels() = 0;     // 7
    virtual BYTE STDMETHODCALLTYPE GetBits() = 0;          // 8
};

// A stream of bytes: a track's PCM, or a whole WAV file.
struct IAudioStream : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) = 0;                       // 3
    virtual HRESULT STDMETHODCALLTYPE Seek(DWORD low, DWORD high) = 0;                     // 4
    virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, DWORD length, DWORD* count) = 0;  // 5
    virtual HRESULT STDMETHODCALLTYPE Open() = 0;                                          // 6
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;                                         // 7
};
