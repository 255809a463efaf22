#pragma once
// The system calls that the UDF reader switch makes: OS family, device
// opening and control, waits and the tray.  The library uses the real ones;
// tests stand in a driver of their own.

#include <windows.h>

class CUdfSystem {
public:
    virtual ~CUdfSystem() = default;
    // TRUE on the Windows 9x family (GetVersion reports the top bit set).
    virtual bool Is9xFamily();
    virtual HANDLE OpenDevice(const char* name, DWORD access, DWORD share,
                              DWORD creation, DWORD flags);
    virtual BOOL Control(HANDLE device, DWORD code, void* in, DWORD inSize,
                         void* out, DWORD outSize, DWORD* returned);
    virtual void CloseDevice(HANDLE device);
    virtual void Wait(DWORD milliseconds);
    // Moves the tray of the recorder as kvsEject does.
    virtual HRESULT Eject(int letter, int mode) = 0;
};
