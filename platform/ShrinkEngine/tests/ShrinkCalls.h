#pragma once
// The two calls of the library as its callers make them: the blocks
// zero-filled, their size set, the fields filled in.
#include <shrinkengine/ShrinkEngine.h>

#include <cstring>
#include <string>

inline int Analyse(const std::string& folder, BYTE drive, SHRINK_ANALYSIS* a)
{
    memset(a, 0, sizeof *a);
    a->cbSize = sizeof *a;
    a->bySourceDrive = drive;
    strcpy(a->szSourceFolder, folder.c_str());
    a->dwRequestFlags = SHRINK_REQUEST_STANDARD;
    return ShrinkEngineAnalyse(a);
}

// options: sets the job's tolerance and options before the call.
template <typename Options>
inline int Shrink(const std::string& folder, BYTE drive, const std::string& output, ULONGLONG limit, SHRINK_JOB* job,
                  Options options)
{
    memset(job, 0, sizeof *job);
    job->cbSize = sizeof *job;
    job->bySourceDrive = drive;
    strcpy(job->szSourceFolder, folder.c_str());
    job->ullTargetSize = limit;
    strcpy(job->szOutputFolder, output.c_str());
    // What Replikon passes without DSO.dat.
    job->fMinRatio = 50.0f;
    job->byStopTime = 10;
    job->fUNoRatio = 80.0f;
    options(job);
    return ShrinkEngineShrink(job);
}

inline int Shrink(const std::string& folder, BYTE drive, const std::string& output, ULONGLONG limit, SHRINK_JOB* job)
{
    return Shrink(folder, drive, output, limit, job, [](SHRINK_JOB*) {});
}
