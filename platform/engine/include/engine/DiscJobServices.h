#pragma once
// The engine's job services for the slide-show authoring program: service
// objects made through DvdClient (include/DvdClient.h) that build a
// project of slide shows into a Video CD, a Super Video CD or a DVD in a
// work folder and write it to a DVD folder, an image file and a recorder's
// disc; the recorder, its speeds and its disc; the project checks, the
// space dump and the work-space cleaner.  They live in TxDiscJobs.dll
// beside the engine and drive the engine's virtual recorders (WORLD.md):
// each object works in the world named when it was made.
//
// Every entry is declared after JOB_AT(n) or as JOB_PAD(n), which checks at
// compile time that it sits at slot n of the table (service interfaces are
// not IUnknown: they count from slot 0).  Padding entries answer 0.  Results
// are bytes, non-zero on success; a failing call fills the error information
// it was given (category AFCAT_ENGINE_JOB, severity AF_SEVERITY_FAILED).
//
// Calls may come from any thread; a job's worker calls run on the caller's
// worker thread and report to the callback face given to IDiscJob slot 0.

#include <windows.h>

#include <DvdClient.h>
#include <ErrorReport.h>

#include <cstddef>

// ---------------------------------------------------------------------------
// Slot pinning.

#define JOB_SLOTS_BEGIN enum : int { kFirstJobSlot_ = __COUNTER__ + 1 };
#define JOB_AT(n) static_assert(__COUNTER__ - kFirstJobSlot_ == (n), "this entry is not at slot " #n);
#define JOB_PAD(n) \
    JOB_AT(n) virtual BYTE STDMETHODCALLTYPE Reserved##n() { return 0; }

#define JOB_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    static const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

// ---------------------------------------------------------------------------
// Class ids (afCreateObject).

// The job service: IDiscJob, IDiscRecorder, IDiscJobOptions.
JOB_GUID(CLSID_DiscJobService, 0xA76AA02D, 0x5E1A, 0x4B82, 0x8B, 0x73, 0x0C, 0xEB, 0x2E, 0x6D, 0x9A, 0xC9);
// Writer 1, the show writer: renders every slide show as a stream of the
// disc's format (pictures and sound) into the work folder.
JOB_GUID(CLSID_ShowWriter, 0x3181B22A, 0x9728, 0x4087, 0xAE, 0x5B, 0xB6, 0x01, 0xC1, 0x9E, 0xAD, 0x4C);
// Writer 2, the menu writer: draws the disc's menu page (a picture of every
// show's first slide, numbered) when the content mode asks for a menu.
JOB_GUID(CLSID_MenuWriter, 0xF327F8E4, 0xBCEA, 0x4A50, 0xA4, 0x35, 0xE9, 0xF0, 0xAF, 0x1A, 0x92, 0x7B);
JOB_GUID(CLSID_DiscProjectChecker, 0x00CFFC17, 0x1C3A, 0x4FA8, 0xBA, 0x6C, 0x4E, 0x63, 0xD2, 0x6E, 0xEE, 0x4E);
// The engine project of slide shows (ISlideShowProject and the four
// project interfaces below).
JOB_GUID(CLSID_SlideShowProject, 0x4B3BD5C7, 0x1A03, 0x45AA, 0xB7, 0x97, 0xC1, 0x65, 0xA2, 0x50, 0x84, 0xE7);
JOB_GUID(CLSID_DiscSpaceDump, 0x4407C060, 0xC93C, 0x4087, 0xB1, 0x61, 0xAE, 0xA3, 0xEB, 0xD6, 0x89, 0x53);
JOB_GUID(CLSID_WorkSpaceCleaner, 0x2A07E071, 0x0711, 0x4302, 0xB2, 0x93, 0x2B, 0xA4, 0xDB, 0xC2, 0x1F, 0xE1);

// ---------------------------------------------------------------------------
// Interface ids (slot 0 of a service object).

