#pragma once
// The burn page (BurnPanel.dll) and the program that shows it: the export
// that makes the page, the page's face for the host (IBurnPageInstance), the
// host's data face (IBurnPageHost), the host's event receiver and the five
// settings records they exchange.
//
// Host and page share the class library's DLL (afx.dll): the records hold
// its CStrings, and either side may write them.  Faces count their slots
// from 0 (they are not IUnknown); every entry is pinned with PAGE_AT(n).
// Every call runs on the thread that owns the page's window.

#include <windows.h>

#include <cstddef>

#include "afx/Afx.h"
#include "engine/DiscJobServices.h"  // IBurnEngineSink, JOB_ENGINE_RECORD

#define PAGE_SLOTS_BEGIN enum : int { kFirstPageSlot_ = __COUNTER__ + 1 };
#define PAGE_AT(n) static_assert(__COUNTER__ - kFirstPageSlot_ == (n), "this entry is not at slot " #n);

// ---------------------------------------------------------------------------
// Settings records, exchanged whole by kind number (IBurnPageHost slots 3
// and 4).  Each starts with its table pointer.

enum BurnRecordKind {
    BURNREC_ENGINE_OPTIONS = 0,  // CEngineOptionSet
    BURNREC_RECORDING = 1,       // CRecordSettings
    BURNREC_OUTPUT = 2,          // COutputSettings
    BURNREC_DISC = 3,            // CDiscSettings
    BURNREC_PROJECT = 4,         // CProjectSettings
};

class CBurnPageRecord {
public:
    virtual ~CBurnPageRecord() {}
};

class CEngineOptionSet : public CBurnPageRecord {
public:
    CEngineOptionSet() : dwUnderrun(0), dwEject(0), dwTestWrite(0), dwLeaveOpen(0), dwPassThrough1(0),
                         dwUnderrunSupported(0), dwTestWriteSupported(0), dwEjectSupported(0),
                         dwLeaveOpenSupported(0), dwPassThrough2(0), dwPassThrough3(0) {}
    DWORD dwUnderrun;            // engine option 15
    DWORD dwEject;               // option 18
    DWORD dwTestWrite;           // option 16
    DWORD dwLeaveOpen;           // option 17
    DWORD dwPassThrough1;
    DWORD dwUnderrunSupported;   // support of option 15
    DWORD dwTestWriteSupported;  // 16
    DWORD dwEjectSupported;      // 18
    DWORD dwLeaveOpenSupported;  // 17
    DWORD dwPassThrough2;
    DWORD dwPassThrough3;
};

class CRecordSettings : public CBurnPageRecord {
public:
    CRecordSettings() : dwFlagA(0), dwFlagB(0), dwFlagC(0), dwFlagD(0), dwExtraFlag1(0), dwExtraFlag2(0) {}
    DWORD dwFlagA, dwFlagB, dwFlagC, dwFlagD;  // the recording options dialog's flags
    DWORD dwExtraFlag1, dwExtraFlag2;          // the extra-text dialog's flags
    CString strExtraText1, strExtraText2;      // and its texts
};

class COutputSettings : public CBurnPageRecord {
public:
    COutputSettings()
        : dwDetailView(0), dwBurnToDisc(0), dwMakeFolder(0), dwMakeImage(0), strFolder("C:\\"), strImage("C:\\") {}
    DWORD dwDetailView;
    DWORD dwBurnToDisc;
    DWORD dwMakeFolder;  // make a DVD folder
    DWORD dwMakeImage;   // make an image file
    CString strFolder;   // the DVD folder
    CString strImage;    // the image file
};

class CDiscSettings : public CBurnPageRecord {
public:
    CDiscSettings() : wRecorder(0), wSpeed(0), dwCopies(1) {}
    WORD wRecorder;  // recorder index
    WORD wSpeed;     // speed index
    DWORD dwCopies;
    CString strName;  // the output name (volume label)
};

class CProjectSettings : public CBurnPageRecord {
public:
    CProjectSettings() : dwValues() {}
    // The values the page reads (index into dwValues).
    enum { kContentMode = 3, kShortNames = 5, kAfterPlay = 8, kRepeat = 9 };
    CString strText;
    DWORD dwValues[10];
};

