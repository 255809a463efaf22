#pragma once
// What both burn-thread bases share: the play lists, the window messages a
// build sends, the frame sources of titles without a file, the motion-menu
// frame callback, and the free helpers.  A source includes BurnThread.h
// (the authoring builders' base) or BurnThreadWizard.h (the wizard pages'
// base), which include this header.

#include <burnthread/BurnPlayList.h>

#include <afx/CArray.h>
#include <afx/CString.h>

#include <windows.h>

#include <vector>

struct ILayoutFolder;
typedef ILayoutFolder ILdvdFileFolder;
class CReuseMgr;
struct ILogFile;

// ------------------------------------------------------------- messages

// Progress of a job (wParam a code or kind, lParam its value).
#define BURNTHREAD_WM_PROGRESS 0x8001
// A job opens (authoring face: the record's kind 1, value 1).
#define BURNTHREAD_WM_JOB_OPEN 0x8002
// A build or an erase starts (code 1, value 1) or ends (code 1, value 0):
// the wizard face; StartEraseTrd posts (2, 1) and (2, 0).
#define BURNTHREAD_WM_JOB_STATE 0x8003
// Title-set reports of a DVD build, to the window of the job: the count of
// title sets (wParam), a title set's size (wParam the set from 1, lParam
// the address of the base's 64-bit size, valid while the message is
// handled: it is sent), and the low and high halves of that size.
#define BURNTHREAD_WM_VTS_COUNT (WM_USER + 0x3EB)
#define BURNTHREAD_WM_VTS_SIZE (WM_USER + 0x3EC)
#define BURNTHREAD_WM_VTS_SIZE_LOW (WM_USER + 0x3EF)
#define BURNTHREAD_WM_VTS_SIZE_HIGH (WM_USER + 0x3F0)

// Build types of UpdateBuildType (m_nBuildType): 1 an image only, 2 the
// disc, 3 the disc and an image, 4 a DVD+VR recording.
#define BURNTHREAD_BUILD_IMAGE 1
#define BURNTHREAD_BUILD_DISC 2
#define BURNTHREAD_BUILD_DISC_AND_IMAGE 3
#define BURNTHREAD_BUILD_PLUS_VR 4

// Kinds of m_adsTempFiles entries.
#define BURNTHREAD_TEMP_ENGINE 3    // removed by the engine itself
#define BURNTHREAD_TEMP_PROJECT 6   // the project file's copy
#define BURNTHREAD_TEMP_MENU 2      // menu bitmaps
struct BURNTHREAD_TEMP_FILE {
    CString strPath;
    int nKind;
};

// --------------------------------------------------------- frame sources

// The pictures and sound of a title that has no file of its own (a slide
// show, a title rendered from the host's project), registered by the
// builder under the GUID its play list carries (the list's engine GUID, or
// an element's source "GUID:{...}").
class IBurnFrameSource {
public:
    virtual ~IBurnFrameSource() {}
    // frames, the frame rate in frames per second x 1000.
    virtual HRESULT GetInfo(DWORD* frames, DWORD* rateX1000) = 0;
    // Frame index as a packed 24-bit DIB (bottom-up rows); the DIB belongs
    // to the source until the next call.
    virtual HRESULT GetFrame(DWORD index, const BITMAPINFOHEADER** frame) = 0;
    // A sound file (WAV, MP3) for the title into path, S_FALSE without one.
    virtual HRESULT GetSoundFile(char* path, int size) = 0;
};

// --------------------------------------------------------- motion menus

// Requests of the motion-menu frame callback, page by page: 9 a page
// starts, then per frame 1 (draw it into *image: a packed 24-bit DIB of
// the page's size that stays the callback's) and 7 (it was written), and
// 10 the page ends (also after a failure).  An answer below 0 stops the
// build with it (E_ABORT: the user cancelled).
typedef long (*PFN_MOTIONMENU_FRAME_CB)(int type, int track, int page, unsigned long frame,
                                        BITMAPINFOHEADER** image, void* builder);
#define BURNTHREAD_MOTION_PAGE_START 9
#define BURNTHREAD_MOTION_FRAME 1
#define BURNTHREAD_MOTION_FRAME_DONE 7
#define BURNTHREAD_MOTION_PAGE_END 10

// ---------------------------------------------------------- free helpers

// Bytes of the files under folder (0 for a folder that is not there).
ULONGLONG _pfnGetFolderSize(LPCSTR folder);
// Frees a notification record the authoring face posted (NULL: nothing).
void gfnFreeCBNotify(void* record);
// Records posted and not yet freed in this process.
LONG gfnGetCBNotifyLiveCount();

// Disc formats.
#ifndef BURNTHREAD_DISC_TAG_DEFINED
#define BURNTHREAD_DISC_TAG_DEFINED
enum _DISC_tag { DISC_DVD = 1, DISC_VCD = 2, DISC_SVCD = 4 };
#endif