JOB_GUID(IID_IDiscJob, 0x665AFB7F, 0x8A65, 0x4001, 0x87, 0x14, 0x6A, 0xF6, 0x5C, 0xC5, 0x39, 0xDC);
JOB_GUID(IID_IDiscRecorder, 0xD9FA6AAD, 0x3596, 0x418D, 0x82, 0xBC, 0xC4, 0xE4, 0x73, 0xB7, 0xDA, 0x87);
JOB_GUID(IID_IDiscJobOptions, 0xDCD1AE31, 0x9776, 0x4495, 0x8B, 0x74, 0x6C, 0x31, 0x8A, 0x63, 0xC3, 0x0A);
JOB_GUID(IID_IContentWriter, 0xD5AA40BF, 0x321E, 0x4E14, 0x98, 0x40, 0xB2, 0x50, 0x14, 0x25, 0x8F, 0x09);
JOB_GUID(IID_IContentWriterMode, 0x516BB9DB, 0xACC8, 0x4DEE, 0x9A, 0x19, 0xD0, 0x4D, 0x17, 0x6D, 0xC4, 0xBB);
JOB_GUID(IID_IDiscProjectChecker, 0xAC6B6629, 0xCA02, 0x4713, 0x84, 0x16, 0x76, 0x04, 0x00, 0xFA, 0x76, 0x27);
JOB_GUID(IID_IProjectSource, 0x886E72EB, 0xADE6, 0x49CC, 0xBE, 0x85, 0x30, 0x82, 0x90, 0x33, 0xBE, 0x19);
JOB_GUID(IID_IEngineProjectItems, 0xD473E4E7, 0x53A1, 0x4443, 0x8C, 0xD9, 0x7D, 0xD6, 0xFF, 0x83, 0x14, 0xCA);
JOB_GUID(IID_IEngineProjectDisc, 0x437DC8C4, 0xD0A6, 0x4E39, 0x8E, 0x40, 0xE8, 0x01, 0x28, 0xF4, 0x79, 0xBE);
JOB_GUID(IID_IProjectDiscModel, 0x72396330, 0xBC6C, 0x487A, 0x85, 0xAB, 0xA5, 0xDA, 0x0E, 0x15, 0x75, 0xE3);
JOB_GUID(IID_IEngineProjectState, 0xCA7683FE, 0xB68D, 0x4C0B, 0xBE, 0xF4, 0x99, 0x95, 0x05, 0xAB, 0xCE, 0xBF);
JOB_GUID(IID_ISlideShowProject, 0x1E8469B4, 0x47B9, 0x4740, 0x9C, 0x3D, 0xA2, 0xC5, 0xE2, 0x32, 0x1C, 0xDA);
JOB_GUID(IID_IDiscSpaceDump, 0xB63FAAA9, 0xAE6B, 0x45E9, 0xB3, 0xDA, 0x48, 0x34, 0x60, 0xCF, 0x1C, 0xAE);
JOB_GUID(IID_IWorkSpaceCleaner, 0xE79D16D1, 0x6F20, 0x4933, 0x8A, 0xE0, 0x91, 0x4A, 0xA7, 0x06, 0x77, 0x3E);

// ---------------------------------------------------------------------------
// Error information.

// The category of every failure of these objects.
JOB_GUID(AFCAT_ENGINE_JOB, 0x87FBD9EE, 0xDBDA, 0x4461, 0x96, 0x62, 0x13, 0xBB, 0x42, 0xDB, 0x4C, 0xFE);
// Detail identifiers: which object failed (the values: the engine's
// HRESULT, when one was met, and the slot called).
JOB_GUID(AFDETAIL_DISC_JOB, 0x561D2737, 0xD71B, 0x41DA, 0x81, 0x6D, 0xE7, 0x8D, 0x3E, 0xAF, 0x7B, 0xE9);
JOB_GUID(AFDETAIL_CONTENT_WRITER, 0x6B445CE5, 0xEDC5, 0x414A, 0x94, 0xBB, 0x3C, 0xB0, 0xE8, 0x26, 0xC2, 0x3A);
JOB_GUID(AFDETAIL_RECORDER, 0xB6E39DFF, 0x442F, 0x404D, 0x9B, 0xCD, 0xDC, 0x11, 0x7D, 0x87, 0x70, 0xCA);