static_assert(sizeof(CString) == 4, "a CString is one pointer");
static_assert(sizeof(CBurnPageRecord) == 4, "records start with their table pointer");
static_assert(sizeof(CEngineOptionSet) == 4 + 11 * 4, "table pointer and eleven 32-bit values");
static_assert(sizeof(CRecordSettings) == 4 + 6 * 4 + 2 * 4, "table pointer, six values, two strings");
static_assert(sizeof(COutputSettings) == 4 + 4 * 4 + 2 * 4, "table pointer, four values, two strings");
static_assert(sizeof(CDiscSettings) == 4 + 2 + 2 + 4 + 4, "table pointer, two words, copies, name");
static_assert(sizeof(CProjectSettings) == 4 + 4 + 10 * 4, "table pointer, a string, ten values");

// ---------------------------------------------------------------------------
// The host's data face (the export's second argument).

// Disc kinds (GetDiscKind).
enum { BURNPAGE_VCD = 0, BURNPAGE_SVCD = 1, BURNPAGE_DVD = 2 };
// PrepareOutput's reason when the host refuses to save before a job.
enum { BURNPAGE_REFUSED_SAVE = 4 };

struct IBurnPageHost {
    PAGE_SLOTS_BEGIN
    // Told 1 when a burn or erase starts and 0 when it ends.
    PAGE_AT(0) virtual BOOL STDMETHODCALLTYPE SetBusy(int busy, int reserved) = 0;
    // The project's work folder.
    PAGE_AT(1) virtual BOOL STDMETHODCALLTYPE GetWorkPath(CString* path, int reserved) = 0;
    // what 3: value is a ULONGLONG (the disc content size); what 4: an int.
    PAGE_AT(2) virtual BOOL STDMETHODCALLTYPE GetSizeValue(int what, void* value, CString* text, int reserved) = 0;
    // read 1: fills the record of that kind from the project; read 0: stores it.
    PAGE_AT(3) virtual BOOL STDMETHODCALLTYPE ExchangeRecord(int kind, CBurnPageRecord* record, BOOL read,
                                                             int reserved) = 0;
    PAGE_AT(4) virtual BOOL STDMETHODCALLTYPE StoreRecord(int kind, CBurnPageRecord* record, int reserved) = 0;
    PAGE_AT(5) virtual BOOL STDMETHODCALLTYPE GetChangeMark(int* value, int reserved) = 0;
    PAGE_AT(6) virtual BOOL STDMETHODCALLTYPE GetDiscKind(int* kind, int reserved) = 0;
    // The host's project object (an IafServiceObject answering IProjectSource).
    PAGE_AT(7) virtual BOOL STDMETHODCALLTYPE GetProjectObject(void** project, int reserved) = 0;
    // 0: refused (reason BURNPAGE_REFUSED_SAVE: the project was not saved);
    // a non-zero stop ends the start without a word.
    PAGE_AT(8) virtual BOOL STDMETHODCALLTYPE PrepareOutput(int* stop, BOOL recordFlag, int* reason) = 0;
    // 1 forbids reusing the previous build.
    PAGE_AT(9) virtual int STDMETHODCALLTYPE GetRebuildRule() = 0;
    PAGE_AT(10) virtual BOOL STDMETHODCALLTYPE GetItemCount(int* count) = 0;
    PAGE_AT(11) virtual BOOL STDMETHODCALLTYPE GetExtraValue(int* value) = 0;
    // Fills record and returns it.
    PAGE_AT(12) virtual JOB_ENGINE_RECORD* STDMETHODCALLTYPE GetEngineRecord(JOB_ENGINE_RECORD* record) = 0;
    PAGE_AT(13) virtual BOOL STDMETHODCALLTYPE SetOutputName(CString* name) = 0;
    // Empty: the host has no name.
    PAGE_AT(14) virtual BOOL STDMETHODCALLTYPE GetOutputName(CString* name) = 0;
    // drive is the recorder's drive text ("E:" and a NUL) packed into 32 bits;
    // non-zero: the recorder must not be used.
    PAGE_AT(15) virtual BOOL STDMETHODCALLTYPE IsDriveRefused(DWORD drive) = 0;
    PAGE_AT(16) virtual BOOL STDMETHODCALLTYPE GetSizes(ULONGLONG* disc, ULONGLONG* work, ULONGLONG* image,
                                                       ULONGLONG* folder, CString* discText, CString* workText,
                                                       CString* imageText, CString* folderText) = 0;
};

// The host's event receiver (the export's third argument): slot 0 gets the
// engine's events (IBurnEngineSink slot 1) with the page's recording record.
struct IBurnPageEventReceiver {
    PAGE_SLOTS_BEGIN
    PAGE_AT(0) virtual BOOL STDMETHODCALLTYPE OnBurnEvent(int a, int b, int c, CRecordSettings* settings,
                                                          int reserved1, int reserved2) = 0;
};

// ---------------------------------------------------------------------------
// The page's face for the host.

