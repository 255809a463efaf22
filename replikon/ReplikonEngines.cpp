/*
 * Calls two outside engines through a table of function pointers, so the program starts and runs
 * without them. The first call to ReplikonGetEngines loads both libraries and fills the table; the
 * Engine functions then fetch their entry from it on each call. The three that do the actual
 * copying, burning and shrinking tell the user when their entry is null, while the others quietly
 * return a neutral or failing value.
 */
#include "ReplikonEngines.h"

#include <string>

namespace {

HMODULE LoadBeside(const char* name)
{
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, and its folder could not be relied on.
    if (n == 0 || n >= MAX_PATH)
        return nullptr;
    std::string full(path);
    // Keeps everything up to and including the last backslash: "C:\App\x.exe" becomes "C:\App\".
    full.resize(full.rfind('\\') + 1);
    full += name;
    // With a full path, this flag makes Windows look for the library's own dependencies in the
    // library's folder instead of the program's.
    return LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The cast is not checked by the compiler: the ordinal and the pointer type of the entry must
// belong together.
template <class F>
void Bind(HMODULE module, int ordinal, F* out)
{
    *out = module ? (F)GetProcAddress(module, MAKEINTRESOURCEA(ordinal)) : nullptr;
}

ReplikonEngines BindEngines()
{
    ReplikonEngines e = {};
    HMODULE copy = LoadBeside("CopyEngine.dll");
    Bind(copy, COPYENGINE_ORD_FILL_READ_SPEEDS, &e.fillReadSpeeds);
    Bind(copy, COPYENGINE_ORD_FILL_WRITE_SPEEDS, &e.fillWriteSpeeds);
    Bind(copy, COPYENGINE_ORD_BEFORE_EJECT, &e.beforeEject);
    Bind(copy, COPYENGINE_ORD_RUN, &e.run);
    Bind(copy, COPYENGINE_ORD_BURN_FOLDER, &e.burnFolder);
    Bind(copy, COPYENGINE_ORD_DISC_STATE, &e.discState);
    Bind(copy, COPYENGINE_ORD_CHECK_TARGET, &e.checkTarget);
    HMODULE shrink = LoadBeside("ShrinkEngine.dll");
    Bind(shrink, SHRINKENGINE_ORD_ANALYSE, &e.analyse);
    Bind(shrink, SHRINKENGINE_ORD_SHRINK, &e.shrink);
    return e;
}

}  // namespace

ReplikonEngines& ReplikonGetEngines()
{
    // Built once, on the first call. The libraries are not freed, so the pointers stay valid until
    // the program ends.
    static ReplikonEngines engines = BindEngines();
    return engines;
}

float EngineFillReadSpeeds(int drive, CComboBox* list)
{
    auto f = ReplikonGetEngines().fillReadSpeeds;
    return f ? f(drive, list) : 0.0f;
}

float EngineFillWriteSpeeds(int target, CComboBox* list)
{
    auto f = ReplikonGetEngines().fillWriteSpeeds;
    return f ? f(target, list) : 0.0f;
}

void EngineBeforeEject(int drive)
{
    // Without the engine nothing needs preparing, and the eject simply goes on.
    if (auto f = ReplikonGetEngines().beforeEject)
        f(drive);
}

int EngineRun(COPY_JOB* job)
{
    auto f = ReplikonGetEngines().run;
    if (!f) {
        AfxMessageBox("The disc copier (CopyEngine.dll) is missing from the program's folder.",
                      MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    return f(job);
}

int EngineBurnFolder(COPY_JOB* job, BYTE* burnData, int dvdRam)
{
    auto f = ReplikonGetEngines().burnFolder;
    if (!f) {
        AfxMessageBox("The disc copier (CopyEngine.dll) is missing from the program's folder.",
                      MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    return f(job, burnData, dvdRam);
}

int EngineDiscState(int drive, DWORD* discFlags, DWORD* bookType)
{
    auto f = ReplikonGetEngines().discState;
    return f ? f(drive, discFlags, bookType) : -1;
}

int EngineCheckTarget(int drive)
{
    auto f = ReplikonGetEngines().checkTarget;
    return f ? f(drive) : 0;
}

int EngineAnalyse(SHRINK_ANALYSIS* analysis)
{
    auto f = ReplikonGetEngines().analyse;
    return f ? f(analysis) : -1;
}

int EngineShrink(SHRINK_JOB* job)
{
    auto f = ReplikonGetEngines().shrink;
    if (!f) {
        AfxMessageBox("The DVD shrinker (ShrinkEngine.dll) is missing from the program's folder.",
                      MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    return f(job);
}