// Codes of AFCAT_ENGINE_JOB (1 to 45).  The codes the burn page names a
// text for are the ones a user meets; the others are faults of a caller.
enum EngineJobError {
    JOBERR_OUT_OF_MEMORY = 1,
    JOBERR_BAD_ARGUMENT = 2,         // a NULL pointer or a value out of range
    JOBERR_NOT_INITIALISED = 3,      // IDiscJob slot 0 was not called, or slot 1 ended it
    JOBERR_UNKNOWN_INTERFACE = 4,    // the object does not answer that interface
    JOBERR_NO_RECORDER = 5,          // no recorder, or none selected
    JOBERR_RECORDER_INDEX = 6,       // a recorder or speed index out of the list
    JOBERR_NO_DISC = 7,              // no disc in the recorder, or it is not ready
    JOBERR_DISC_NOT_WRITABLE = 8,    // the disc cannot take this disc kind (closed, pressed, wrong family)
    JOBERR_RECORDER_BUSY = 9,        // another program uses the recorder
    JOBERR_RECORDER_GONE = 10,       // the recorder was removed
    JOBERR_WORLD = 11,               // the recorders' world cannot be used
    JOBERR_OPTION_UNKNOWN = 12,      // an option number these objects do not know
    JOBERR_WRITE_FAILED = 13,        // writing the disc failed
    JOBERR_ERASE_FAILED = 14,        // erasing the disc failed
    JOBERR_NOT_ERASABLE = 15,        // the disc cannot be erased
    JOBERR_NO_PROJECT = 16,          // no engine project, or not one of these objects
    JOBERR_NO_SHOWS = 17,            // the project holds no slide show
    JOBERR_SHOW_UNREADABLE = 18,     // a slide show document cannot be read
    JOBERR_TOO_MANY_TITLES = 19,     // more shows than the disc kind plays
    JOBERR_RENDER_FAILED = 20,       // a show could not be rendered (a picture or sound unreadable)
    JOBERR_AUTHORING_FAILED = 21,    // the disc's structure could not be built
    JOBERR_WORK_FOLDER = 22,         // the work folder cannot be made or written
    JOBERR_NO_BUILD = 23,            // nothing built to write (slot 3 did not succeed)
    JOBERR_DISK_FULL = 24,           // the hard disk ran out of space
    JOBERR_LEVEL = 25,               // a level other than 1, 3 and 7
    JOBERR_IMAGE_NAME = 26,          // an image file name the disc kind cannot be written as
    JOBERR_FOLDER_NAME = 27,         // a DVD folder path that cannot be used
    JOBERR_FOLDER_FAILED = 28,       // the DVD folder could not be written
    JOBERR_REUSE_MISSING = 29,       // a reuse was asked with no build to reuse
    JOBERR_JOB_RUNNING = 30,         // a job runs already on this object
    JOBERR_NO_OUTPUT = 31,           // no output switched on
    JOBERR_DUMP_FAILED = 32,         // the space dump could not be written
    JOBERR_CLEAN_FAILED = 33,        // the work space could not be cleaned
    JOBERR_SOUND_FAILED = 34,        // reserved: the show's sound alone
    JOBERR_MENU_FAILED = 35,         // the menu page could not be drawn
    JOBERR_PREPARE_MISSING = 36,     // a writer ran without its prepare call
    JOBERR_DISC_TOO_SMALL = 37,      // the disc is too small for the content
    JOBERR_CONTENT_TOO_LARGE = 38,   // the content is larger than the disc kind allows
    JOBERR_TIMEOUT = 39,             // reserved
    JOBERR_CANCELLED = 40,           // the job was cancelled
    JOBERR_IMAGE_FAILED = 41,        // the image file could not be written
    JOBERR_NAME_REFUSED = 42,        // the volume name cannot be used
    JOBERR_CONTENT_TOO_LONG = 43,    // the shows play longer than the disc kind holds
    JOBERR_SPEED_REFUSED = 44,       // the recorder refused the speed
    JOBERR_ENGINE = 45,              // another failure of the engine (its HRESULT in value 1)
};

// ---------------------------------------------------------------------------
// Numbers.

// Levels: the content mask of a job's disc.
#define JOB_LEVEL_VCD 1
#define JOB_LEVEL_SVCD 3
#define JOB_LEVEL_DVD 7

// Disc kinds of the project (ISlideShowProject::SetDiscKind), as the host
// numbers them.
#define JOB_KIND_VCD 0
#define JOB_KIND_SVCD 1
#define JOB_KIND_DVD 2

// Disc types (IDiscRecorder slots 15 and 22).  The whole disc's capacity
// (sizeA) counts for the rewritable types and the pressed DVD, the room
// left (sizeB) for the others.
#define JOB_DISC_NONE 0         // no disc, tray open or not ready
#define JOB_DISC_UNUSABLE 1     // a disc no video disc can go on (CD-ROM, DVD-RAM, a closed write-once disc)
#define JOB_DISC_CD_R 2
#define JOB_DISC_CD_RW 3
#define JOB_DISC_DVD_ROM 4      // pressed: refused
#define JOB_DISC_DVD_R 5
#define JOB_DISC_DVD_RW 6
#define JOB_DISC_DVD_PLUS_R 7
#define JOB_DISC_DVD_PLUS_RW 8
#define JOB_DISC_DVD_DL 9       // DVD+R DL or DVD-R DL

