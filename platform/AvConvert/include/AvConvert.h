#pragma once
// AvConvert.dll: the output reuse manager of the burn pages and the content
// builder.  CReuseMgr is an option set (CBurnDevUIParam) that also knows
// which sources a disc takes as they are, converts the others into the
// disc's format (MPEG-1 or MPEG-2 in the disc's packs) and keeps what it
// converted in a cache of the working folder, so that a later build with
// the same settings takes the converted file again.
//
// Units: frames of a source are its display frames, from 0, an end
// excluded; frame rates are frames per second x 1000 (SAVEDATA's unit);
// lengths of motion menus are seconds.  A manager is used by one thread at
// a time.

#include <windows.h>

#include <afx/CString.h>
#include <burnmanager/BurnManager.h>
#include <Q32VIDEO.h>

// ------------------------------------------------------------------ units

// The frames of a motion-menu page: its length in seconds times the frame
// rate (frames per second x 1000), divided by 1000, whole frames.
inline DWORD AvcMotionMenuFrames(DWORD seconds, DWORD rateX1000) {
    return (DWORD)((unsigned long long)seconds * rateX1000 / 1000);
}
// The frame at a time in seconds (whole frames, rounded down).
inline DWORD AvcFrameAt(double seconds, DWORD rateX1000) {
    return seconds <= 0 ? 0 : (DWORD)(seconds * rateX1000 / 1000.0 + 1e-9);
}

// ------------------------------------------------------ conversion checks

// The mode of fnIsVideoNeedConvert, and GetAllNeedConvertFileNo's parameter
// (fnGetConvertParam gives the one the profile asks for).
#define AVC_MODE_KEEP_COMPLIANT 4  // a source the disc takes as it is goes on as it is
#define AVC_MODE_CONVERT_ALL 8     // every source is converted to the saved settings

// fnIsVideoNeedConvert's flags.  A source that needs converting answers
// both: the low byte 4 (ask again: a second call with the same arguments
// answers nonzero) and bit 8.  A source the disc takes answers 0.
#define AVC_CHECK_AGAIN 0x04
#define AVC_NEEDS_CONVERSION 0x100

// fnSetProfile's flags (the content builder's conversion flags).
#define AVC_PROFILE_KEEP_COMPLIANT 0x04     // with 0x20: compliant sources are kept
#define AVC_PROFILE_CONVERT 0x08            // compliant sources are converted too
#define AVC_PROFILE_REMULTIPLEX 0x20        // compliant sources are re-multiplexed, not re-coded
#define AVC_PROFILE_ALWAYS_VIDEO 0x40       // every source is converted
#define AVC_PROFILE_ALWAYS_AUDIO 0x80       // every source with sound is converted
#define AVC_PROFILE_NO_MPEG_AUDIO_NTSC 0x100  // an NTSC DVD takes no MPEG audio
#define AVC_PROFILE_NORMALIZE 0x800         // sound is normalised (which converts it)
#define AVC_PROFILE_OUTPUT_66 0x2000
#define AVC_PROFILE_NO_AC3_PLAY 0x4000      // AC3 sound cannot be decoded here
#define AVC_PROFILE_NO_AC3_ENCODE 0x8000
#define AVC_PROFILE_OUTPUT_73 0x100000
#define AVC_PROFILE_OUTPUT_17 0x200000
#define AVC_PROFILE_OUTPUT_33 0x400000

// What fnPrepareCheckConvertTitleDS fills: the source, its range and what
// the check found (the reason names the file).
struct AVC_CHECK_RECORD {
    DWORD cbSize;             // sizeof, set by the caller
    char szSource[MAX_PATH];
    DWORD dwIn, dwOut;        // frames; dwOut 0: to the end
    char szAudio[MAX_PATH];   // a sound file that replaces the source's ("" none)
    int nNormalize;           // 1: normalise the sound
    int nNormalizeFactor;     // the peak to normalise to, percent of full scale (0: 89)
    int nSections;            // 1: the title is several sections of the source
    DWORD dwFlags;            // the answer's flags
    char szReason[512];       // why it needs converting, or why it cannot be used
};

// ----------------------------------------------------------- conversions

// A conversion's progress, 0 to 100; FALSE stops it (E_ABORT).
typedef BOOL (*PFN_AVC_PROGRESS)(int percent, void* context);

// The message posted to the caller's window when the converter begins a
// file: wParam its number in the run (from 0), lParam the run's files.
#define WM_AVC_CONVERTING_FILE (WM_USER + 0x434)

struct AVC_CONVERT_REQUEST {
    DWORD cbSize;
    LPCSTR pszSource;
    DWORD dwIn, dwOut;          // frames; dwOut 0: to the end
    LPCSTR pszAudio;            // replacing sound, or NULL
    int nSocket;                // a socket reserved for it, or -1 for the next free one
    HWND hwndNotify;            // gets WM_AVC_CONVERTING_FILE; may be NULL
    int nFile, nFiles;          // its number in the run
    PFN_AVC_PROGRESS pfnProgress;
    void* pContext;
};

