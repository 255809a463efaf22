/*
 * Turns raw engine flags and drive replies into disc and book-type flag words. GetMappedDiscFlags
 * reads the raw word and passes it through MapDiscFlags, which derives further bits and asks the
 * device only when the raw word leaves writability open. ReadBookType uses the unmapped raw word
 * to choose between the DVD and the CD commands; their replies share the engine's one command
 * buffer, so each is decoded before the next command is sent.
 */
#include "DiscState.h"

#include "CommandBuffer.h"

#include <string.h>

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

namespace {

// DVD book types (physical format, byte 4 high nibble) and their flags.
struct BookTypeBit {
    int bookType;
    DWORD flag;
};
const BookTypeBit kBookTypes[] = {
    {0, 0x00010000},  {1, 0x00020000},  {2, 0x00040000}, {3, 0x00080000},
    {10, 0x00100000}, {9, 0x00200000}, {14, 0x00400000},
};

const DWORD kBookTwoLayers = 0x10000000;
const DWORD kBook120mm = 0x20000000;

bool AppendCheckSaysOpen(IUnknown* device) {
    IEngineAppendCheck* check = nullptr;
    if (FAILED(device->QueryInterface(IID_IEngineAppendCheck, (void**)&check)) || !check)
        return false;
    // Starts as closed, so a GetClosed that fails without writing it counts as not open.
    int closed = 1;
    check->GetClosed(&closed);
    check->Release();
    return closed == 0;
}

}  // namespace

// Raw 0x8 becomes 0x8B, because 0x2, 0x80 and 0x1 are added. If 0x10 is set as well, 0x1 depends
// on the append check. Raw 0x8010 takes the other branch and becomes 0x8030.
DWORD MapDiscFlags(IUnknown* device, DWORD f, bool restrictedOverwriteRewritable, bool clearOnReadOnly) {
    const DWORD kLocked = 0x40000 | 0x80000;
    const bool rewritable400 = (f & 0x400) && (restrictedOverwriteRewritable || !(f & 0x10000));
    if ((f & 0x8) || (f & 0x40) || rewritable400) {
        if (f & kLocked) {
            f &= ~0x1u;
        } else {
            if (f & (0x8 | 0x40)) f |= 0x2;
            bool writable = !(f & 0x10) || AppendCheckSaysOpen(device);
            if (f & 0x8) f |= 0x80;
            if (writable)
                f |= 0x1;
            else
                f &= ~0x1u;
        }
    } else if ((f & 0x8000) && (f & 0x10)) {
        f |= 0x20;
    }
    // Has to follow the mapping, because it also takes back the 0x20 that may have been set just
    // above.
    if (clearOnReadOnly && (f & kLocked)) f &= ~(0x1000u | 0x80u | 0x20u | 0x2u);
    return f;
}

HRESULT GetMappedDiscFlags(IUnknown* device, DWORD* flags) {
    DWORD raw = 0;
    HRESULT hr = static_cast<IEngineDevice*>(device)->GetDiscFlags(&raw, nullptr);
    if (FAILED(hr)) {
        *flags = raw;
        return hr;
    }
    *flags = MapDiscFlags(device, raw);
    return hr;
}

HRESULT ReadBookType(IUnknown* device, DWORD* bookFlags) {
    *bookFlags = 0;
    IEngineDeviceControl* control = nullptr;
    HRESULT hr = device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (FAILED(hr)) return hr;
    if (!control) return E_NOINTERFACE;
    if (control->IsBusy()) {
        control->Release();
        return KVS_E_DEVICE_BUSY;
    }
    DWORD raw = 0;
    hr = static_cast<IEngineDevice*>(device)->GetDiscFlags(&raw, nullptr);
    // A raw word of 0 ends with success and no book flags, before a command is sent.
    if (FAILED(hr) || raw == 0) {
        control->Release();
        return hr;
    }
    // The largest reply read below.
    const int kReplyBytes = 100;
    BYTE* buffer = CommandBufferFor(control, kReplyBytes);
    hr = control->Lock();
    if (FAILED(hr)) {
        control->Release();
        return hr;
    }
    DWORD book = 0;
    if (!buffer) {
        hr = E_FAIL;
    } else if (raw & 0x4) {
        // Cleared first, so bytes the drive does not send read as 0 and not as leftovers of an
        // earlier reply.
        memset(buffer, 0, kReplyBytes);
        if (control->ReadDvdStructure(buffer, kReplyBytes, 0, 0, 0) != 1) {
            hr = E_FAIL;
        } else {
            // The reply has a 4-byte header, so byte 4 starts the descriptor. Byte 6 of 0x21 gives
            // (0x21 >> 5) & 3 = 1, two layers; byte 4 of 0xA1 gives book type 10 and flag
            // 0x00100000.
            if (((buffer[6] >> 5) & 0x3) == 1) book |= kBookTwoLayers;
            if ((buffer[5] >> 4) == 0) book |= kBook120mm;
            int length = (buffer[0] << 8) | buffer[1];
            if (length > 4) {
                int bookType = buffer[4] >> 4;
                for (const BookTypeBit& b : kBookTypes)
                    if (b.bookType == bookType) book |= b.flag;
            }
        }
    } else {
        memset(buffer, 0, kReplyBytes);
        if (control->ReadDiscInformation(buffer, kReplyBytes) != 1) {
            hr = E_FAIL;
        } else if (buffer[2] & 0x10) {
            book = 0x4;  // erasable: CD-RW
        } else {
            memset(buffer, 0, kReplyBytes);
            if (control->GetConfiguration(buffer, kReplyBytes, 0, 0) != 1) {
                hr = E_FAIL;
            } else {
                DWORD length = ((DWORD)buffer[0] << 24) | ((DWORD)buffer[1] << 16) |
                               ((DWORD)buffer[2] << 8) | buffer[3];
                // The profile counts only if the reply reaches beyond its header. Profile 8 is
                // CD-ROM and 9 is CD-R; others leave the flags 0.
                if (length > 4) {
                    int profile = (buffer[6] << 8) | buffer[7];
                    if (profile == 0x0008) book = 0x1;
                    if (profile == 0x0009) book = 0x2;
                }
            }
        }
    }
    control->Unlock();
    control->Release();
    *bookFlags = book;
    return hr;
}
