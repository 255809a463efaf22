#pragma once
// The outside copy and shrink engines, bound by ordinal from the program's
// own folder the first time they are needed (never from the search path).
// A missing library or ordinal leaves its entry null: the calls below then
// answer as a failing engine would.

#include <copyengine/CopyEngine.h>
#include <shrinkengine/ShrinkEngine.h>

struct ReplikonEngines {
    PFN_COPYENGINE_FILL_SPEEDS fillReadSpeeds;
    PFN_COPYENGINE_FILL_SPEEDS fillWriteSpeeds;
    PFN_COPYENGINE_BEFORE_EJECT beforeEject;
    PFN_COPYENGINE_RUN run;
    PFN_COPYENGINE_BURN_FOLDER burnFolder;
    PFN_COPYENGINE_DISC_STATE discState;
    PFN_COPYENGINE_CHECK_TARGET checkTarget;
    PFN_SHRINKENGINE_ANALYSE analyse;
    PFN_SHRINKENGINE_SHRINK shrink;
};

// The engines in use (bound on first use); a test may replace entries.
ReplikonEngines& ReplikonGetEngines();

float EngineFillReadSpeeds(int drive, CComboBox* list);
float EngineFillWriteSpeeds(int target, CComboBox* list);
void EngineBeforeEject(int drive);
int EngineRun(COPY_JOB* job);
int EngineBurnFolder(COPY_JOB* job, BYTE* burnData, int dvdRam);
int EngineDiscState(int drive, DWORD* discFlags, DWORD* bookType);
int EngineCheckTarget(int drive);
int EngineAnalyse(SHRINK_ANALYSIS* analysis);
int EngineShrink(SHRINK_JOB* job);
