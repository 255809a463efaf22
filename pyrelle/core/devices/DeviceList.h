#pragma once
// Pyrelle's one list of recorders over TXDEVMGR, with a per-recorder cache
// of disc information and write speeds so that windows can still show
// something while a job holds the recorder (the engine then answers
// 0x80041454, recorder in use).
//
// Drive letters are ints holding an ASCII letter; 0 means no recorder.  The
// list takes no lock: workers read it while the UI thread waits in the
// worker runner.

#include "afx/Afx.h"

#include <objbase.h>
#include <stddef.h>

struct IEngineDiscContent;

// Write speeds of the disc in a recorder.
struct WRITE_SPEED_LIST {
    int nCount;      // number of speeds
    int nKBpsPerX;   // KB/s of 1x (1385 DVD, 1764 CD before the first speed)
    int* pSpeeds;    // nCount speeds in KB/s followed by 0; NULL when empty
};
static_assert(sizeof(WRITE_SPEED_LIST) == 12, "WRITE_SPEED_LIST is three 32-bit values");
static_assert(offsetof(WRITE_SPEED_LIST, pSpeeds) == 8, "WRITE_SPEED_LIST layout");

// One recorder of the list.
struct DEVLIST_ENTRY {
    int nDriveLetter;            // upper-case ASCII letter
    int nAddr1, nAddr2, nAddr3;  // host, target, lun; 0 when unknown
    BOOL bCacheValid;            // the disc fields hold the last refresh
    DWORD dwDiscFlags;           // disc-state flags of the last refresh
    DWORD dwUsedBlocks;
    DWORD dwSecondCapacity;      // the status query's second capacity
    DWORD dwCapacity;            // the status query's first capacity
    DWORD dwAnalysisKind;        // 0x1, 0x4 and 0x10000 / 0x20000 / 0x30000
    BOOL bAnalysisDoubleLayer;   // the analysis reported 0x10000000
    DWORD dwCaps;                // capability flags
    WRITE_SPEED_LIST speeds;
};
static_assert(sizeof(DEVLIST_ENTRY) == 60, "DEVLIST_ENTRY is 15 32-bit values");
static_assert(offsetof(DEVLIST_ENTRY, bCacheValid) == 16 && offsetof(DEVLIST_ENTRY, dwCaps) == 44 &&
                  offsetof(DEVLIST_ENTRY, speeds) == 48,
              "DEVLIST_ENTRY layout");

class CDeviceList {
public:
    CDeviceList();
    ~CDeviceList();
    CDeviceList(const CDeviceList&) = delete;
    CDeviceList& operator=(const CDeviceList&) = delete;

    // Releases the list, then reads the recorders afresh; the result of
    // kvsInitDevice.  While rebuilds are held (a worker runs) the rebuild is
    // remembered and done when the hold ends; the call then answers S_FALSE.
    HRESULT Rebuild();
    // Frees every entry, releases the disc-content object and TXDEVMGR.
    void Release();

    // A job's worker may hold engine objects and TXDEVMGR state: a device
    // change during the job must not rebuild the list under it.  Holds nest;
    // the last EndRebuildHold runs a rebuild that was asked for meanwhile
    // (through the application's device refresh, which also checks its
    // current recorder again).
    void BeginRebuildHold();
    void EndRebuildHold();
    BOOL IsRebuildPending() const { return m_bRebuildPending; }

    int GetCount() const { return m_nCount; }
    // E_FAIL for a NULL caps, E_INVALIDARG for an index outside the list.
    HRESULT GetDeviceCaps(int index, DWORD* caps) const;
    int GetDriveLetter(int index) const;
    int FindByAddress(int a1, int a2, int a3) const;
    int FindFirstByCaps(DWORD mask) const;
    HRESULT GetDeviceIndex(int letter, int* index) const;
    HRESULT GetDisplayName(int letter, char* buffer, int size) const;
    HRESULT GetDeviceInterface(int letter, IUnknown** device) const;

    // The disc's flags (mapped) and space; every output may be NULL.
    HRESULT QueryDiscState(IUnknown* device, DWORD* flags, DWORD* second, DWORD* capacity,
                           DWORD* secondCapacity, BOOL clearOnReadOnly, DWORD* used) const;
    // QueryDiscState by letter; a busy recorder answers from a valid cache.
    HRESULT GetDiscState(int letter, DWORD* flags, DWORD* second, DWORD* capacity, DWORD* secondCapacity,
                         BOOL clearOnReadOnly, DWORD* used) const;
    HRESULT GetDeviceStatus(int letter, DWORD* flags, DWORD* caps, BOOL useCache) const;

    HRESULT GetCachedDiscState(int letter, DWORD* flags, DWORD* analysisKind, BOOL* analysisDoubleLayer) const;
    HRESULT GetCachedDiscSpace(int letter, BOOL* analysisDoubleLayer, DWORD* capacity, DWORD* secondCapacity,
                               DWORD* used) const;
    HRESULT GetCachedDeviceCaps(int letter, DWORD* caps) const;
    // A copy of the recorder's speed list.  Its array stays the list's and
    // stays readable until the next rebuild or release, also when a refresh
    // replaces the recorder's speeds meanwhile.
    HRESULT GetSpeedList(int letter, WRITE_SPEED_LIST* out) const;
    // Speed arrays replaced while a copy may still read them, kept until the
    // next rebuild or release.
    int GetRetiredSpeedArrayCount() const { return (int)m_retiredSpeeds.GetSize(); }

    HRESULT EnumWriteSpeeds(IUnknown* device, WRITE_SPEED_LIST* list, BOOL dvd);
    HRESULT RefreshDiscInfo(int letter);
    HRESULT ClearDiscInfo(int letter);

private:
    DEVLIST_ENTRY* FindEntry(int letter);
    const DEVLIST_ENTRY* FindEntry(int letter) const;
    // Empties a speed list; an array handed out by GetSpeedList is kept
    // until the next release, since copies may still point at it.
    void RetireSpeeds(WRITE_SPEED_LIST* list);
    // Gives list the fresh speeds (taking its array), or keeps list's own
    // array when the speeds are the same.
    void ReplaceSpeeds(WRITE_SPEED_LIST* list, const WRITE_SPEED_LIST& fresh);
    void FreeRetiredSpeeds();
    HRESULT DoRebuild();

    IEngineDiscContent* m_pDiscContent;
    int m_nCount;
    CArray<DEVLIST_ENTRY, const DEVLIST_ENTRY&> m_entries;
    CArray<int*, int*> m_retiredSpeeds;
    mutable CArray<int*, int*> m_handedOutSpeeds;
    int m_nRebuildHolds;
    BOOL m_bRebuildPending;
};

// The program's device list.
extern CDeviceList theDeviceList;

// Holds device-list rebuilds for its lifetime (around a job's worker).
class CDeviceListRebuildHold {
public:
    CDeviceListRebuildHold() { theDeviceList.BeginRebuildHold(); }
    ~CDeviceListRebuildHold() { theDeviceList.EndRebuildHold(); }
    CDeviceListRebuildHold(const CDeviceListRebuildHold&) = delete;
    CDeviceListRebuildHold& operator=(const CDeviceListRebuildHold&) = delete;
};