// Disc states (IDiscRecorder slot 22).
#define JOB_STATE_BLANK 0
#define JOB_STATE_APPENDABLE 1  // holds data and can take more
#define JOB_STATE_CLOSED 2      // holds data and takes no more (a rewritable one only when erased)

// Option numbers (IDiscJobOptions slots 0 and 2).  flag/value as slot 2
// takes them.
#define JOB_OPT_ERASE 0          // slot 0 only: the recorder's disc can be erased
#define JOB_OPT_RESET 1          // (1, NULL): a new job's options begin: all but the work path, the level
                                 // and the output switches go back to their defaults
#define JOB_OPT_VOLUME_NAME 2    // (1, text): the disc's volume name (at most 32 characters)
#define JOB_OPT_FOLDER_PATH 3    // (1, text): the DVD folder (its VIDEO_TS folder or the folder that takes it)
#define JOB_OPT_IMAGE_PATH 4     // (1, text): the image file (".iso" for a DVD; ".ixa" or ".ixb" for a Video CD or SVCD)
#define JOB_OPT_WORK_PATH 5      // (1, text): the work folder the build goes into
#define JOB_OPT_LEVEL 6          // (0, int*): the level
#define JOB_OPT_COPIES 14        // (1, int*): discs to write (1 to 100); each after the first waits for a blank disc
#define JOB_OPT_UNDERRUN 15      // (flag, NULL): buffer-underrun protection
#define JOB_OPT_TEST_WRITE 16    // (flag, NULL): simulate first, then write
#define JOB_OPT_LEAVE_OPEN 17    // (flag, NULL): leave the disc open; never supported (players read finalised discs)
#define JOB_OPT_EJECT 18         // (flag, NULL): open the tray when the discs are written
#define JOB_OPT_SETTINGS_CHANGED 23  // (flag, NULL): the recording settings changed since the last job
#define JOB_OPT_MENU 25          // (1, int*): 1 gives the disc a menu of its shows
#define JOB_OPT_SHORT_NAMES 27   // (flag, NULL): file names of the DVD folder and image in 8.3 form only
#define JOB_OPT_REPEAT 28        // (1, int*): the disc starts again after its last show
#define JOB_OPT_AFTER_PLAY 29    // (1, int*): after a show: 1 back to the menu, 2 the next show, 3 stop

// Engine progress codes (the callback face's slot 1 (code, a, b, 0); a
// text is passed as its address in *a).
#define JOB_PROGRESS_STARTED 0   // burn: a build or write begins (*a the level)
#define JOB_PROGRESS_STAGE 2     // burn: the stage a part begins (*a JOB_STAGE_*)
#define JOB_PROGRESS_RESULT 5    // burn: the build or write ended (*a 1 success, 0 failure); erase: failed
#define JOB_PROGRESS_PART_BEGIN 7   // *a a text
#define JOB_PROGRESS_PERCENT 8      // *a 0 to 100 of the part
#define JOB_PROGRESS_PART_END 9     // *a a text (burn); erase: the erase ended
#define JOB_PROGRESS_TEXT 10        // burn: *a a text
// Stages of the disc job's parts.
#define JOB_STAGE_BUILD 1
#define JOB_STAGE_FOLDER 2
#define JOB_STAGE_IMAGE 3
#define JOB_STAGE_TEST_WRITE 4
#define JOB_STAGE_WRITE 5
// Erase: 0 begins, 7, 8 and 9 as above, 5 failed.  Code 4 (erase done) is
// the caller's own: it runs it when IDiscJob slot 4 succeeds.
#define JOB_PROGRESS_ERASE_DONE 4

// Events to the page's sink (IBurnEngineSink slot 1 (event, value, 0)).
#define JOB_EVENT_BUILD_BEGINS 1   // value: the level
#define JOB_EVENT_OUTPUT_MADE 2    // value: JOB_OUTPUT_*
#define JOB_EVENT_JOB_ENDED 3      // value: 1 success, 0 failure or cancelled
#define JOB_EVENT_ERASED 4         // value: 1 success, 0 failure
#define JOB_OUTPUT_BUILD 0
#define JOB_OUTPUT_FOLDER 1
#define JOB_OUTPUT_IMAGE 2
#define JOB_OUTPUT_DISC 3

