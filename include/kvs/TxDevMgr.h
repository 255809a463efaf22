#pragma once
// TXDEVMGR: the recorder table, disc queries, drive control and UDF reader
// switch of the suite.  Plain C functions exported by ordinal; link the
// import library TXDEVMGR (libTXDEVMGR.dll.a), which imports by ordinal.
//
// A drive letter is an int whose low byte is the ASCII letter; a device
// index runs from 0 to kvsGetTotalDevice() - 1.  Interface pointers handed
// out belong to the caller.  The calling thread must have initialised COM.

#include <windows.h>
#include <objbase.h>
#include <stddef.h>

#define KVSAPI __cdecl

// Tray modes of kvsEject.
#define KVS_TRAY_CLOSE 0
#define KVS_TRAY_OPEN  1
#define KVS_TRAY_AUTO  2

// The engine's answer when another party holds the recorder.
#define KVS_E_DEVICE_BUSY ((HRESULT)0x80041454L)

// Media description filled by kvsGetInfo.  The caller sets cbSize to 32 and
// clears the rest before the call.
typedef struct DRIVE_MEDIA_INFO {
    DWORD  cbSize;          // set by the caller, never touched by the library
    int    nMediaValue;
    DWORD  dwKindFlags;     // kind code in the low 4 bits, single bits 0x100-0x8000
    DWORD  dwReserved;
    double dMediaSizeKB;
    double dRecordedSizeKB;
} DRIVE_MEDIA_INFO;

#ifdef __cplusplus
static_assert(sizeof(DRIVE_MEDIA_INFO) == 32, "DRIVE_MEDIA_INFO is 32 bytes");
static_assert(offsetof(DRIVE_MEDIA_INFO, nMediaValue) == 4, "layout");
static_assert(offsetof(DRIVE_MEDIA_INFO, dwKindFlags) == 8, "layout");
static_assert(offsetof(DRIVE_MEDIA_INFO, dMediaSizeKB) == 16, "layout");
static_assert(offsetof(DRIVE_MEDIA_INFO, dRecordedSizeKB) == 24, "layout");
extern "C" {
#endif

// Recorder table and queries.
HRESULT KVSAPI kvsInitDevice(void);                                        // @1
void    KVSAPI kvsReleaseDevice(void);                                     // @2
int     KVSAPI kvsGetTotalDevice(void);                                    // @3
int     KVSAPI kvsGetDeviceNum(DWORD mask);                                // @4
int     KVSAPI kvsGetDriveLetter(int index);                               // @5
int     KVSAPI kvsGetDeviceIndex(int letter);                              // @6
DWORD   KVSAPI kvsGetDeviceCap(int index);                                 // @7
BOOL    KVSAPI kvsGetDeviceName(int index, char* buffer, int size);        // @8
BOOL    KVSAPI kvsGetDeviceAddr(int index, int* a1, int* a2, int* a3, int* a4); // @9
HRESULT KVSAPI kvsGetDeviceClient(int letter, IUnknown** client);          // @15
HRESULT KVSAPI kvsGetDeviceInterface(int letter, IUnknown** device);       // @16

// Disc information and disc space.
DWORD   KVSAPI kvsGetDiscInfo(int index);                                  // @10
BOOL    KVSAPI kvsGetDiscSpaceInfo(int index, DWORD* capacity, DWORD* freeBlocks,
                                   DWORD* used, DWORD* blockSize);          // @11
HRESULT KVSAPI kvsGetInfo(int index, DRIVE_MEDIA_INFO* info);              // @12
HRESULT KVSAPI kvsGetDiscInfoEx(int index, DWORD* flags);                  // @20
HRESULT KVSAPI kvsGetDiscInfoWithBookType(int index, DWORD* discFlags,
                                          DWORD* bookFlags);               // @29

// Drive control.
HRESULT KVSAPI kvsEraseDisc(int letter, int arg1, int arg2);               // @14
HRESULT KVSAPI kvsAutoEject(int letter);                                   // @17
HRESULT KVSAPI kvsShowEngineAboutBox(HWND parent);                         // @18
HRESULT KVSAPI kvsGetEngineDllPath(const CLSID* clsid, char* path);        // @19 path: 260 bytes
HRESULT KVSAPI kvsEject(int letter, int mode);                             // @24
BOOL    KVSAPI kvsWaitForReady(int letter, int seconds, BOOL strict);      // @25
BOOL    KVSAPI kvsIsDeviceBusy(int letter);                                // @26
HRESULT KVSAPI kvsMountUDF(int letter, BOOL flag);                         // @27
HRESULT KVSAPI kvsInitVRControl(void);                                     // @31
void    KVSAPI kvsReleaseVRControl(void);                                  // @32

// UDF reader driver.
BOOL    KVSAPI kvsDisableTXNUDF(int letter);                               // @21
BOOL    KVSAPI kvsEnableTXNUDF(int letter);                                // @22
DWORD   KVSAPI kvsGetTXNUDFStatus(int letter);                             // @23
BOOL    KVSAPI kvsIsTXNUDEnable(int letter);                               // @28

#ifdef __cplusplus
}
#endif
