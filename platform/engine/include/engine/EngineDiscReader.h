#pragma once
// The engine's disc reader (class CLSID_EngineDiscReader): reads the whole
// disc of a recorder into an image file, and tells the read speeds of the
// disc loaded, so that a copier can copy a disc through the engine.

#include <engine/EngineInterfaces.h>

ENGINE_GUID(CLSID_EngineDiscReader, 0x5C0E2A41, 0x7B3D, 0x4E52, 0x9A, 0x61, 0x2F, 0x84, 0xC3, 0x17, 0xD0, 0x6B);
ENGINE_GUID(IID_IEngineDiscReader, 0x8E4B1F27, 0x36C9, 0x4A0D, 0xB5, 0x72, 0x61, 0xD9, 0x0E, 0x43, 0xA8, 0x15);

struct IEngineDiscReader : public IUnknown {
    // Writes the disc in the recorder (any interface of its device object)
    // to imagePath: ".ixb" or ".ixa" hold every track with its kind, place,
    // ISRC and CD-Text and the medium; ".iso" takes a disc of one data
    // session.  A long operation ("ReadDisc"): progress and cancel as the
    // others; the file is complete or not there.
    virtual HRESULT STDMETHODCALLTYPE ReadDisc(IUnknown* device, const char* imagePath, IUnknown* progress,
                                               DWORD flags, int reserved) = 0;  // 3
    // Read speeds (KB/s, highest first) of the loaded disc's family, at most
    // capacity of them; count receives how many; perX the KB/s of 1x.
    virtual HRESULT STDMETHODCALLTYPE GetReadSpeeds(IUnknown* device, DWORD* speeds, int capacity, int* count,
                                                    DWORD* perX) = 0;  // 4
};