// Reasons of the project checker (IDiscProjectChecker slots 0 and 1).
#define JOB_REASON_NOTHING 1        // no show, or a project without titles
#define JOB_REASON_TOO_MANY 2       // more shows than the level plays (Video CD and SVCD 98, DVD 99)
#define JOB_REASON_TOO_LONG 4       // the shows play longer than the level holds
#define JOB_REASON_ITEMS_DIFFER 5   // the host's items and the project's titles differ, or an item is off
#define JOB_REASON_OTHER_KIND 8     // the project was made for another level

// The host's engine record (16 bytes, IBurnPageHost GetEngineRecord): kept
// with a build and compared for its reuse; the first value is the TV
// system of the disc (0 PAL, 1 NTSC), the others are zero.
struct JOB_ENGINE_RECORD {
    DWORD dwTvSystem;
    DWORD dwReserved[3];
};
static_assert(sizeof(JOB_ENGINE_RECORD) == 16, "four 32-bit values");

#pragma pack(push, 4)
// One recorder (IDiscRecorder slot 2): 280 bytes.
struct JOB_RECORDER_ENTRY {
    char szName[260];   // "E: VENDOR MODEL REVISION", NUL-terminated
    char szDrive[4];    // "E:"
    DWORD dwCaps;       // engine capability flags (ENGINE_CAP_*)
    DWORD dwBufferKB;
    DWORD dwDiscType;   // JOB_DISC_* of the disc in it when listed
    DWORD dwReserved;
};
// One write speed (IDiscRecorder slot 3): 72 bytes; the maximum-speed entry
// comes first.
struct JOB_SPEED_ENTRY {
    char szText[44];    // "16x", "2.4x"; "Max" for the maximum-speed entry
    DWORD bMaximum;     // at offset 44
    DWORD dwKBps;       // 0 for the maximum-speed entry
    DWORD dwPerX;       // KB/s of 1x (176 CD, 1385 DVD)
    DWORD dwReserved[4];
};
#pragma pack(pop)
static_assert(sizeof(JOB_RECORDER_ENTRY) == 280 && offsetof(JOB_RECORDER_ENTRY, szDrive) == 260 &&
                  offsetof(JOB_RECORDER_ENTRY, dwCaps) == 264 && offsetof(JOB_RECORDER_ENTRY, dwDiscType) == 272,
              "recorder entry");
static_assert(sizeof(JOB_SPEED_ENTRY) == 72 && offsetof(JOB_SPEED_ENTRY, bMaximum) == 44 &&
                  offsetof(JOB_SPEED_ENTRY, dwKBps) == 48,
              "speed entry");

// Sizes of a project (ISlideShowProject::EstimateSizes), in bytes.
struct JOB_PROJECT_SIZES {
    ULONGLONG disc;    // what goes on the disc
    ULONGLONG work;    // the build in the work folder (streams and the disc's files or image)
    ULONGLONG image;   // the image file
    ULONGLONG folder;  // the DVD folder (0 for a Video CD or SVCD)
};
static_assert(sizeof(JOB_PROJECT_SIZES) == 32, "four 64-bit sizes");

// ---------------------------------------------------------------------------
// Faces of the caller that the job calls.

// The page's engine sink, given to IDiscJob slot 0.
struct IBurnEngineSink {
    JOB_SLOTS_BEGIN
    JOB_AT(0) virtual BOOL STDMETHODCALLTYPE Ready() = 0;  // returns TRUE
    JOB_AT(1) virtual BOOL STDMETHODCALLTYPE OnEngineEvent(int event, int value, int reserved) = 0;
};

// The job controller's callback face, given to IDiscJob slot 0.  The job
// calls slot 1 only; slot 2 destroys the controller and is never called
// by the engine.
struct IDiscJobCallback {
    JOB_SLOTS_BEGIN
    JOB_AT(0) virtual BOOL STDMETHODCALLTYPE Ready() = 0;
    JOB_AT(1) virtual BOOL STDMETHODCALLTYPE OnProgress(int* code, int* a, int* b, void* reserved) = 0;
    JOB_AT(2) virtual void STDMETHODCALLTYPE Destroy() = 0;
    JOB_AT(3) virtual BOOL STDMETHODCALLTYPE QueryItems(int* out) = 0;
};

