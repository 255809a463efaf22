#pragma once
// ShrinkEngine.dll: measures a video DVD (ordinal 1) and makes a copy of it
// that fits a target size (ordinal 2).  Plain C calls (__cdecl) exported by
// ordinal only; link ShrinkEngine_import, which imports by ordinal.  Both
// blocks are zero-filled by the caller before the fields are set.

#include <windows.h>

#include <cstddef>

#define SHRINKENGINE_API __cdecl

#pragma pack(push, 1)
// In and out of ordinal 1.
struct SHRINK_ANALYSIS {
    DWORD cbSize;              // 288
    BYTE bySourceDrive;        // drive letter of the source disc; 0 for a folder
    char szSourceFolder[260];  // the DVD folder when the source is a folder
    BYTE reserved1[3];
    DWORD dwResultFlags;       // out: SHRINK_RESULT_REFUSE when the copy cannot be made
    DWORD dwRequestFlags;      // in: SHRINK_REQUEST_STANDARD
    DWORD dwReserved;
    ULONGLONG ullVideoSize;    // out: bytes a whole copy of the source takes
};

// In and out of ordinal 2.
struct SHRINK_JOB {
    DWORD cbSize;              // 976
    BYTE bySourceDrive;
    char szSourceFolder[260];
    BYTE reserved1[3];
    HWND hWnd;                 // the window that runs the copy
    ULONGLONG ullTargetSize;   // bytes the result may take
    ULONGLONG ullTolerance;    // bytes the result may exceed the target size by
    char szOutputFolder[260];  // where the result is made
    char szResultFolder[260];  // out: the folder that holds the result's VIDEO_TS
    DWORD dwReserved1;
    BYTE burnData[128];        // out: handed on to the copy engine with the result
    DWORD dwReserved2;
    // The shrink options (DSO.dat).  The copy is, the first that fits the
    // target size plus the tolerance: the whole DVD as it is; the whole DVD
    // with its titles' video re-quantised at one ratio of its bytes, never
    // below the whole-disc floor; the main title set (the longest program
    // chain) alone at the ratio it needs, never below fMinRatio; else the
    // shrink is refused and nothing is written.
    float fMinRatio;           // percent: the lowest ratio of any copy, 20 at the least (0: 50)
    BYTE byStopTime;           // minutes for each hour of video re-quantised (at least one); 0: no limit
    BYTE reserved2[3];
    int nKeepMenu;             // non-zero: the main title keeps the disc menu and its own menus
    float fUNoRatio;           // percent: the whole-disc floor, the larger of it and fMinRatio (0: 80)
    int nNotAdjNoRatio;        // non-zero: the whole-disc floor is fMinRatio alone
    int nCvtMenu;              // non-zero: the menus kept are re-quantised too
    int nFolderTarget;         // 1: the result is the copy itself (no disc follows)
    BYTE reserved3[4];
};
#pragma pack(pop)

static_assert(sizeof(SHRINK_ANALYSIS) == 288, "analysis block size");
static_assert(offsetof(SHRINK_ANALYSIS, bySourceDrive) == 0x004 && offsetof(SHRINK_ANALYSIS, szSourceFolder) == 0x005 &&
                  offsetof(SHRINK_ANALYSIS, reserved1) == 0x109 && offsetof(SHRINK_ANALYSIS, dwResultFlags) == 0x10C &&
                  offsetof(SHRINK_ANALYSIS, dwRequestFlags) == 0x110 && offsetof(SHRINK_ANALYSIS, dwReserved) == 0x114 &&
                  offsetof(SHRINK_ANALYSIS, ullVideoSize) == 0x118,
              "analysis block offsets");
static_assert(sizeof(SHRINK_JOB) == 976, "shrink job size");
static_assert(offsetof(SHRINK_JOB, bySourceDrive) == 0x004 && offsetof(SHRINK_JOB, szSourceFolder) == 0x005 &&
                  offsetof(SHRINK_JOB, reserved1) == 0x109 && offsetof(SHRINK_JOB, hWnd) == 0x10C &&
                  offsetof(SHRINK_JOB, ullTargetSize) == 0x110 && offsetof(SHRINK_JOB, ullTolerance) == 0x118 &&
                  offsetof(SHRINK_JOB, szOutputFolder) == 0x120 && offsetof(SHRINK_JOB, szResultFolder) == 0x224,
              "shrink job: source, sizes and folders");
static_assert(offsetof(SHRINK_JOB, dwReserved1) == 0x328 && offsetof(SHRINK_JOB, burnData) == 0x32C &&
                  offsetof(SHRINK_JOB, dwReserved2) == 0x3AC && offsetof(SHRINK_JOB, fMinRatio) == 0x3B0 &&
                  offsetof(SHRINK_JOB, byStopTime) == 0x3B4 && offsetof(SHRINK_JOB, reserved2) == 0x3B5 &&
                  offsetof(SHRINK_JOB, nKeepMenu) == 0x3B8 && offsetof(SHRINK_JOB, fUNoRatio) == 0x3BC &&
                  offsetof(SHRINK_JOB, nNotAdjNoRatio) == 0x3C0 && offsetof(SHRINK_JOB, nCvtMenu) == 0x3C4 &&
                  offsetof(SHRINK_JOB, nFolderTarget) == 0x3C8 && offsetof(SHRINK_JOB, reserved3) == 0x3CC,
              "shrink job: burn data and options");
static_assert(sizeof(float) == 4 && sizeof(HWND) == 4, "32-bit fields");

// dwResultFlags: the source is a video DVD that cannot be shrunk: its
// tables cannot be read, or not even its main title alone at the lowest
// ratio any options allow (20 percent of its video's bytes) fits a
// recordable DVD of two layers.  A source that is no
// video DVD fails the analysis without this flag (it is copied as any other
// disc).
#define SHRINK_RESULT_REFUSE 0x10
// dwRequestFlags: the caller's ordinary request (cleared while the user
// holds Ctrl); the engine measures the same either way.
#define SHRINK_REQUEST_STANDARD 0x1

#define SHRINKENGINE_ORD_ANALYSE 1
#define SHRINKENGINE_ORD_SHRINK  2

typedef int(SHRINKENGINE_API* PFN_SHRINKENGINE_ANALYSE)(SHRINK_ANALYSIS* analysis);
typedef int(SHRINKENGINE_API* PFN_SHRINKENGINE_SHRINK)(SHRINK_JOB* job);

extern "C" {
// Reads the source DVD's tables; negative when it cannot be read.
int SHRINKENGINE_API ShrinkEngineAnalyse(SHRINK_ANALYSIS* analysis);  // @1
// Makes the copy in a new folder under the output folder; negative on
// failure (the user has been told why).
int SHRINKENGINE_API ShrinkEngineShrink(SHRINK_JOB* job);  // @2
}
