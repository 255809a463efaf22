#pragma once
// CopyEngine.dll: the disc copier that Pyrelle and Replikon call by ordinal.
// The functions are plain C calls (__cdecl) exported by ordinal only; link
// the import library CopyEngine (libCopyEngine.dll.a), which imports by
// ordinal.  The library receives objects of the class library (a combo box,
// the owner window, a string by value): both sides are built with the same
// compiler and the same class library, and the asserts below hold the
// layouts both sides rely on.

#include "afx/Afx.h"

#include <cstddef>
#include <type_traits>

#define COPYENGINE_API __cdecl

// The copy job of ordinals 4 and 5: 836 bytes, zero-filled before use.
#pragma pack(push, 1)
struct DISC_COPY_JOB {
    DWORD cbSize;                // 836
    int nSource;                 // source drive letter; 0 for a folder or image source; -1 none chosen
    int nTarget;                 // target drive letter; 0 image file; '1' a folder; -1 none chosen
    BYTE bImageSource;           // the source is the image file szSourcePath
    BYTE bFolderSource;          // the source is the folder szSourcePath
    char szSourcePath[260];
    BYTE reserved1[2];
    int nReadSpeed;              // KB/s from the read-speed list; -1 none chosen
    int nWriteSpeed;             // KB/s from the write-speed list; -1 the highest
    float fWriteUnit;            // KB/s of 1x of the target's write speeds
    BYTE bDirectCopy;            // copy straight from the source drive (two drives)
    BYTE bTestWrite;             // simulate the write first
    BYTE bBurnProof;             // buffer-underrun protection
    BYTE bAutoEject;             // eject the finished disc
    int nCopies;                 // 1 to 99
    CWnd* pOwner;                // the window that runs the copy
    CComboBox* pWriteSpeedList;  // the target's write-speed list
    char szWorkingFolder[260];   // where images in passing are kept
    BYTE bFeature1;
    BYTE bFeature2;
    BYTE bFirstUse;              // in and out: file dialogs still open in szMyDocuments
    char szMyDocuments[260];
    BYTE bFeature3;
    BYTE bFeature4;
    BYTE bFeature5;
    BYTE reserved2[6];
};
#pragma pack(pop)
typedef DISC_COPY_JOB COPY_JOB;

static_assert(sizeof(DISC_COPY_JOB) == 836, "copy job size");
static_assert(offsetof(DISC_COPY_JOB, nSource) == 4 && offsetof(DISC_COPY_JOB, nTarget) == 8 &&
                  offsetof(DISC_COPY_JOB, bImageSource) == 12 && offsetof(DISC_COPY_JOB, bFolderSource) == 13 &&
                  offsetof(DISC_COPY_JOB, szSourcePath) == 14 && offsetof(DISC_COPY_JOB, reserved1) == 274,
              "copy job: source fields");
static_assert(offsetof(DISC_COPY_JOB, nReadSpeed) == 276 && offsetof(DISC_COPY_JOB, nWriteSpeed) == 280 &&
                  offsetof(DISC_COPY_JOB, fWriteUnit) == 284 && offsetof(DISC_COPY_JOB, bDirectCopy) == 288 &&
                  offsetof(DISC_COPY_JOB, bTestWrite) == 289 && offsetof(DISC_COPY_JOB, bBurnProof) == 290 &&
                  offsetof(DISC_COPY_JOB, bAutoEject) == 291 && offsetof(DISC_COPY_JOB, nCopies) == 292,
              "copy job: speeds and options");
static_assert(offsetof(DISC_COPY_JOB, pOwner) == 296 && offsetof(DISC_COPY_JOB, pWriteSpeedList) == 300 &&
                  offsetof(DISC_COPY_JOB, szWorkingFolder) == 304 && offsetof(DISC_COPY_JOB, bFeature1) == 564 &&
                  offsetof(DISC_COPY_JOB, bFeature2) == 565 && offsetof(DISC_COPY_JOB, bFirstUse) == 566 &&
                  offsetof(DISC_COPY_JOB, szMyDocuments) == 567 && offsetof(DISC_COPY_JOB, bFeature3) == 827 &&
                  offsetof(DISC_COPY_JOB, bFeature4) == 828 && offsetof(DISC_COPY_JOB, bFeature5) == 829 &&
                  offsetof(DISC_COPY_JOB, reserved2) == 830,
              "copy job: owner, folders and feature bytes");

