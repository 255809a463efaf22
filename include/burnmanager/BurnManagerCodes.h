#pragma once
// What the burn manager (BurnManager.dll) and its callers share whatever the
// layout of the engine-client classes: the progress message and its codes,
// result codes, the recorder and speed records of the enumerations, the
// data-source kinds and the names of the recorder-manager operations.

#include <windows.h>
#include <cstddef>

// ---------------------------------------------------------------------------
// Progress message.  A job posts it to the window given to its callback's
// Init: wParam the code, lParam the value.  Other libraries that run jobs
// post the same codes, so that one notify filter shows them all alike.
#define BURN_WM_PROGRESS 0x8001

#define BURN_CODE_MESSAGE 0  // value: a string id (GetRCString) or an HRESULT to show
#define BURN_CODE_PERCENT 1  // value: percent of the current step, 0 to 100
#define BURN_CODE_RESULT  2  // value: 1 success, otherwise the failing HRESULT
#define BURN_CODE_STATUS  3  // value: a status id (GetRCString)
#define BURN_CODE_SCREEN  4  // value: the screen state below
#define BURN_CODE_THREAD  5  // value: 1 the job runs, 0 it has ended

#define BURN_RESULT_SUCCESS 1

// Screen states of code 4.
#define BURN_SCREEN_ERASING 5   // busy, Abort unavailable
#define BURN_SCREEN_BURNING 7   // busy, Abort available

// Status ids of code 3.  The engine's status ids (5901 to 5998, texts of the
// engine) pass through as they come; the burn manager posts these of them
// and two of its own.
#define BURN_STATUS_WRITING_DISC   5933  // the engine's "Writing the disc"
#define BURN_STATUS_ERASING        5936  // the engine's "Erasing the disc"
#define BURN_STATUS_READING_SOURCE 5940  // the engine's "Reading the source disc"
#define BURN_STATUS_WRITING_IMAGE  5946  // the engine's "Writing the image file"
#define BURN_STATUS_INSERT_BLANK   5990  // the copy waits for a blank disc in the recorder
#define BURN_STATUS_DONE           5991  // the job is done

// ---------------------------------------------------------------------------
// Result codes of the burn manager (engine failures pass through as they are).
#define BURN_E_NO_FILE_CHOSEN   ((HRESULT)0x800403F2L)  // the picker was closed without a choice
#define BURN_E_NOT_AN_IMAGE     ((HRESULT)0x800403F3L)  // the file is no image the burner reads
#define BURN_E_NOT_A_SOURCE     ((HRESULT)0x800403F5L)  // no such file, folder or disc
#define BURN_E_NO_RECORDER      ((HRESULT)0x800403F6L)  // no active recorder
#define BURN_E_NO_SOURCE        ((HRESULT)0x800403F7L)  // the record names no usable source
#define BURN_E_JOB_RUNNING      ((HRESULT)0x800403F8L)  // the recorder is burning or erasing
#define BURN_E_DISC_TOO_SMALL   ((HRESULT)0x800403F9L)  // the source does not fit on the disc

// ---------------------------------------------------------------------------
// String ids of the burn manager's resource library (GetRCString).
#define BURN_IDS_NO_RECORDER     1002   // recorder list entry when there is none
#define BURN_IDS_MAX_SPEED       1003   // speed list entry for the highest speed
#define BURN_IDS_WRONG_DISC      25903  // the disc is of a kind the job refuses
#define BURN_IDS_NOT_DVDPLUS     25690  // +VR output needs a DVD+ disc
#define BURN_IDS_VR_MENU_AUDIO   35048  // +VR output drops a menu's background audio
// What OnCBNotifyFilter passes a page's message face (IXShowMessageStr)
// after the text and the buttons, as the pages' own messages do.
#define BURN_MESSAGE_CAPTION     17002
#define BURN_MESSAGE_STYLE       10
#define BURN_MESSAGE_OPTION      60
// GetRCString shifts ids below this one by BURN_IDS_SHIFT (status and engine
// texts live at id + 30001); ids from it up are loaded as they are.
#define BURN_IDS_FIRST_UNSHIFTED 20001
#define BURN_IDS_SHIFT           30001

