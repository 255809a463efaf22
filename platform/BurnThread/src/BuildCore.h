#pragma once
// The build core both burn-thread bases run: it turns the play lists into a
// DVD-Video, Video CD or Super Video CD (sources converted by the reuse
// manager where the disc does not take them, image sequences and frame
// sources coded, menu pages from their bitmaps or the motion callback),
// writes it as a folder, an image file or both, and has it recorded.  What
// differs between the faces - how progress and results reach the caller,
// the cache questions, how a disc is recorded - comes through CoreHooks.
//
// This header names neither face's option set; each face fills a CoreJob.

#include <windows.h>

#include <map>
#include <string>

class CPlayListComposite;
class CReuseMgr;
class IBurnFrameSource;
struct ILayoutFolder;

namespace btcore {

// Job phases (the engine's phase numbers).
const int kPhaseBuilding = 2;
const int kPhaseOutputDone = 3;
const int kPhaseRecording = 5;
const int kPhaseRecorded = 6;

class CoreHooks {
public:
    virtual ~CoreHooks() {}
    // Overall percent (0 to 100; -1 asks only whether the user cancelled);
    // true: the user cancelled.
    virtual bool Progress(int percent) = 0;
    virtual void Status(const std::string& text) = 0;
    virtual void Phase(int phase) = 0;
    virtual void Log(const std::string& text) = 0;
    // The derived class's extra files into the disc's root.
    virtual HRESULT RomData(ILayoutFolder* root) = 0;
    // The cache questions (arg an int* for 0 to 3, the path for 4 to 7).
    virtual long Cache(unsigned type, long arg) = 0;
    // The motion-menu frame callback; false when there is none.
    virtual bool HasMotion() = 0;
    virtual long Motion(int type, int track, int page, unsigned long frame, BITMAPINFOHEADER** image) = 0;
    // Title-set reports of a DVD build (BURNTHREAD_WM_VTS_*).
    virtual void TitleSets(int count) = 0;
    virtual void TitleSetSize(int set, ULONGLONG bytes) = 0;
    // Records the image file to the disc in the active recorder, reporting
    // through Progress(from..to).
    virtual HRESULT Record(const std::string& image, int format, int from, int to) = 0;
    // The engine's text for a result (for refusals before anything is
    // written); "" when it has none.
    virtual std::string ResultText(HRESULT hr) = 0;
};

struct CoreJob {
    CPlayListComposite* firstPlay = nullptr;
    CPlayListComposite* titles = nullptr;
    CPlayListComposite* menus = nullptr;
    CReuseMgr* reuse = nullptr;
    const std::map<std::string, IBurnFrameSource*>* frameSources = nullptr;  // by "{GUID}" in upper case

    int format = 1;          // 1 DVD, 2 Video CD, 4 SVCD
    int outputType = 64;
    bool folder = false;     // a DVD folder at folderRoot (VIDEO_TS and AUDIO_TS inside)
    std::string folderRoot;
    bool image = false;      // an image file at imagePath
    std::string imagePath;
    bool disc = false;       // record to the disc
    bool keepImage = false;  // make an image for a later recording (at imagePath, else in scratch)
    bool takeCache = false;  // ask the cache (types 0 to 3) first
    std::string scratch;     // the scratch folder for intermediate outputs
    std::string label;
    int tv = -1;             // 0 NTSC, 1 PAL; -1 the reuse manager's saved settings
    bool antiFlicker = false;
    int afterPlay = 0;       // 0 the menu, 1 the next title, 2 stop
    bool repeat = false;
    bool acceptMpegNtsc = false;
    int svcdWidth = 480;
};

struct CoreResult {
    std::string folder;      // the DVD folder written or taken ("" none)
    std::string image;       // the image written or taken ("" none)
    ULONGLONG bytes = 0;     // the disc's content
};

// Runs the job (on the caller's thread, with COM initialised).
HRESULT RunBuild(const CoreJob& job, CoreHooks& hooks, CoreResult* result);

// Erases the disc of the recorder with this drive letter (full or quick),
// reporting through hooks.Progress.
HRESULT EraseDisc(char drive, bool full, CoreHooks& hooks);

// Records an image file with the engine's image burner to the recorder
// with this drive letter.
struct RecordSettings {
    long speedKBps = 0;  // 0 the highest
    bool burnProof = true;
};
HRESULT RecordImage(const std::string& image, char drive, CoreHooks& hooks, int from, int to, bool simulate,
                    const RecordSettings& settings);

// Opens (true) or closes the recorder's tray.
HRESULT SetTray(char drive, bool open);

// Opens the recorder's tray, tells the user to insert a blank disc and
// waits until one is there (S_OK) or the user cancels (E_ABORT).
HRESULT WaitForBlankDisc(char drive, CoreHooks& hooks);

// Deletes a folder with everything in it (refuses "", a root, a relative path).
void DeleteTree(const std::string& folder);

std::string GuidKey(const GUID& guid);

}  // namespace btcore