// ---------------------------------------------------------------------------
// The job service's interfaces.

// The disc job.  Slot 3 builds the level's disc in the work folder (the
// streams the writers left there, or the previous build when reuse is set)
// and makes the DVD folder and the image file when they are switched on;
// slot 10 writes the build to the recorder's disc when burning is switched
// on.  Both run on the caller's thread and report to the callback.
struct IDiscJob {
    JOB_SLOTS_BEGIN
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE Init(const char* workPath, IBurnEngineSink* sink,
                                                  IDiscJobCallback* callback, int one, int reserved1,
                                                  int reserved2) = 0;
    JOB_AT(1) virtual BYTE STDMETHODCALLTYPE Uninit(int reserved1, int reserved2) = 0;
    JOB_PAD(2)
    JOB_AT(3) virtual BYTE STDMETHODCALLTYPE Build(int reserved, IafServiceObject* project, BYTE reuse,
                                                   const JOB_ENGINE_RECORD* record, int reserved1, int reserved2,
                                                   CafErrorInfo* error) = 0;
    JOB_AT(4) virtual BYTE STDMETHODCALLTYPE Erase(int reserved1, int reserved2, CafErrorInfo* error) = 0;
    // (1, 0, 0) stops a running build, write or erase; (0, 0, 0) clears
    // the stop for a new job.
    JOB_AT(5) virtual BYTE STDMETHODCALLTYPE Cancel(int cancel, int reserved1, int reserved2) = 0;
    // Parts (100 progress units each) that slots 3 and 10 report with the
    // options set: the build, the folder, the image, one per disc written.
    JOB_AT(6) virtual BYTE STDMETHODCALLTYPE Estimate(int* parts, int two, int one, const JOB_ENGINE_RECORD* record,
                                                      int itemCount, int reserved) = 0;
    JOB_PAD(7)
    JOB_PAD(8)
    // ok: the previous build in the work folder can serve again (same level
    // and record, its sources unchanged, its files all there).
    JOB_AT(9) virtual BYTE STDMETHODCALLTYPE IsReusable(BYTE* ok, const JOB_ENGINE_RECORD* record, int level,
                                                        int reserved, CafErrorInfo* error) = 0;
    JOB_AT(10) virtual BYTE STDMETHODCALLTYPE Write(int reserved, CafErrorInfo* error) = 0;
};

// The recorders and the selected one's disc.
struct IDiscRecorder {
    JOB_SLOTS_BEGIN
    // 1: recorders that write DVDs; 2: recorders that write CDs.
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE SetMediaClass(int mediaClass, int reserved) = 0;
    JOB_AT(1) virtual BYTE STDMETHODCALLTYPE Refresh(int reserved1, int reserved2) = 0;
    // entries NULL: the count only; else count entries are filled.
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE ListRecorders(WORD* count, JOB_RECORDER_ENTRY* entries,
                                                           int reserved) = 0;
    JOB_AT(3) virtual BYTE STDMETHODCALLTYPE ListSpeeds(WORD* count, JOB_SPEED_ENTRY* entries,
                                                        CafErrorInfo* error) = 0;
    JOB_AT(4) virtual BYTE STDMETHODCALLTYPE SelectRecorder(int index, int one, int reserved) = 0;
    JOB_AT(5) virtual BYTE STDMETHODCALLTYPE GetRecorder(int* index, int reserved) = 0;
    JOB_AT(6) virtual BYTE STDMETHODCALLTYPE SelectSpeed(int index, int reserved) = 0;
    JOB_PAD(7)
    // Writes "E:" and a NUL (3 bytes).
    JOB_AT(8) virtual BYTE STDMETHODCALLTYPE GetDrive(char* drive, int reserved) = 0;
    // The recorder settings dialog, modal over owner.
    JOB_AT(9) virtual BYTE STDMETHODCALLTYPE ShowSettings(HWND owner, int reserved) = 0;
    // A WM_DEVICECHANGE: result 2 when the recorders changed (the list is
    // read again and the first recorder selected), 3 when the disc of a
    // listed recorder changed, 0 for anything else.
    JOB_AT(10) virtual BYTE STDMETHODCALLTYPE DeviceChange(int* result, WPARAM wParam, LPARAM lParam,
                                                           int reserved) = 0;
    JOB_PAD(11)
    JOB_PAD(12)
    // Close (13) and open (14) the tray of the drive slot 8 wrote.
    JOB_AT(13) virtual BYTE STDMETHODCALLTYPE CloseTray(const char* drive, int r1, int r2, int r3) = 0;
    JOB_AT(14) virtual BYTE STDMETHODCALLTYPE OpenTray(const char* drive, int r1, int r2, int r3) = 0;
    JOB_AT(15) virtual BYTE STDMETHODCALLTYPE GetDiscType(int* type, int reserved) = 0;
    JOB_PAD(16)
    // The disc is ready (spun up, not in use).
    JOB_AT(17) virtual BYTE STDMETHODCALLTYPE IsDiscReady(BYTE* result, int reserved) = 0;
    // The disc is blank.
    JOB_AT(18) virtual BYTE STDMETHODCALLTYPE IsDiscBlank(BYTE* result, int reserved) = 0;
    JOB_PAD(19)
    // The disc holds data and can be erased before writing.
    JOB_AT(20) virtual BYTE STDMETHODCALLTYPE IsDiscErasable(BYTE* result, int reserved) = 0;
    JOB_PAD(21)
    // valid: a disc was read; sizeA its capacity, sizeB the room left, both
    // in MB (2^20 bytes); state JOB_STATE_*.
    JOB_AT(22) virtual BYTE STDMETHODCALLTYPE GetDiscInfo(BYTE* valid, int* type, int* sizeA, int* sizeB,
                                                          WORD* state, CafErrorInfo* error) = 0;
};

