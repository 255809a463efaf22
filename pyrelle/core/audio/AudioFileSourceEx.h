#pragma once
// The audio source that decodes straight into the reader's buffer, places
// itself anywhere, and pads its length to whole seconds (plus the 0.09 %
// that DVD audio titles carry) with silence.

#include "AudioFileSource.h"

class CAudioFileSourceEx : public CAudioFileSource {
public:
    CAudioFileSourceEx();

    HRESULT SourceRead(void* buffer, DWORD length, DWORD* count) override;
    HRESULT STDMETHODCALLTYPE GetSize(ULONGLONG* bytes) override;
    // A signed offset from the start, the delivered count or the padded end.
    HRESULT STDMETHODCALLTYPE Seek(int origin, DWORD low, DWORD high) override;
    // origin 0: from the start, 1: from the delivered count, 2: from the
    // padded end; `forward` gives the offset's direction.
    HRESULT STDMETHODCALLTYPE SeekEx(int origin, BOOL forward, DWORD low, DWORD high) override;

protected:
    CAudioFileSource* NewSame() const override;
    HRESULT Prepare() override;

    DWORD m_dwPaddedSize;
    DWORD m_dwDelivered;

    friend struct AudioFileSourceLayout;
};
