#pragma once
// The library's one manager object: the engine's device manager, the
// VR-control object, the recorder table and the per-class counters.

#include <windows.h>
#include <objbase.h>

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

// One row of the recorder table, in the engine's device order.
struct DEVICE_ENTRY {
    int nLetter;  // upper-case ASCII drive letter; 0 when the name lacks "<"
    int nAddr1;
    int nAddr2;
    int nAddr3;
    int nAddr4;   // always 0
    DWORD dwCaps; // engine capability mask; 0 when the device was not obtained
};
static_assert(sizeof(DEVICE_ENTRY) == 24, "DEVICE_ENTRY is six 32-bit values");

class CDeviceManager {
public:
    static const int kClassCount = 12;
    static const DWORD kClassMasks[kClassCount];

    CDeviceManager();
    virtual ~CDeviceManager();

    HRESULT InitDevice();
    void ReleaseDevice();

    int GetTotalDevice() const { return m_nDeviceCount; }
    int GetDeviceNum(DWORD mask) const;
    int GetDriveLetter(int index) const;
    int GetDeviceIndex(int letter) const;
    DWORD GetDeviceCap(int index) const;
    BOOL GetDeviceName(int index, char* buffer, int size) const;
    BOOL GetDeviceAddr(int index, int* a1, int* a2, int* a3, int* a4) const;
    // Finds the recorder by the engine's current device names.
    HRESULT GetDeviceInterface(int letter, IUnknown** device) const;
    HRESULT GetDeviceClient(int letter, IUnknown** client) const;
    // The engine's device object at `index` (no range check: the engine
    // answers); E_FAIL without an engine device manager.  *device is NULL
    // on failure.
    HRESULT GetDeviceAt(int index, IUnknown** device) const;
    // Binds the engine's recorder client to the device at `index`; NULL when
    // any step fails.
    IUnknown* BindRecorderClient(int index) const;

    IEngineDeviceManager* Engine() const { return m_pEngine; }
    IEngineVRControl* VRControl() const { return m_pVRControl; }
    HRESULT InitVRControl();
    void ReleaseVRControl();

    // Releases the engine objects still held, while COM can still take the
    // calls; otherwise only forgets them.
    void ReleaseAtUnload(bool processEnding);

private:
    bool ValidIndex(int index) const { return index >= 0 && index < m_nDeviceCount; }

    // Fields in the order of the library's manager record.
    IEngineDeviceManager* m_pEngine;
    IEngineVRControl* m_pVRControl;
    int m_nDeviceCount;
    DEVICE_ENTRY* m_pDeviceTable;
    int m_anClassCount[kClassCount];
};

// Upper-cases a drive letter given as an int (low byte used); 0 when it is
// not a letter from A to Z.
int FoldDriveLetter(int letter);
