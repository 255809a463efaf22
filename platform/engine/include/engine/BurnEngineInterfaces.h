#pragma once
// Interfaces of the recording engine for the burn libraries of the host
// programs: the device controller with its disc-information and busy faces,
// the engine status object, the disc-data object, the dual-layer probe with
// its device manager, and the menu-space face of the media information.
//
// Every entry of these interfaces is declared after BURN_AT(n) or as
// BURN_PAD(n), which checks at compile time that it sits at vtable slot n
// (slots 0 to 2 are IUnknown's; a caller that counts "the Nth operation"
// from the first of IUnknown calls slot N-1).  Padding entries answer
// E_NOTIMPL.  Records are laid out byte for byte as the callers read them.
//
// The media-information class (CLSID_EngineMediaInfo) also answers the
// menu-space interface below, and its IEngineMediaInfo carries the flag word
// at slot 14; the file deleter's IEngineRecorderClient counts an image's
// entries at slot 8 (both in EngineInterfaces.h).

#include <engine/EngineInterfaces.h>

// ---------------------------------------------------------------------------
// Slot pinning.

// Opens the slot count of an interface derived from IUnknown.
#define BURN_SLOTS_BEGIN \
    enum : int { kFirstSlotCounter_ = __COUNTER__ + 1 };
// The next entry sits at slot n.
#define BURN_AT(n) \
    static_assert(__COUNTER__ - kFirstSlotCounter_ + 3 == (n), "this entry is not at slot " #n);
// A padding entry at slot n.
#define BURN_PAD(n) \
    BURN_AT(n) virtual HRESULT STDMETHODCALLTYPE Reserved##n() { return E_NOTIMPL; }

// ---------------------------------------------------------------------------
// Class and interface ids.

ENGINE_GUID(CLSID_EngineLayerProbe, 0x374792AB, 0xAE15, 0x4C1A, 0xA1, 0x8B, 0xD4, 0x15, 0x84, 0x72, 0xC8, 0x7C);
ENGINE_GUID(CLSID_BurnDeviceCtrl, 0x1432C91F, 0xAABF, 0x4412, 0x83, 0x14, 0x0E, 0x8F, 0x06, 0xB0, 0x2D, 0xF5);
ENGINE_GUID(CLSID_BurnEngine, 0xD68591D2, 0x7499, 0x4DE2, 0xAC, 0xC8, 0x00, 0xAA, 0x96, 0x7D, 0x14, 0xC8);
ENGINE_GUID(CLSID_BurnDiscData, 0xF59227A3, 0x91C3, 0x4492, 0x90, 0x11, 0xD0, 0xC2, 0x33, 0xFA, 0x4E, 0x74);

ENGINE_GUID(IID_IEngineLayerProbe, 0xE809F300, 0x5AEE, 0x4D2D, 0xAF, 0xA6, 0xC9, 0xCD, 0x43, 0xE4, 0x0F, 0x22);
ENGINE_GUID(IID_IEngineLayerDevices, 0x8E3DD649, 0x5F51, 0x4319, 0xBA, 0xEE, 0xD8, 0x7F, 0xA0, 0x88, 0x78, 0x3B);
ENGINE_GUID(IID_IBurnDiscInfo, 0xE92D3F98, 0x9A84, 0x4AC2, 0xA9, 0x53, 0x14, 0xAC, 0x08, 0xC7, 0xEF, 0x99);
ENGINE_GUID(IID_IBurnDeviceCtrl, 0xD6F36358, 0x27AE, 0x4082, 0xAA, 0x45, 0x53, 0xC3, 0xDF, 0x6B, 0x95, 0xD3);
ENGINE_GUID(IID_IBurnDeviceBusy, 0x05815FA8, 0xBA09, 0x4DDB, 0x9E, 0x8C, 0x39, 0x1C, 0xA1, 0x28, 0x5D, 0x0C);
ENGINE_GUID(IID_IBurnEngineStatus, 0x84753ACE, 0x0A11, 0x4FF7, 0xA1, 0x5A, 0xDE, 0xD4, 0xC9, 0x2B, 0xF4, 0xB7);
ENGINE_GUID(IID_IBurnDiscData, 0xAFE341FD, 0xA1A9, 0x43F7, 0xB5, 0x82, 0xF7, 0x42, 0x04, 0xE1, 0x9F, 0x27);
ENGINE_GUID(IID_IEngineMenuSpace, 0xC1766506, 0xDBD2, 0x41E2, 0x9F, 0x20, 0x13, 0x53, 0xDF, 0x25, 0x4F, 0x7F);

// ---------------------------------------------------------------------------
// Records.

#pragma pack(push, 4)
// One recorder as the device controller enumerates it.  The five numbers
// name the recorder: the two address numbers that SetActiveDevice takes
// (the drive letter's character code and the host adapter) and three
// further ones (target, lun and the capability flags, ENGINE_CAP_*).
struct _deviceinfotag {
    char szDescription[260];  // "(E:) VENDOR MODEL REVISION <E:>": the drive prefix, the
                              // recorder, and its tag (the drive text) between '<' and '>'
    char szDeviceName[260];   // the engine's device name (world key Name)
    int nAddress1;            // drive letter
    int nAddress2;            // host adapter
    long lTarget;
    long lLun;
    long lCaps;
};
// One write speed of the active recorder for the inserted disc.
struct _devicespeedinfotag {
    char szText[44];   // "16x", "2.4x"; "Maximum" for the maximum-speed entry
    BOOL bMaximum;     // the maximum-speed entry (listed first)
    DWORD dwPerX;      // KB/s of 1x for the disc (176 CD, 1385 DVD)
    DWORD dwSpeed;     // KB/s; 0 for the maximum-speed entry
};
// A notification record of a burn (its owner fills it; NotifyFilter reads
// kind, value and text and may write the text).
struct _cbnotify_tag {
    HWND hWnd;            // the window the burn reports to
    void* pBurnCallBack;  // the burn callback
    void* pDeviceCtrl;    // the device controller
    void* pDevUIParam;    // the device option record
    DWORD dwEngine[2];    // kept for the engine
    char szText[520];     // message text (kind 0)
    int nKind;            // BURN_NOTIFY_*
    long lValue;          // by kind: a result, a percent, a state or the address of a text
};
// The layers of a DVD (IBurnDiscInfo::QueryDVDCapacity), filled whole.
struct BURN_DVD_LAYERS {
    int nLayerFormat;  // 2: a DVD-R DL (its layers recorded one after the other); 1: any other disc
    int nLayers;       // 1 or 2
    int nBookType;     // DVD book type (0 DVD-ROM, 1 DVD-RAM, 2 DVD-R, 3 DVD-RW, 9 DVD+RW,
                       // 10 DVD+R, 14 DVD+R DL); -1 for a CD
};
#pragma pack(pop)
static_assert(sizeof(_deviceinfotag) == 540, "recorder record");
static_assert(offsetof(_deviceinfotag, szDeviceName) == 260 && offsetof(_deviceinfotag, nAddress1) == 520 &&
                  offsetof(_deviceinfotag, nAddress2) == 524 && offsetof(_deviceinfotag, lTarget) == 528 &&
                  offsetof(_deviceinfotag, lLun) == 532 && offsetof(_deviceinfotag, lCaps) == 536,
              "recorder record layout");
static_assert(sizeof(_devicespeedinfotag) == 56, "speed record");
static_assert(offsetof(_devicespeedinfotag, bMaximum) == 44 && offsetof(_devicespeedinfotag, dwPerX) == 48 &&
                  offsetof(_devicespeedinfotag, dwSpeed) == 52,
              "speed record layout");
static_assert(sizeof(_cbnotify_tag) == 552, "notification record");
static_assert(offsetof(_cbnotify_tag, pBurnCallBack) == 4 && offsetof(_cbnotify_tag, pDeviceCtrl) == 8 &&
                  offsetof(_cbnotify_tag, pDevUIParam) == 12 && offsetof(_cbnotify_tag, dwEngine) == 16 &&
                  offsetof(_cbnotify_tag, szText) == 24 && offsetof(_cbnotify_tag, nKind) == 544 &&
                  offsetof(_cbnotify_tag, lValue) == 548,
              "notification record layout");
static_assert(sizeof(BURN_DVD_LAYERS) == 12, "layer record");

// Recorder kinds of EnumDevice.
#define BURN_RECORDERS_DVD 1  // recorders that write DVDs
#define BURN_RECORDERS_CD  2  // recorders that write CDs

// Enumeration callbacks: called once per record with its position and the
// caller's context; FALSE ends the enumeration.
typedef BOOL(CALLBACK* BURN_ENUM_DEVICE_PROC)(const _deviceinfotag* record, long index, long context);
typedef BOOL(CALLBACK* BURN_ENUM_SPEED_PROC)(const _devicespeedinfotag* record, long index, long context);

// Kinds of a notification record.
#define BURN_NOTIFY_MESSAGE  0   // szText, or lValue an engine status id (5901 to 5998)
#define BURN_NOTIFY_PROGRESS 1   // lValue a percent
#define BURN_NOTIFY_ENDED    2   // lValue the action's result (1 success)
#define BURN_NOTIFY_STATUS   3   // lValue the address of a status text
#define BURN_NOTIFY_PHASE    4   // lValue the engine phase
#define BURN_NOTIFY_THREAD   5   // lValue the engine thread state
#define BURN_NOTIFY_NOTE     10  // lValue the address of a text
#define BURN_NOTIFY_FINISHED 11

// How IBurnEngineStatus::NotifyFilter digests a record.  TRUE means the
// engine has taken the record; what its caller does then is its own.
//
// | kind        | the filter                                      | TRUE when                                  |
// |-------------|-------------------------------------------------|--------------------------------------------|
// | 0 message   | with an empty text and lValue an engine status  | the text is empty, or repeats the message  |
// |             | id, writes that status's text into szText       | passed last (a repeat is thinned out)      |
// | 1 progress  | thins the percents: one passes when it differs  | lValue is 0 to 100 and passes; FALSE for   |
// |             | from the last one passed and 250 ms went by     | the others                                 |
// |             | since, or it is 0 or 100, or the display time   |                                            |
// |             | was reset (ResetLastDispTime)                   |                                            |
// | 2 ended     | resets the display time and the last message    | always                                     |
// | 3 status    | remembers the text                              | the text is not empty and differs from the |
// |             |                                                 | last status passed                         |
// | 4, 5        | nothing                                         | always                                     |
// | 10 note     | nothing                                         | lValue addresses a text that is not empty  |
// | 11 finished | resets the display time                         | always                                     |
// | 6 to 9, >11 | nothing                                         | never                                      |
#define BURN_PROGRESS_INTERVAL_MS 250

// The engine's result for a DVD+VR recording (output types 66, 68, 72, 74,
// 75 and 76): the engine does not record in that format.
#define ENGINE_E_PLUS_VR_REFUSED ((HRESULT)0x8004148CL)  // 5260

// Engine message codes of the pre-burn checks (GetRCString).
#define BURN_MSG_NOT_READY       34153  // the recorder is not ready
#define BURN_MSG_NO_DISC         34154  // no disc that can be written
#define BURN_MSG_CONFIRM_WRITE   34186  // the disc holds data: write to it?
#define BURN_MSG_WRONG_FAMILY    34187  // a DVD for a CD project
#define BURN_MSG_ERASE_FIRST     34403  // a rewritable CD with data will be erased
#define BURN_MSG_PRESSED_DVD     34404  // a pressed DVD cannot be written
#define BURN_MSG_CD_ABOVE_700MB  32260  // the project is larger than 700 MB
#define BURN_MSG_DISC_TOO_SMALL  32263  // the project is larger than the disc's room

// Flag word of IEngineMediaInfo::GetDiscFlags (slot 14): the raw disc-state
// flags (ENGINE_DISC_*) and this bit.
#define ENGINE_DISC_VR_KEEPABLE 0x00080000u  // a DVD+RW's video-recording titles can be kept

// State word of IEngineMenuSpace::GetMenuSpace: a code in the low 4 bits.
#define ENGINE_MENU_SPACE_FREE 1u  // the disc reserves no menu space: the caller sizes its menus

// ---------------------------------------------------------------------------
// Interfaces.

// The layers of the disc in the selected recorder.  Answered by the device
// controller and by the dual-layer probe's device manager alike.
struct IBurnDiscInfo : public IUnknown {
    BURN_SLOTS_BEGIN
    BURN_PAD(3) BURN_PAD(4) BURN_PAD(5) BURN_PAD(6) BURN_PAD(7) BURN_PAD(8) BURN_PAD(9) BURN_PAD(10)
    BURN_PAD(11) BURN_PAD(12) BURN_PAD(13) BURN_PAD(14) BURN_PAD(15) BURN_PAD(16) BURN_PAD(17) BURN_PAD(18)
    BURN_PAD(19) BURN_PAD(20) BURN_PAD(21) BURN_PAD(22) BURN_PAD(23) BURN_PAD(24) BURN_PAD(25) BURN_PAD(26)
    BURN_PAD(27) BURN_PAD(28) BURN_PAD(29) BURN_PAD(30) BURN_PAD(31) BURN_PAD(32) BURN_PAD(33) BURN_PAD(34)
    BURN_PAD(35) BURN_PAD(36) BURN_PAD(37) BURN_PAD(38) BURN_PAD(39) BURN_PAD(40) BURN_PAD(41) BURN_PAD(42)
    BURN_PAD(43) BURN_PAD(44) BURN_PAD(45) BURN_PAD(46) BURN_PAD(47) BURN_PAD(48) BURN_PAD(49) BURN_PAD(50)
    BURN_PAD(51) BURN_PAD(52) BURN_PAD(53) BURN_PAD(54) BURN_PAD(55) BURN_PAD(56) BURN_PAD(57) BURN_PAD(58)
    BURN_PAD(59) BURN_PAD(60) BURN_PAD(61) BURN_PAD(62) BURN_PAD(63) BURN_PAD(64)
    // Raw disc-state flags, the layer record, the blocks the disc can still
    // take and its capacity (2048-byte blocks); each may be NULL.  Every out
    // is cleared first and filled whole on success.
    BURN_AT(65) virtual HRESULT STDMETHODCALLTYPE QueryDVDCapacity(DWORD* discFlags, BURN_DVD_LAYERS* layers,
                                                                  DWORD* usableBlocks, DWORD* capacityBlocks) = 0;
    // Raw disc-state flags and the blocks the disc can still take.
    BURN_AT(66) virtual HRESULT STDMETHODCALLTYPE QueryCDCapacity(DWORD* discFlags, DWORD* usableBlocks) = 0;
};

// Whole-recorder use by one job, across processes: TestAndSetBusy takes
// the recorder (S_OK) or answers ENGINE_E_BUSY while any job holds it, this
// process's included, or another party uses it; ClearBusy gives it back
// (S_FALSE when this process did not hold it).  A job of a process that has
// ended holds nothing.  While a job holds the recorder, other processes see
// it in use.
struct IBurnDeviceBusy : public IUnknown {
    BURN_SLOTS_BEGIN
    BURN_AT(3) virtual HRESULT STDMETHODCALLTYPE TestAndSetBusy() = 0;
    BURN_AT(4) virtual HRESULT STDMETHODCALLTYPE ClearBusy() = 0;
};

// The device controller (class CLSID_BurnDeviceCtrl): the recorders and the
// one it answers for, the active recorder.  A new controller answers for the
// recorder used last (the world keeps it), else the first recorder.  The
// tests answer FALSE without a recorder or a disc.  Media kinds:
//
// | test          | medium                           |
// |---------------|----------------------------------|
// | IsMediaKind3  | CD-RW                            |
// | IsMediaKind4  | DVD-ROM (pressed, any layers)    |
// | IsMediaKind5  | DVD-RAM                          |
// | IsMediaKind7  | DVD-R, one or two layers         |
// | IsMediaKind8  | DVD+R, one layer                 |
// | IsMediaKindA  | DVD-RW                           |
// | IsMediaKindB  | DVD+R DL                         |
//
// IsSupportFormatDVDPlusRW: a DVD+RW in a recorder that writes DVD+RW.
// The drive texts of LockDevice, LoadDevice and EjectDevice name a recorder
// by its letter ("E:"); NULL or "" is the active recorder.
struct IBurnDeviceCtrl : public IUnknown {
    BURN_SLOTS_BEGIN
    // kind: BURN_RECORDERS_DVD or BURN_RECORDERS_CD; count receives the
    // records passed.
    BURN_AT(3) virtual HRESULT STDMETHODCALLTYPE EnumDevice(BURN_ENUM_DEVICE_PROC callback, int kind, int* count,
                                                           long context) = 0;
    // The maximum-speed entry first, then each speed from the highest down;
    // none without a disc the recorder can write.  reserved is 0.
    BURN_AT(4) virtual HRESULT STDMETHODCALLTYPE EnumDeviceSpeed(BURN_ENUM_SPEED_PROC callback, int reserved,
                                                                int* count, long context) = 0;
    // Makes the recorder with these address numbers the active one and the
    // world's recorder used last.
    BURN_AT(5) virtual HRESULT STDMETHODCALLTYPE SetActiveDevice(int address1, int address2) = 0;
    // The five numbers of the recorder used last; ENGINE_E_NOT_BOUND when
    // none was chosen, ENGINE_E_DEVICE_GONE when it is gone.  The outs are
    // written only on success.
    BURN_AT(6) virtual HRESULT STDMETHODCALLTYPE GetLastUsedDriveRecord(int* address1, int* address2, long* target,
                                                                       long* lun, long* caps) = 0;
    // Raw disc-state flags; fails when no disc can be read (no disc, not
    // ready, in use).
    BURN_AT(7) virtual HRESULT STDMETHODCALLTYPE GetDeviceStatus(int* status) = 0;
    // Reads the recorder afresh; fails when it is not ready (spinning up, in
    // use, gone), not for an empty drive.
    BURN_AT(8) virtual HRESULT STDMETHODCALLTYPE Refresh() = 0;
    BURN_AT(9) virtual HRESULT STDMETHODCALLTYPE ShowAbout(HWND owner) = 0;
    // release 0 takes the recorder's lock, else gives it back.
    BURN_AT(10) virtual HRESULT STDMETHODCALLTYPE LockDevice(const char* drive, DWORD release, DWORD reserved) = 0;
    // Closes the tray.
    BURN_AT(11) virtual HRESULT STDMETHODCALLTYPE LoadDevice(const char* drive, DWORD reserved1, DWORD reserved2) = 0;
    // Opens the tray.
    BURN_AT(12) virtual HRESULT STDMETHODCALLTYPE EjectDevice(const char* drive, DWORD reserved1,
                                                             DWORD reserved2) = 0;
    BURN_AT(13) virtual BOOL STDMETHODCALLTYPE IsDiscPresent() = 0;
    BURN_AT(14) virtual BOOL STDMETHODCALLTYPE IsDVDMedia() = 0;
    BURN_AT(15) virtual BOOL STDMETHODCALLTYPE IsSupportFormatDVDPlusRW() = 0;
    BURN_AT(16) virtual BOOL STDMETHODCALLTYPE IsMediaKind5() = 0;
    BURN_AT(17) virtual BOOL STDMETHODCALLTYPE IsMediaKind4() = 0;
    BURN_AT(18) virtual BOOL STDMETHODCALLTYPE IsMediaKind8() = 0;
    BURN_AT(19) virtual BOOL STDMETHODCALLTYPE IsMediaKind7() = 0;
    BURN_AT(20) virtual BOOL STDMETHODCALLTYPE IsMediaKindA() = 0;
    BURN_AT(21) virtual BOOL STDMETHODCALLTYPE IsMediaKindB() = 0;
    BURN_AT(22) virtual BOOL STDMETHODCALLTYPE IsBlankDisc() = 0;
    BURN_AT(23) virtual BOOL STDMETHODCALLTYPE IsMediaKind3() = 0;
    // The disc holds data: writing to it wants the user's word.
    BURN_AT(24) virtual BOOL STDMETHODCALLTYPE IsConfirmNeeded() = 0;
    // The 2048-byte blocks the disc can still take (0 for a closed disc).
    BURN_AT(25) virtual HRESULT STDMETHODCALLTYPE GetCapacitySectors(DWORD* sectors) = 0;
    // The same room in MB (rounded down).
    BURN_AT(26) virtual HRESULT STDMETHODCALLTYPE GetFreeSpaceMB(DWORD* megabytes) = 0;
    BURN_AT(27) virtual BOOL STDMETHODCALLTYPE IsSupportBurnProof() = 0;
    BURN_AT(28) virtual BOOL STDMETHODCALLTYPE IsSupportWriteTest() = 0;
    BURN_AT(29) virtual BOOL STDMETHODCALLTYPE IsSupportAppendableDVD() = 0;
    BURN_AT(30) virtual BOOL STDMETHODCALLTYPE IsSupportAppendableCD() = 0;
    // A rewritable disc that this recorder writes.
    BURN_AT(31) virtual BOOL STDMETHODCALLTYPE IsErasable() = 0;
    BURN_AT(32) virtual BOOL STDMETHODCALLTYPE IsDVDWriter() = 0;
    BURN_AT(33) virtual BOOL STDMETHODCALLTYPE IsCDWriter() = 0;
    // The recorder writes DVD+RW, whose format can finish after an eject.
    BURN_AT(34) virtual BOOL STDMETHODCALLTYPE IsSupportQuickEject() = 0;
    // A write (or format) or an erase runs on the recorder.
    BURN_AT(35) virtual BOOL STDMETHODCALLTYPE IsBurning() = 0;
    BURN_AT(36) virtual BOOL STDMETHODCALLTYPE IsErasing() = 0;
};

// The engine status object (class CLSID_BurnEngine).
struct IBurnEngineStatus : public IUnknown {
    BURN_SLOTS_BEGIN
    // Digests a notification record (the table above).
    BURN_AT(3) virtual BOOL STDMETHODCALLTYPE NotifyFilter(_cbnotify_tag* record) = 0;
    // Shows the engine's message for code in a message box over owner (the
    // caller's text below it, when given) until the user closes it.
    BURN_AT(4) virtual HRESULT STDMETHODCALLTYPE ShowErrorCode(HWND owner, long code, const char* text) = 0;
    // The engine's text for a result code (an engine failure 0x80041389 to
    // 0x80041643) or a message code (BURN_MSG_*, an engine result's or status's
    // id) into 260 characters; HRESULT_FROM_WIN32(ERROR_NOT_FOUND) for a code
    // without a text (the buffer then holds "").
    BURN_AT(5) virtual HRESULT STDMETHODCALLTYPE GetRCString(DWORD code, char* buffer) = 0;
    // The next progress record passes whatever the time.
    BURN_AT(6) virtual HRESULT STDMETHODCALLTYPE ResetLastDispTime() = 0;
    // The pre-burn checks accept the disc in the active recorder (reserved
    // 0); ENGINE_E_NO_MEDIUM without a disc.
    BURN_AT(7) virtual HRESULT STDMETHODCALLTYPE AcceptDisc(int reserved) = 0;
};

// The data of the disc in the active recorder (class CLSID_BurnDiscData): a
// state word that its burns keep with the disc (world key DataState) and the
// volume label of the data on it.
struct IBurnDiscData : public IUnknown {
    BURN_SLOTS_BEGIN
    BURN_AT(3) virtual HRESULT STDMETHODCALLTYPE GetDataState(DWORD* state) = 0;
    BURN_AT(4) virtual HRESULT STDMETHODCALLTYPE SetDataState(DWORD state) = 0;
    // The label of the disc's last session (Joliet, else ISO 9660) into 260
    // characters; "" for a disc without data.
    BURN_AT(5) virtual HRESULT STDMETHODCALLTYPE GetVolumeLabel(char* label) = 0;
    // Clears the state word.
    BURN_AT(6) virtual HRESULT STDMETHODCALLTYPE ResetData() = 0;
};

// The device manager of the dual-layer probe: one recorder chosen by its
// address numbers; answers IBurnDiscInfo for it.
struct IEngineLayerDevices : public IUnknown {
    BURN_SLOTS_BEGIN
    BURN_PAD(3) BURN_PAD(4) BURN_PAD(5) BURN_PAD(6)
    BURN_AT(7) virtual HRESULT STDMETHODCALLTYPE SelectDevice(int address1, int address2) = 0;
    BURN_PAD(8) BURN_PAD(9) BURN_PAD(10) BURN_PAD(11) BURN_PAD(12) BURN_PAD(13) BURN_PAD(14) BURN_PAD(15)
    BURN_PAD(16) BURN_PAD(17) BURN_PAD(18) BURN_PAD(19) BURN_PAD(20) BURN_PAD(21) BURN_PAD(22) BURN_PAD(23)
    BURN_PAD(24) BURN_PAD(25) BURN_PAD(26) BURN_PAD(27) BURN_PAD(28) BURN_PAD(29) BURN_PAD(30) BURN_PAD(31)
    // Non-zero when the selected recorder writes double-layer discs.
    BURN_AT(32) virtual BOOL STDMETHODCALLTYPE IsDoubleLayerWriter() = 0;
};

// The dual-layer probe (class CLSID_EngineLayerProbe, in process).
struct IEngineLayerProbe : public IUnknown {
    BURN_SLOTS_BEGIN
    // The host's options (0, 1, 0, 1, 1) and two module handles of its
    // libraries (either may be NULL); the probe keeps them as given.
    BURN_AT(3) virtual HRESULT STDMETHODCALLTYPE Initialize(int option1, int option2, int option3, int option4,
                                                           int option5, HMODULE module1, HMODULE module2) = 0;
    BURN_PAD(4)
    // Its device manager (IEngineLayerDevices), one reference for the
    // caller; E_UNEXPECTED before Initialize.
    BURN_AT(5) virtual HRESULT STDMETHODCALLTYPE GetDeviceManager(IUnknown** manager) = 0;
};

// Menu space of a video-recording disc, on the media-information class.
struct IEngineMenuSpace : public IUnknown {
    BURN_SLOTS_BEGIN
    // The recorder of a drive text or recorder tag ("E:").
    BURN_AT(3) virtual HRESULT STDMETHODCALLTYPE Open(const char* tag, int reserved1, int reserved2) = 0;
    BURN_PAD(4) BURN_PAD(5) BURN_PAD(6) BURN_PAD(7) BURN_PAD(8) BURN_PAD(9) BURN_PAD(10) BURN_PAD(11)
    BURN_PAD(12) BURN_PAD(13) BURN_PAD(14) BURN_PAD(15) BURN_PAD(16) BURN_PAD(17) BURN_PAD(18)
    // The state word (ENGINE_MENU_SPACE_*) and the sectors the disc reserves
    // for menus.  A disc holding video-recording titles answers
    // ENGINE_E_PLUS_VR_REFUSED.
    BURN_AT(19) virtual HRESULT STDMETHODCALLTYPE GetMenuSpace(DWORD* state, DWORD* reservedSectors, int reserved1,
                                                              int reserved2) = 0;
};