// A section of a source, in its display frames: from dwFirst up to, not
// including, dwEnd.
struct AVC_STREAM_SECTION {
    DWORD dwFirst, dwEnd;
};
// Sections of one MPEG program stream (a DVD+VR recording's stream file) to
// copy: each widened to whole groups of pictures (from the group holding
// its first frame to the end of the group holding its last), one after the
// other, its packs as they are.
struct AVC_STREAM_SECTIONS {
    LPCSTR pszSource;
    int nCount;
    const AVC_STREAM_SECTION* pSections;
};

// ------------------------------------------------------------ the manager

class CReuseMgr : public CBurnDevUIParam {
public:
    CReuseMgr();
    // The source clip of a single-title build: the file and its range; the
    // second form with a replacing sound file.
    virtual void SetSourceClip(LPCSTR source, DWORD in, DWORD out);
    virtual void SetSourceClip(LPCSTR source, LPCSTR audio, DWORD in, DWORD out);
    virtual ~CReuseMgr();
    CReuseMgr(const CReuseMgr&) = delete;
    CReuseMgr& operator=(const CReuseMgr&) = delete;

    // The working folder: the content builder writes the string, the pages
    // use the setter; converted files go into its "AvCache" folder.
    CString m_strWorkingDirectory;
    CString fnGetWorkingDirectory();
    void fnSetWorkingDirectory(LPCSTR folder);
    CString GetSourceClip(DWORD* in, DWORD* out, CString* audio);

    // The conversion profile of the content builder: time base (0 or 1
    // NTSC, 2 PAL), disc format (1 DVD, 2 Video CD, 4 SVCD, 32 DVD+VR),
    // AVC_PROFILE_* flags, the resampling quality.  Without a profile the
    // saved settings and this option set decide.
    void fnSetProfile(int timeBase, int discFormat, DWORD flags, int quality);
    DWORD fnGetProfileFlags();
    // AVC_MODE_KEEP_COMPLIANT or AVC_MODE_CONVERT_ALL, as the profile (or
    // GetDoNotConvertCompliantFile) asks.
    int fnGetConvertParam();

    // The saved encoding settings (444 bytes).  SetSaveData uses the
    // caller's block (NULL: none); fnCopySaveData copies it into the
    // manager's own; GetSaveData is the one in use.
    void SetSaveData(SAVEDATA* saved);
    BOOL fnCopySaveData(const SAVEDATA* saved);
    SAVEDATA* GetSaveData();

    // Prepares the check of a title: fills the record and keeps its
    // normalising and sections for the checks of that source that follow;
    // the source's file information goes into the saved settings.  A
    // negative result when the source cannot be read (the reason in the
    // record and fnGetLastError).
    HRESULT fnPrepareCheckConvertTitleDS(AVC_CHECK_RECORD* record, LPCSTR source, DWORD in, DWORD out, LPCSTR audio,
                                         int normalize, int factor, SAVEDATA* saved, int sections);
    // Whether a source must be converted for the disc (flags above): 1 it
    // must, 0 the disc takes it; a negative result, with the reason naming
    // the file, for a source that cannot be read or decoded here.
    long fnIsVideoNeedConvert(LPCSTR source, DWORD in, DWORD out, LPCSTR audio, DWORD* flags, int mode, int reserved);
    CString fnGetLastError();
    // Why the last source checked needs converting ("" when it does not).
    CString fnGetLastCheckReason();

    // The cache.  A socket is a numbered place for one converted file:
    // GetNextEmptyCacheSocket a free one (-1 none left), its file name, and
    // SetCacheSocketAddLater reserves it for a source whose file is added
    // to the cache when its conversion completes.
    int GetNextEmptyCacheSocket();
    CString GetTmpConvertFileName(int socket);
    BOOL SetCacheSocketAddLater(int socket, LPCSTR source, DWORD in, DWORD out, LPCSTR audio);
    // A converted file of the source with the current settings; FALSE when
    // the cache has none (or its source changed since).
    BOOL fnGetConvertedFile(LPCSTR source, DWORD in, DWORD out, LPCSTR audio, CString& converted);
    // Reads the cache of the working folder, dropping entries whose file is
    // gone or whose source changed.  S_OK also when there is none yet.
    HRESULT LoadAllConvertedFile();
    // Deletes every converted file and the cache.
    HRESULT fnClearCache();

    // Converts a source into the disc's format and adds it to the cache
    // (a compliant source that only needs its packs is re-multiplexed).
    // converted: the file.  E_ABORT when the progress stopped it (nothing
    // left behind); a failure names the file in fnGetLastError.
    HRESULT fnConvertFile(const AVC_CONVERT_REQUEST& request, CString& converted);
    // Copies sections of a program stream into one file (see above).
    HRESULT fnCopyStreamFileToHD(const AVC_STREAM_SECTIONS& sections, LPCSTR output);

    // The frame duration of a file as the video reader gives it: one frame
    // (of an audio file: one sample) lasts num / den seconds.  FALSE when
    // the file does not open.
    static BOOL fnGetFrameDuration(LPCSTR path, DWORD* num, DWORD* den);

    struct Impl;

private:
    Impl* m_pImpl;
};
