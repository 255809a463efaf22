#pragma once
// What the workers, progress windows and disc checks need from the
// application object: read from Pyrelle's application object and settings,
// unless a test installs hooks of its own.  Without either: project family
// 0, launcher closed, CD projects, no fast progress, no working folder,
// PCM decoding on and WAV audio.

#include <windows.h>

struct WORKER_APP_HOOKS {
    int (*GetProjectFamily)();                     // 3 = audio
    BOOL (*IsLauncherOpen)();
    int (*GetDiscKind)();                          // 0 = CD
    void (*SetJobDone)(BOOL done);                 // the application's m_bJobDone
    BOOL (*IsFastProgress)();                      // "FastProgress" of the UI settings
    void (*GetWorkingFolder)(char* buffer, int size);  // preference working folder, "" when none
    BOOL (*IsAutoEject)();                         // "AutoEject" of the preferences
    BOOL (*IsGetActualSpeed)();                    // the application's m_bGetActualSpeed
    BOOL (*IsPcmDecoding)();                       // the application's m_bPcmDecoding
    int (*GetAudioFormat)();                       // the application's m_nAudioFormat (0 = WAV)
};

// Installs the hooks (copied; null members keep the defaults); null removes them.
void gfnSetWorkerAppHooks(const WORKER_APP_HOOKS* hooks);

int gfnAppProjectFamily();
BOOL gfnAppLauncherOpen();
int gfnAppDiscKind();
void gfnAppSetJobDone(BOOL done);
BOOL gfnAppFastProgress();
void gfnAppWorkingFolder(char* buffer, int size);
BOOL gfnAppAutoEject();
BOOL gfnAppGetActualSpeed();
BOOL gfnAppPcmDecoding();
int gfnAppAudioFormat();
