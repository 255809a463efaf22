/*
 * Answers questions about the application's state through a replaceable table of callbacks, copied
 * by value so that the caller's table need not live on. A callback left null gives 0, FALSE or an
 * empty string.
 */
#include "WorkerAppState.h"

namespace {
WORKER_APP_HOOKS g_hooks = {};
}  // namespace

void gfnSetWorkerAppHooks(const WORKER_APP_HOOKS* hooks) { g_hooks = hooks ? *hooks : WORKER_APP_HOOKS{}; }

int gfnAppProjectFamily() { return g_hooks.GetProjectFamily ? g_hooks.GetProjectFamily() : 0; }
BOOL gfnAppLauncherOpen() { return g_hooks.IsLauncherOpen ? g_hooks.IsLauncherOpen() : FALSE; }
int gfnAppDiscKind() { return g_hooks.GetDiscKind ? g_hooks.GetDiscKind() : 0; }
BOOL gfnAppFastProgress() { return g_hooks.IsFastProgress ? g_hooks.IsFastProgress() : FALSE; }

void gfnAppSetJobDone(BOOL done) {
    if (g_hooks.SetJobDone) g_hooks.SetJobDone(done);
}

void gfnAppWorkingFolder(char* buffer, int size) {
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    if (g_hooks.GetWorkingFolder) g_hooks.GetWorkingFolder(buffer, size);
    // Ends the string even if the callback filled the whole buffer.
    buffer[size - 1] = 0;
}