// The job's options.
struct IDiscJobOptions {
    JOB_SLOTS_BEGIN
    // Whether an option applies to the selected recorder and its disc.
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE IsSupported(BYTE* supported, int option, int reserved) = 0;
    JOB_PAD(1)
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE SetOption(int flag, const void* value, int option,
                                                       CafErrorInfo* error) = 0;
    JOB_PAD(3)
    JOB_AT(4) virtual BYTE STDMETHODCALLTYPE SetMakeImage(BOOL on, int reserved) = 0;
    JOB_PAD(5)
    JOB_AT(6) virtual BYTE STDMETHODCALLTYPE SetMakeFolder(BOOL on, int reserved) = 0;
    JOB_PAD(7)
    JOB_AT(8) virtual BYTE STDMETHODCALLTYPE SetBurn(BOOL on, int reserved) = 0;
};

// ---------------------------------------------------------------------------
// Writers and the checker.

// Both writers.  Slot 0 names the work folder (that of a disc job's slot 0;
// the writer reports through that job's callback); slot 1 runs on the
// caller's thread; slot 2 stops a run from another thread; slot 3 gives the
// parts slot 1 reports (100 progress units each).
struct IContentWriter {
    JOB_SLOTS_BEGIN
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE Prepare(const char* workPath, CafErrorInfo* error) = 0;
    JOB_AT(1) virtual BYTE STDMETHODCALLTYPE Run(IafServiceObject* project, HWND notify, CafErrorInfo* error) = 0;
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE Cancel(int reserved) = 0;
    JOB_AT(3) virtual BYTE STDMETHODCALLTYPE Estimate(IafServiceObject* project, int* parts, CafErrorInfo* error) = 0;
};

// Writer 2's content mode: 0 no menu, other values a menu page of the shows.
struct IContentWriterMode {
    JOB_SLOTS_BEGIN
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE SetMode(int contentMode, int reserved) = 0;
};

struct IDiscProjectChecker {
    JOB_SLOTS_BEGIN
    // items: count values, 1 for every host item that goes on the disc;
    // itemQuery: the level the project was made for (the callback's slot 3);
    // projectTotal: the project's titles.  ok, or reason JOB_REASON_*.
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE Check(BYTE* ok, int* reason, int level, int count, int itemQuery,
                                                   const int* items, int projectTotal, int reserved1,
                                                   int reserved2) = 0;
    // value: the shows' playing time in seconds.
    JOB_AT(1) virtual BYTE STDMETHODCALLTYPE CheckMore(BYTE* ok, int* reason, int level, int value, int r1, int r2,
                                                       int r3, int r4) = 0;
    // ok when a disc of that type can take the level; value: the disc's
    // class (0 none, 1 CD, 2 DVD).
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE CheckMedia(BYTE* ok, int* value, int level, int discType, int one,
                                                        int reserved) = 0;
};

// ---------------------------------------------------------------------------
// Projects.

