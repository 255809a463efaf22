/*
 * Answers questions about application state from one of three sources: an installed hook first,
 * then the application object or its settings, then a fixed default. The choice is made anew on
 * each call, so installing or removing hooks takes effect with the next one.
 */
#include "WorkerAppState.h"

#include "KVSApp.h"
#include "PreferenceConfig.h"
#include "UIConfig.h"

namespace {
WORKER_APP_HOOKS g_hooks = {};
}  // namespace

void gfnSetWorkerAppHooks(const WORKER_APP_HOOKS* hooks) { g_hooks = hooks ? *hooks : WORKER_APP_HOOKS{}; }

int gfnAppProjectFamily() {
    if (g_hooks.GetProjectFamily) return g_hooks.GetProjectFamily();
    CKVSApp* app = KVSGetApp();
    return app ? app->m_nProjectFamily : 0;
}

BOOL gfnAppLauncherOpen() {
    if (g_hooks.IsLauncherOpen) return g_hooks.IsLauncherOpen();
    CKVSApp* app = KVSGetApp();
    return app ? app->m_bLauncherOpen : FALSE;
}

int gfnAppDiscKind() {
    if (g_hooks.GetDiscKind) return g_hooks.GetDiscKind();
    CKVSApp* app = KVSGetApp();
    return app ? app->m_nDiscKind : 0;
}

BOOL gfnAppFastProgress() {
    if (g_hooks.IsFastProgress) return g_hooks.IsFastProgress();
    // The settings are read only when an application object exists; without one the answer is
    // FALSE.
    return KVSGetApp() ? theUIConfig.m_bFastProgress : FALSE;
}

void gfnAppSetJobDone(BOOL done) {
    if (g_hooks.SetJobDone) {
        g_hooks.SetJobDone(done);
    } else if (CKVSApp* app = KVSGetApp()) {
        app->m_bJobDone = done;
    }
}

void gfnAppWorkingFolder(char* buffer, int size) {
    if (!buffer || size <= 0) return;
    // Emptied first, so that without a hook or application the caller reads an empty string; the
    // last byte is set to 0 below in case a hook fills the whole buffer.
    buffer[0] = 0;
    if (g_hooks.GetWorkingFolder)
        g_hooks.GetWorkingFolder(buffer, size);
    else if (KVSGetApp())
        lstrcpynA(buffer, thePreferenceConfig.m_strWorkingFolder, size);
    buffer[size - 1] = 0;
}

BOOL gfnAppAutoEject() {
    if (g_hooks.IsAutoEject) return g_hooks.IsAutoEject();
    return KVSGetApp() ? thePreferenceConfig.m_bAutoEject : FALSE;
}

BOOL gfnAppGetActualSpeed() {
    if (g_hooks.IsGetActualSpeed) return g_hooks.IsGetActualSpeed();
    CKVSApp* app = KVSGetApp();
    return app ? app->m_bGetActualSpeed : FALSE;
}

BOOL gfnAppPcmDecoding() {
    if (g_hooks.IsPcmDecoding) return g_hooks.IsPcmDecoding();
    CKVSApp* app = KVSGetApp();
    // Unlike the other flags here, this one defaults to TRUE.
    return app ? app->m_bPcmDecoding : TRUE;
}

int gfnAppAudioFormat() {
    if (g_hooks.GetAudioFormat) return g_hooks.GetAudioFormat();
    CKVSApp* app = KVSGetApp();
    return app ? app->m_nAudioFormat : 0;
}
