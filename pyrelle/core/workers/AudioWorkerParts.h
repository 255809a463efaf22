#pragma once
// What the audio workers share: the recorder they write with, the write
// flags of a request, and the loop that writes one job's copies.

#include <windows.h>

#include <functional>
#include <string>

#include <engine/EngineInterfaces.h>

struct AUDIO_BURN_REQUEST;
class CProgressSink;

// A fixed-width text field up to its NUL or its end.
template <size_t N>
std::string gfnFieldText(const char (&field)[N]) {
    size_t n = 0;
    while (n < N && field[n]) ++n;
    return std::string(field, n);
}

// An object of the engine's device-client class answering iid.
template <class T>
T* gfnCreateEngineObject(REFIID iid, HRESULT* hr) {
    void* object = nullptr;
    *hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_ALL, iid, &object);
    if (FAILED(*hr)) object = nullptr;
    return static_cast<T*>(object);
}

// Image write flags: 0x1 option A, 0x8 without option B, 0x10 option C,
// 0x800 without track mode B.  A disc write adds 0x4 unless it simulates.
DWORD gfnAudioWriteFlags(const AUDIO_BURN_REQUEST* request, BOOL disc);

// The recorder of a job: its bound client, drive control and (when asked
// for) disc information, and whether this job holds its lock.
class CAudioRecorder {
public:
    CAudioRecorder() {}
    ~CAudioRecorder() { Release(); }

    // Binds to the drive's recorder and reads it afresh (client slot 10).
    HRESULT Open(int drive, BOOL withDiscInfo);
    // Gives a lock this job still holds back, then lets everything go.
    void Release();

    // After a simulation: takes the recorder from the engine's pass (one
    // retry after telling the user), waits for it to be ready and gives it
    // back for the real write.
    HRESULT HandOver();

    IEngineRecorderClient* client = nullptr;
    IEngineDeviceControl* control = nullptr;
    IEngineDiscInfo* info = nullptr;
    BOOL locked = FALSE;

private:
    CAudioRecorder(const CAudioRecorder&) = delete;
    CAudioRecorder& operator=(const CAudioRecorder&) = delete;
};

// One write of a copy: the copy scope's callback and the flags.
typedef std::function<HRESULT(IUnknown* progress, DWORD flags)> AUDIO_COPY_WRITE;

// Writes the request's copies (a simulation first with bTestWrite), asking
// for the next disc between them.  `result` is the job's result so far;
// the answer is the job's result.  The job scope's cancel answer is looked
// at before each copy when checkCancel is set.
HRESULT gfnWriteAudioCopies(const AUDIO_BURN_REQUEST* request, CAudioRecorder& recorder, CProgressSink& job,
                            BOOL checkCancel, const AUDIO_COPY_WRITE& write, HRESULT result);

// The copies of the request, held to 1..99 as the page keeps them.
int gfnAudioCopyCount(const AUDIO_BURN_REQUEST* request);

// An audio DVD's sample rate, which decoded sources deliver directly.
const DWORD kDvdRate = 48000;
// An audio DVD's TV system (0 NTSC, 1 PAL) from the audio-DVD settings
// ("TVSystem"), with a menu or without one.
int gfnAudioDvdTvSystem();
