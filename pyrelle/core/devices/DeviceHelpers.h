#pragma once
// Device functions by drive letter over the program's device list and
// TXDEVMGR, for the dialogs, pages and workers.  A drive is an int holding
// the letter's character code; 0 means no recorder.

#include <windows.h>
#include <objbase.h>

HRESULT gfnGetDeviceInterfaceByIndex(int index, IUnknown** out);
HRESULT gfnGetDeviceIndex(int drive, int* index);
HRESULT gfnGetDeviceInterface(int drive, IUnknown** out);
// The disc-state query of the device list: the flags, the free blocks, the
// medium's capacity, the recorded capacity and the used blocks; refresh
// clears the writable bits of a disc this recorder can only read.  A busy
// recorder answers from the list's cache when that is valid.
HRESULT gfnGetDiscState(int drive, DWORD* flags, DWORD* second, DWORD* capacity, DWORD* secondCapacity,
                        BOOL refresh, DWORD* used);
HRESULT gfnBuildDeviceList();
void gfnReleaseDeviceList();

// The recorder's option values for the audio settings: a = buffer-underrun
// protection, b = test write, c = CD-Text (also 1 when no CD is loaded).
// Each output is cleared first; c must be given.
HRESULT gfnGetRecorderFlags(int drive, DWORD* a, DWORD* b, DWORD* c);
// The disc's flags and, for a disc that cannot simply be written, its file
// system: kind 0x1 ISO 9660, 0x4 UDF with 0x10000 / 0x20000 / 0x30000 for
// UDF 1.02 / 1.5 / 2.0, and the analysis flag (the file system can be
// continued).  Fails when another program holds the recorder.
HRESULT gfnReadDiscInfo(int drive, DWORD* kind, DWORD* flags, BOOL* analysisFlag);
BOOL gfnGetDiscAnalysisFlag(int drive);

// The engine's disc analysis of the disc in a device object.
HRESULT gfnAnalyseDeviceDisc(IUnknown* device, DWORD* result);
// Takes and gives back the device's lock: a failure when another program
// holds the recorder; S_OK for a device without a lock.
HRESULT gfnTestDeviceLock(IUnknown* device);