// What crosses the library's border of the class library: a string by
// value is its one data pointer; a combo box is a window object without
// data of its own, used only through its window handle.
static_assert(sizeof(CString) == sizeof(char*), "a string object is one pointer");
static_assert(!std::is_trivially_copyable<CString>::value, "a string by value is copied and destroyed");
static_assert(sizeof(CComboBox) == sizeof(CWnd), "a combo box adds no data to its window");
static_assert(sizeof(void*) == 4, "the job holds 32-bit pointers");

// The ordinals.
#define COPYENGINE_ORD_FILL_READ_SPEEDS   1
#define COPYENGINE_ORD_FILL_WRITE_SPEEDS  2
#define COPYENGINE_ORD_BEFORE_EJECT       3
#define COPYENGINE_ORD_RUN                4
#define COPYENGINE_ORD_BURN_FOLDER        5
#define COPYENGINE_ORD_CHECK_FOLDER       7
#define COPYENGINE_ORD_DISC_STATE         9
#define COPYENGINE_ORD_CHECK_TARGET       10

// Size of the burn data ordinal 5 receives.
#define COPYENGINE_BURN_DATA_BYTES 128

typedef float(COPYENGINE_API* PFN_COPYENGINE_FILL_SPEEDS)(int drive, CComboBox* list);
typedef int(COPYENGINE_API* PFN_COPYENGINE_BEFORE_EJECT)(int drive);
typedef int(COPYENGINE_API* PFN_COPYENGINE_RUN)(DISC_COPY_JOB* job);
typedef int(COPYENGINE_API* PFN_COPYENGINE_BURN_FOLDER)(DISC_COPY_JOB* job, BYTE* burnData, int dvdRam);
typedef BYTE(COPYENGINE_API* PFN_COPYENGINE_CHECK_FOLDER)(CString path, int reserved1, int reserved2);
typedef int(COPYENGINE_API* PFN_COPYENGINE_DISC_STATE)(int drive, DWORD* discFlags, DWORD* bookType);
typedef int(COPYENGINE_API* PFN_COPYENGINE_CHECK_TARGET)(int drive);

extern "C" {
// Fills the list with the drive's read speeds of the loaded disc ("Maximum"
// first, item data KB/s, -1 for the highest); the KB/s of 1x.
float COPYENGINE_API CopyEngineFillReadSpeeds(int drive, CComboBox* list);  // @1
// The same with the target's write speeds; the list keeps the choice when
// it is offered again.  Target 0 (image file) gets the "Maximum" entry only.
float COPYENGINE_API CopyEngineFillWriteSpeeds(int drive, CComboBox* list);  // @2
// Closes a recorder's session before its tray opens; 0 on success.
int COPYENGINE_API CopyEngineBeforeEject(int drive);  // @3
// Runs the whole copy with the library's own progress window; 0 when the
// copy was made, 1 when the user cancelled, -1 on failure (reported).
int COPYENGINE_API CopyEngineRun(DISC_COPY_JOB* job);  // @4
// Writes a DVD folder (the job's source) to the job's target.
int COPYENGINE_API CopyEngineBurnFolder(DISC_COPY_JOB* job, BYTE* burnData, int dvdRam);  // @5
// Nonzero when the folder can be the source of a copy.
BYTE COPYENGINE_API CopyEngineCheckSourceFolder(CString path, int reserved1, int reserved2);  // @7
// The disc's state flags and book type; negative on failure.
int COPYENGINE_API CopyEngineGetDiscState(int drive, DWORD* discFlags, DWORD* bookType);  // @9
// Nonzero when the recorder's write options may follow its capabilities.
int COPYENGINE_API CopyEngineCheckTarget(int drive);  // @10
}