// The host's project object answers this: slot 1 makes an engine project
// (a new object of afCreateObject, which the caller frees) from the host's
// slide shows.
struct IProjectSource {
    JOB_SLOTS_BEGIN
    JOB_PAD(0)
    JOB_AT(1) virtual BYTE STDMETHODCALLTYPE GetEngineProject(IafServiceObject** project, CafErrorInfo* error) = 0;
};

// what of IEngineProjectItems: the titles on the disc.
#define JOB_ITEMS_ON_DISC 4

// The engine project's counts: slot 2 its shows, slot 3 the titles that
// play before them (none for slide shows); the project's total is the sum.
struct IEngineProjectItems {
    JOB_SLOTS_BEGIN
    JOB_PAD(0)
    JOB_PAD(1)
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE CountShows(int what, int* value, CafErrorInfo* error) = 0;
    JOB_AT(3) virtual BYTE STDMETHODCALLTYPE CountLeadTitles(int what, int* value, CafErrorInfo* error) = 0;
};

// The project's disc model (an object the project owns).
struct IProjectDiscModel {
    JOB_SLOTS_BEGIN
    JOB_PAD(0) JOB_PAD(1) JOB_PAD(2) JOB_PAD(3) JOB_PAD(4) JOB_PAD(5) JOB_PAD(6) JOB_PAD(7) JOB_PAD(8) JOB_PAD(9)
    JOB_PAD(10)
    // The level the project is made for.
    JOB_AT(11) virtual BYTE STDMETHODCALLTYPE GetLevel(int* level) = 0;
};

struct IEngineProjectDisc {
    JOB_SLOTS_BEGIN
    JOB_PAD(0)
    JOB_PAD(1)
    // The disc model (IProjectDiscModel), owned by the project.
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE GetDiscModel(IProjectDiscModel** model) = 0;
};

struct IEngineProjectState {
    JOB_SLOTS_BEGIN
    JOB_PAD(0)
    // Set when the project changed since its sizes were last estimated.
    JOB_AT(1) virtual BYTE STDMETHODCALLTYPE IsChanged(BYTE* changed) = 0;
    // Brings the estimate up to date (0).
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE Update(int reserved) = 0;
};

// Ours: what the host puts into an engine project.
struct ISlideShowProject {
    JOB_SLOTS_BEGIN
    // Removes every show.
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE Clear() = 0;
    // A slide-show document (SnvSlide's format), read at once; its media
    // are read when the show is rendered.
    JOB_AT(1) virtual BYTE STDMETHODCALLTYPE AddShow(const char* showPath, CafErrorInfo* error) = 0;
    JOB_AT(2) virtual BYTE STDMETHODCALLTYPE SetDiscKind(int kind) = 0;  // JOB_KIND_*
    JOB_AT(3) virtual BYTE STDMETHODCALLTYPE SetName(const char* name) = 0;
    JOB_AT(4) virtual BYTE STDMETHODCALLTYPE SetTvSystem(int ntsc) = 0;  // 0 PAL, 1 NTSC
    JOB_AT(5) virtual BYTE STDMETHODCALLTYPE GetShowCount(int* count) = 0;
    // The sizes of the project's outputs, and its playing time in seconds.
    JOB_AT(6) virtual BYTE STDMETHODCALLTYPE EstimateSizes(JOB_PROJECT_SIZES* sizes, int* seconds,
                                                           CafErrorInfo* error) = 0;
};

// ---------------------------------------------------------------------------
// The dump and the cleaner.

struct IDiscSpaceDump {
    JOB_SLOTS_BEGIN
    // Writes the project's space layout (its shows and their sizes, the
    // totals) as text lines to path.  project: an engine project, or a
    // host's project object (IProjectSource).
    JOB_AT(0) virtual BYTE STDMETHODCALLTYPE Dump(IafServiceObject* project, const char* path, int reserved) = 0;
};

struct IWorkSpaceCleaner {
    JOB_SLOTS_BEGIN
    JOB_PAD(0) JOB_PAD(1) JOB_PAD(2) JOB_PAD(3) JOB_PAD(4) JOB_PAD(5) JOB_PAD(6) JOB_PAD(7) JOB_PAD(8) JOB_PAD(9)
    // Deletes the builds kept in the work folders of this process's disc
    // jobs (none while a job runs in that folder); freed: the bytes freed
    // (at most 2^31 - 1).
    JOB_AT(10) virtual BYTE STDMETHODCALLTYPE Clean(int reserved1, int* freed, int reserved2, int reserved3) = 0;
};
