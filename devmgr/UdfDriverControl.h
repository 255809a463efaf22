#pragma once
// Switches the UDF reader driver off or on for one drive, asks whether it
// is on and reads its status, through device I/O control on the driver
// (9x family) or on the drive itself (NT family).

#include <windows.h>

class CUdfSystem;

class CUdfDriverControl {
public:
    explicit CUdfDriverControl(CUdfSystem& system) : m_system(system) {}

    BOOL Disable(int letter);
    BOOL Enable(int letter);
    BOOL IsEnabled(int letter);
    DWORD GetStatus(int letter);

private:
    // The devices of one call; closed before the call returns.
    struct Devices {
        bool is9x = false;
        int letter = 0;
        HANDLE helper = INVALID_HANDLE_VALUE;  // 9x only
        HANDLE driver = INVALID_HANDLE_VALUE;  // NT: the drive
    };

    void Open(int letter, Devices& d);
    void Close(Devices& d);
    static bool Valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

    DWORD Query(const Devices& d);
    HRESULT SetState(const Devices& d, DWORD state);
    HRESULT Commit(const Devices& d);
    HRESULT EnableStep(const Devices& d, int step);
    HRESULT Status(const Devices& d, BYTE (&reply)[128]);
    // Sends an operation without output; 9x input is the drive number plus
    // `extra` bytes, NT input the operation identifier plus `extra` bytes.
    HRESULT Send(const Devices& d, HANDLE target, DWORD code9x, DWORD codeNT, int op,
                 const DWORD* extra);
    DWORD DriveNumber(const Devices& d) const { return (DWORD)(d.letter - 'A'); }

    CUdfSystem& m_system;
};