// ---------------------------------------------------------------------------
// Kinds of data source (IBurnDataSource::GetDataSourceType).
enum _burndatasource_tag {
    BURN_SOURCE_NONE = 0,
    BURN_SOURCE_DATA_FOLDER = 1,  // a layout folder
    BURN_SOURCE_DVD_IMAGE = 2,    // an ".iso" image
    BURN_SOURCE_DVD_FOLDER = 3,   // a DVD-Video folder (VIDEO_TS)
    BURN_SOURCE_DVD_DISC = 4,     // a DVD in another recorder
    BURN_SOURCE_CD_IMAGE = 5,     // an ".ixb" or ".ixa" image (2352-byte sectors)
    BURN_SOURCE_CD_DISC = 6,      // a CD in another recorder
};

// Capability bits of a direct source (IBurnDataSource::GetCapabilities).
#define BURN_SOURCE_CAN_WRITE_IMAGE  0x1  // to an image file
#define BURN_SOURCE_CAN_BURN         0x2  // to a disc
#define BURN_SOURCE_CAN_IMAGE_FIRST  0x4  // through an image file first

// Image formats (IBurnDataSource::GetFormat).
#define BURN_FORMAT_ISO  1  // 2048-byte sectors
#define BURN_FORMAT_CD   2  // CD image with 2352-byte sectors

// ---------------------------------------------------------------------------
// Records of the recorder manager's enumerations.

#pragma pack(push, 4)
// One recorder (CBurningDeviceMgr::EnumDevice).  The name begins with the
// drive between '<' and '>' ("<E:> TALIX DVDRW 1.00"); the second text is the
// recorder's address.  Values 1 and 2 select it (SetActiveDevice); 3 to 5
// identify the drive beyond its place in the list.
struct _deviceinfotag {
    char szName[260];
    char szSecond[260];
    DWORD dwValue1;  // place in the engine's recorder list
    DWORD dwValue2;  // drive letter
    DWORD dwValue3;  // host adapter
    DWORD dwValue4;  // target
    DWORD dwValue5;  // logical unit
};
// One write speed (CBurningDeviceMgr::EnumDeviceSpeed), highest first; the
// maximum-speed entry comes first with value 0.
struct _devicespeedinfotag {
    int nIndex;
    long lValue;     // KB/s (1000 bytes); 0 for the maximum-speed entry
    char szText[32];
    int bMaximum;
};
// A status id and how often it counts (CXRemainTimeItemMap::AddItem).
struct _idcount_tag {
    DWORD dwId;
    DWORD dwCount;
};
// The nine words of the generic recorder parameters: the last active
// recorder (the two selecting values and the three identity values) and
// four words kept for later use.
struct CGenericBurnDevParam {
    DWORD dwLastValue1;
    DWORD dwLastValue2;
    DWORD dwLastIdentity[3];
    DWORD dwReserved[4];
};
#pragma pack(pop)
static_assert(sizeof(_deviceinfotag) == 540 && offsetof(_deviceinfotag, dwValue1) == 520, "recorder record");
static_assert(sizeof(_devicespeedinfotag) == 44 && offsetof(_devicespeedinfotag, bMaximum) == 40, "speed record");
static_assert(sizeof(_idcount_tag) == 8, "id-count record");
static_assert(sizeof(CGenericBurnDevParam) == 36, "generic recorder parameters");

// Enumeration callbacks: a negative answer stops the enumeration.
typedef int(CALLBACK* PFN_BURN_ENUM_DEVICE)(_deviceinfotag* info, void* context);
typedef int(CALLBACK* PFN_BURN_ENUM_SPEED)(_devicespeedinfotag* info, void* context);

// EnumDevice flags: 0 lists every recorder that writes DVDs or CDs; with
// BURN_ENUM_CD_WRITERS also those that write CDs only (a CD-sized job).
#define BURN_ENUM_CD_WRITERS 0x1

// Status word of CBurningDeviceMgr::GetStatus.
#define BURN_STATE_HAS_RECORDER 0x01  // a recorder is active
#define BURN_STATE_DISC_PRESENT 0x02  // a disc is in it
#define BURN_STATE_BURNING      0x04
#define BURN_STATE_ERASING      0x08
#define BURN_STATE_LOCKED       0x10  // this process holds the recorder
#define BURN_STATE_HAS_ABOUT    0x20  // the engine offers an about box
