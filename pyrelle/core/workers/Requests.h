#pragma once
// Request records of the disc and file workers.  A caller zeroes a record,
// sets cbSize, fills it, hands it to gfnRunWorkerThread and reads the
// outcome back once the runner returns; the worker never frees it.
// The layouts are shared with every worker: keep them as asserted below.

#include <windows.h>
#include <stddef.h>

struct IUnknown;
struct ILayoutFolder;
class CDiscLayoutSession;
class CProgressSink;
class CStringArray;
class CStringList;
struct IBusyIndicator;

// Data and MP3 projects (one member of each project page).
struct BURN_REQUEST {
    int cbSize;              // 460
    int nDrive;              // recorder drive letter (low byte)
    int nSpeed;              // KB/s; -1 = highest speed
    int bBurnProof;
    int bTestWrite;
    DWORD dwFileSystem;
    int nCopies;
    DWORD dwImageOptions;
    int nReserved;
    int bOverwrite;
    int bCloseDisc;
    int bImageFirst;
    char szVolumeLabel[128];
    char szImagePath[260];
    IUnknown* pDeviceImage;  // borrowed
    IUnknown* pLayoutImage;  // borrowed
    int nReserved2;
    CDiscLayoutSession* pSession;
    int bCheckOpen;
    DWORD dwDiscMask;
};

// Blank a rewritable CD.
struct ERASE_REQUEST {
    int cbSize;  // 28
    int nType;   // 3 = nested: the caller owns the progress window and the result
    DWORD dwMode;
    int nDrive;
    int nReserved1;
    int nReserved2;
    HRESULT hrResult;
};

// Erase or format from the format command.
struct FORMAT_REQUEST {
    int cbSize;  // 36
    int nType;
    DWORD dwOptions;
    DWORD dwKind;
    int bFinishStep;
    int nDrive;
    int nReserved1;
    int nReserved2;
    HRESULT hrResult;
};

// Erase a rewritable disc found while a target disc is checked.
struct REWRITE_ERASE_REQUEST {
    int cbSize;  // 24
    int nType;
    HRESULT hrResult;
    int nDrive;
    int bOption2;
    int bQuick;
};

// Source check of a disc layout.
struct SOURCE_CHECK_REQUEST {
    int cbSize;  // 28
    HRESULT hrResult;  // 1 when the user cancelled
    int bAllowLarge;
    ILayoutFolder* pRoot;  // borrowed
    CProgressSink* pProgress;
    int bCheckOpen;
    CStringArray* pFailures;
};

// Erase through a layout's recorder-bound image, on a worker of its own.
struct ERASE_IMAGE_REQUEST {
    int cbSize;            // 20
    IUnknown* pDeviceImage;  // borrowed
    DWORD dwEraseFlags;
    DWORD dwFileSystem;
    HRESULT hrResult;
};

// Files dropped on a layout folder.
struct ADD_DROP_REQUEST {
    int cbSize;  // 40
    HRESULT hrResult;
    HDROP hDrop;
    ILayoutFolder* pTargetFolder;
    int nOption1;
    int nOption2;
    int nOption3;
    void* pExtensions;
    int nAdded;  // out: 1 a folder added something, 2 a file was added, 0 nothing
    IBusyIndicator* pBusy;
};

// A folder imported into a layout folder.
struct ADD_FOLDER_REQUEST {
    int cbSize;  // 300
    HRESULT hrResult;
    char szFolder[264];
    ILayoutFolder* pTargetFolder;
    int nOption1;
    int nOption2;
    int nOption3;
    void* pExtensions;
    void* pAddedOut;  // out: the layout folder made for szFolder, 0 when none
    IBusyIndicator* pBusy;
};

// A list of file and folder paths added to a layout folder.
struct ADD_LIST_REQUEST {
    int cbSize;  // 32
    HRESULT hrResult;
    CStringList* pPaths;
    ILayoutFolder* pTargetFolder;
    int nOption1;
    int nOption2;
    void* pExtensions;
    IBusyIndicator* pBusy;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(BURN_REQUEST) == 460, "BURN_REQUEST size");
static_assert(offsetof(BURN_REQUEST, bImageFirst) == 44, "BURN_REQUEST.bImageFirst");
static_assert(offsetof(BURN_REQUEST, szVolumeLabel) == 48, "BURN_REQUEST.szVolumeLabel");
static_assert(offsetof(BURN_REQUEST, szImagePath) == 176, "BURN_REQUEST.szImagePath");
static_assert(offsetof(BURN_REQUEST, pDeviceImage) == 436, "BURN_REQUEST.pDeviceImage");
static_assert(offsetof(BURN_REQUEST, pSession) == 448, "BURN_REQUEST.pSession");
static_assert(offsetof(BURN_REQUEST, dwDiscMask) == 456, "BURN_REQUEST.dwDiscMask");
static_assert(sizeof(ERASE_REQUEST) == 28 && offsetof(ERASE_REQUEST, hrResult) == 24, "ERASE_REQUEST");
static_assert(sizeof(FORMAT_REQUEST) == 36 && offsetof(FORMAT_REQUEST, nDrive) == 20 &&
                  offsetof(FORMAT_REQUEST, hrResult) == 32, "FORMAT_REQUEST");
static_assert(sizeof(REWRITE_ERASE_REQUEST) == 24 && offsetof(REWRITE_ERASE_REQUEST, hrResult) == 8 &&
                  offsetof(REWRITE_ERASE_REQUEST, bQuick) == 20, "REWRITE_ERASE_REQUEST");
static_assert(sizeof(SOURCE_CHECK_REQUEST) == 28 && offsetof(SOURCE_CHECK_REQUEST, pProgress) == 16 &&
                  offsetof(SOURCE_CHECK_REQUEST, pFailures) == 24, "SOURCE_CHECK_REQUEST");
static_assert(sizeof(ERASE_IMAGE_REQUEST) == 20 && offsetof(ERASE_IMAGE_REQUEST, hrResult) == 16,
              "ERASE_IMAGE_REQUEST");
static_assert(sizeof(ADD_DROP_REQUEST) == 40 && offsetof(ADD_DROP_REQUEST, nAdded) == 32 &&
                  offsetof(ADD_DROP_REQUEST, pBusy) == 36, "ADD_DROP_REQUEST");
static_assert(sizeof(ADD_FOLDER_REQUEST) == 300 && offsetof(ADD_FOLDER_REQUEST, pTargetFolder) == 272 &&
                  offsetof(ADD_FOLDER_REQUEST, pBusy) == 296, "ADD_FOLDER_REQUEST");
static_assert(sizeof(ADD_LIST_REQUEST) == 32 && offsetof(ADD_LIST_REQUEST, pBusy) == 28, "ADD_LIST_REQUEST");
#endif