struct IBurnPageInstance {
    PAGE_SLOTS_BEGIN
    // Reads the host's state into the page; FALSE when the host cannot count
    // its items.
    PAGE_AT(0) virtual BOOL STDMETHODCALLTYPE Refresh() = 0;
    // FALSE while a job runs.
    PAGE_AT(1) virtual BOOL STDMETHODCALLTYPE CanLeave() = 0;
    PAGE_AT(2) virtual BOOL STDMETHODCALLTYPE IsIdle() = 0;
    // In the parent's client coordinates; an empty rectangle is ignored.
    PAGE_AT(3) virtual void STDMETHODCALLTYPE SetLayout(const RECT* place) = 0;
    // what 1: the disc kind became value; then (any what) the sizes are
    // read again and the meter drawn.
    PAGE_AT(4) virtual void STDMETHODCALLTYPE SetPageType(int what, int value) = 0;
    PAGE_AT(5) virtual void STDMETHODCALLTYPE LoadFromProject() = 0;
    // Destroys the page (ask IsIdle first).
    PAGE_AT(6) virtual int STDMETHODCALLTYPE Shutdown() = 0;
    // Writes records 2, 3 and 1 to the host.
    PAGE_AT(7) virtual BOOL STDMETHODCALLTYPE SaveToProject() = 0;
    PAGE_AT(8) virtual BOOL STDMETHODCALLTYPE SaveIfIdle() = 0;
    PAGE_AT(9) virtual void STDMETHODCALLTYPE ReloadSettings() = 0;
};

// The export (plain C name): the page's face, made on the first call as a
// child of pParent at *place and shown with nCmdShow; later calls move and
// show it and ignore the host pointers.  NULL when there is no parent window
// or the page cannot be made (a host refusing a record, no resources).
typedef IBurnPageInstance*(__cdecl* PFN_GET_BURN_PAGE_INSTANCE)(CWnd* pParent, IBurnPageHost* pHost,
                                                                IBurnPageEventReceiver* pReceiver,
                                                                const RECT* place, int nCmdShow);
#define BURNPAGE_EXPORT_NAME "gfnGetBurnPageInstance"

// ---------------------------------------------------------------------------
// Where the page's delay-loaded libraries (SkinCtl, GdiPlusTool, ShareComm,
// ErrorReport, q32Comm) come from.  A host may publish a hook table in the
// environment variable GLOBAL_HOOK_ENVIRONMENT_STRING: the table's address in
// decimal digits.  The page consults it at every delay-load event.

#define BURNPAGE_HOOK_VARIABLE "GLOBAL_HOOK_ENVIRONMENT_STRING"

enum DelayLoadEvent {
    DELAYLOAD_START = 0,           // a delay-loaded call begins
    DELAYLOAD_PRE_LOAD = 1,        // before loading: a module to use instead
    DELAYLOAD_PRE_RESOLVE = 2,     // before resolving: a function to use instead
    DELAYLOAD_LOAD_FAILED = 3,     // the library could not be loaded: a module
    DELAYLOAD_RESOLVE_FAILED = 4,  // the function was not found: a function
    DELAYLOAD_END = 5,
};

// What one delay-load event is about.
struct DELAYLOAD_PROC {
    BOOL fImportByName;
    union {
        LPCSTR szProcName;
        DWORD dwOrdinal;
    };
};

struct DELAYLOAD_INFO {
    DWORD cb;               // sizeof(DELAYLOAD_INFO)
    const void* pidd;       // the import's descriptor
    FARPROC* ppfn;          // where the function's address goes
    LPCSTR szDll;           // the library's name
    DELAYLOAD_PROC dlp;     // the function
    HMODULE hmodCur;        // the library, once loaded
    FARPROC pfnCur;         // the function, once found
    DWORD dwLastError;      // the error of a failed load or look-up
};
static_assert(sizeof(DELAYLOAD_INFO) == 36, "nine 32-bit fields");

typedef FARPROC(WINAPI* PFN_DELAYLOAD_HOOK)(unsigned event, DELAYLOAD_INFO* info);

struct BURNPAGE_HOOK_TABLE {
    PFN_DELAYLOAD_HOOK pfnNotify;   // events 0, 1, 2, 5
    PFN_DELAYLOAD_HOOK pfnFailure;  // events 3, 4
};

// The structured exceptions of a failed delay load (no hook gave a module or
// a function); the exception's first argument is the DELAYLOAD_INFO.
#define DELAYLOAD_EXCEPTION_MODULE 0xC06D007EUL
#define DELAYLOAD_EXCEPTION_PROC 0xC06D007FUL
