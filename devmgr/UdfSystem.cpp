/*
 * Forwards the version, device and wait calls to the Win32 API through virtual methods that a
 * subclass can replace; the tray move has no default and must come from the subclass.
 */
#include "UdfSystem.h"

bool CUdfSystem::Is9xFamily() {
    return (::GetVersion() & 0x80000000u) != 0;
}

HANDLE CUdfSystem::OpenDevice(const char* name, DWORD access, DWORD share,
                              DWORD creation, DWORD flags) {
    return ::CreateFileA(name, access, share, nullptr, creation, flags, nullptr);
}

BOOL CUdfSystem::Control(HANDLE device, DWORD code, void* in, DWORD inSize,
                         void* out, DWORD outSize, DWORD* returned) {
    return ::DeviceIoControl(device, code, in, inSize, out, outSize, returned, nullptr);
}

void CUdfSystem::CloseDevice(HANDLE device) {
    ::CloseHandle(device);
}

void CUdfSystem::Wait(DWORD milliseconds) {
    ::Sleep(milliseconds);
}
